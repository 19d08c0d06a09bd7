#pragma once
// The application the scene runs in, opened the way the program opens it: the project settings
// with one window of the given size, on a backend of the caller's (the headless one, in tests and
// benchmarks); the manifests under `root` (ending in "/") and the two libraries loaded; the
// program's static set-up done. What is left is ApplicationMain::start on the window's stage,
// which the caller runs, so that it can look at a construction that fails halfway.
//
// Shared by the scene tests and the benchmarks of the shipped scene. It sets the current
// application context's backend factory, terminate hook, assets, fonts and document constructor:
// the caller runs it in a context of its own.

#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/assets/Assets.h"
#include "platform/runtime/KeyValueObject.h"
#include "platform/runtime/ValueList.h"
#include "startup/EntryPoint.h"
#include "startup/ManifestResources.h"
#include "startup/ProjectSettings.h"

namespace tirna::test {

inline std::shared_ptr<Application> openSceneApplication(const std::shared_ptr<Backend>& backend, int width, int height,
                                                         const std::string& root) {
    Application::setBackendFactory([backend] { return backend; });
    Application::setTerminateHook([](int) {});
    auto settings = ProjectSettings::make();
    settings->set("rootPath", Value(root));
    auto window = settings->get("windows").as<ValueList>()->items.at(0).as<KeyValueObject>();
    window->set("width", width);
    window->set("height", height);
    auto app = Application::make();
    app->create(Value(settings));
    ManifestResources::init(Value(settings));
    Assets::loadLibrary("tirna");
    Assets::loadLibrary("default");
    // The document constructor; the SDL backend factory it also installs is taken back.
    initialiseStatics();
    Application::setBackendFactory(nullptr);
    return app;
}

}  // namespace tirna::test
