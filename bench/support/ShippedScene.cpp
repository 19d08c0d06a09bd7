#include "bench/support/ShippedScene.h"

#include <string_view>

#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/assets/Assets.h"
#include "platform/assets/FontRegistry.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/runtime/Random.h"
#include "platform/timer/TimerScheduler.h"
#include "scene/SceneLog.h"
#include "startup/ApplicationMain.h"
#include "startup/EntryPoint.h"
#include "tests/support/SceneApplication.h"

namespace tirna {

ShippedScene::ShippedScene(int width, int height, unsigned seed, const std::string& root)
    : backend_(HeadlessBackend::make()) {
    registerAllClasses();
    SceneLog::setSink([](std::string_view) {});
    Random::script({});
    Random::seed(seed);
    app_ = test::openSceneApplication(backend_, width, height, root);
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
