#include "bench/support/ShippedScene.h"

#include <string_view>

#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/assets/Assets.h"
#include "platform/assets/FontRegistry.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/runtime/KeyValueObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/ValueList.h"
#include "platform/timer/TimerScheduler.h"
#include "scene/SceneLog.h"
#include "startup/ApplicationMain.h"
#include "startup/EntryPoint.h"
#include "startup/ManifestResources.h"
#include "startup/ProjectSettings.h"

namespace tirna {

ShippedScene::ShippedScene(int width, int height, unsigned seed, const std::string& root)
    : backend_(HeadlessBackend::make()) {
    registerAllClasses();
    SceneLog::setSink([](std::string_view) {});
    Random::script({});
    Random::seed(seed);
    Application::setBackendFactory([b = backend_] { return b; });
    Application::setTerminateHook([](int) {});

    auto settings = ProjectSettings::make();
    settings->set("rootPath", Value(root));
    auto window = settings->get("windows").as<ValueList>()->items.at(0).as<KeyValueObject>();
    window->set("width", width);
    window->set("height", height);
    app_ = Application::make();
    app_->create(Value(settings));
    ManifestResources::init(Value(settings));
    Assets::loadLibrary("tirna");
    Assets::loadLibrary("default");
    // The document constructor; the SDL backend factory it also installs is replaced again.
    initialiseStatics();
    Application::setBackendFactory(nullptr);
    ApplicationMain::start(app_->windows().at(0)->stage());
    period_ = 1000.0 / app_->frameRate();
}

ShippedScene::~ShippedScene() {
    app_.reset();
    backend_.reset();
    SceneLog::setSink(nullptr);
    Random::script({});
    Application::setTerminateHook(nullptr);
    ApplicationMain::setDocumentConstructor(nullptr);
    TimerScheduler::setCurrent(nullptr);
    Assets::reset();
    FontRegistry::reset();
}

std::string ShippedScene::sourceAssets() { return std::string(TIRNA_SOURCE_DIR) + "/assets/"; }

void ShippedScene::frame() { backend_->runFor(period_); }

void ShippedScene::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

Renderer& ShippedScene::renderer() { return backend_->renderer(); }

Stage& ShippedScene::stage() { return *app_->windows().at(0)->stage(); }

}  // namespace tirna
