#include "bench/support/ShippedScene.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "bench/support/FrameTiming.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"
#include "platform/backend/SdlWindow.h"
#include "platform/backend/SteppedLoop.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Random.h"
#include "platform/timer/FrameScheduler.h"
#include "platform/timer/ManualClock.h"
#include "scene/SceneLog.h"
#include "startup/ApplicationMain.h"
#include "startup/EntryPoint.h"
#include "tests/support/SceneApplication.h"

namespace tirna {

namespace {

// What a bench learns of each render: the damage it repainted and pushed.
using DamageObserver = std::function<void(const std::vector<Rect>&)>;

// An SDL window that adds the CPU time of its render and push to a sum of its backend's, and
// shows the observer the damage of each render that repainted something.
class TimedSdlWindow : public SdlWindow {
public:
    TimedSdlWindow(SdlBackend& backend, Window& owner, const WindowAttributes& attributes, double& renderMs,
                   const DamageObserver& observer)
        : SdlWindow(backend, owner, attributes), renderMs_(renderMs), observer_(observer) {}

    void render(Stage& stage) override {
        double start = bench::threadCpuMs();
        SdlWindow::render(stage);
        renderMs_ += bench::threadCpuMs() - start;
        // A render that found nothing to repaint leaves no damage.
        if (observer_ && !renderer().damage().empty()) observer_(renderer().damage());
    }

private:
    double& renderMs_;
    const DamageObserver& observer_;
};

}  // namespace

// The SDL backend on the bench's clock. The program's loop would wait in SDL for the next
// deadline on a steady clock; here the clock jumps to it.
class ShippedScene::SteppedSdlBackend : public SdlBackend {
public:
    std::shared_ptr<Clock> clock() override { return clock_; }
    std::unique_ptr<NativeWindow> createWindow(Window& window, const WindowAttributes& attributes) override {
        return std::make_unique<TimedSdlWindow>(*this, window, attributes, renderMs_, observer_);
    }
    bool waitUntil(double deadline) override {
        clock_->set(std::max(clock_->now(), deadline));
        return true;
    }

    double renderMs() const { return renderMs_; }
    void setObserver(DamageObserver observer) { observer_ = std::move(observer); }

private:
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    double renderMs_ = 0;
    DamageObserver observer_;
};

ShippedScene::ShippedScene(int width, int height, unsigned seed, const std::string& root, Shown shown) {
    if (shown == Shown::InSdlWindow) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        auto sdl = std::make_shared<SteppedSdlBackend>();
        sdl_ = sdl.get();
        backend_ = std::move(sdl);
    } else {
        backend_ = HeadlessBackend::make();
    }
    // Both backends made here keep the loop's time on a ManualClock.
    clock_ = static_cast<ManualClock*>(backend_->clock().get());
    registerAllClasses();
    SceneLog::setSink([](std::string_view) {});
    Random::script({});
    Random::seed(seed);
    app_ = test::openSceneApplication(backend_, width, height, root);
    Window& window = *app_->windows().at(0);
    ApplicationMain::start(window.stage());
    if (sdl_) renderer_ = &static_cast<SdlWindow*>(window.native())->renderer();
    else renderer_ = &static_cast<HeadlessBackend&>(*backend_).renderer(&window);
}

ShippedScene::~ShippedScene() {
    app_.reset();
    backend_.reset();
    // Ended while still current: what its parts' destructors ask for is this context's.
    context_.clear();
    AppContext::makeCurrent(previousContext_);
}

std::string ShippedScene::sourceAssets() { return std::string(TIRNA_SOURCE_DIR) + "/assets/"; }

// To the next frame deadline rather than on by a period: periods added up drift from the
// scheduler's grid, and a frame would now and then run two ticks.
void ShippedScene::frame() {
    runSteppedFor(*app_, *clock_, std::max(0.0, app_->frames()->nextFrameDeadline() - clock_->now()));
}

void ShippedScene::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

Renderer& ShippedScene::renderer() { return *renderer_; }

Stage& ShippedScene::stage() { return *app_->windows().at(0)->stage(); }

double ShippedScene::framePeriod() const { return app_->frames()->framePeriod(); }

std::uint64_t ShippedScene::frameTicks() const { return app_->frames()->frameCount(); }

double ShippedScene::renderCpuMs() const { return sdl_ ? sdl_->renderMs() : 0; }

void ShippedScene::onDamage(std::function<void(const std::vector<Rect>&)> observer) {
    if (sdl_) sdl_->setObserver(std::move(observer));
}

SDL_Window* ShippedScene::sdlWindow() const {
    if (!sdl_) return nullptr;
    return SDL_GetWindowFromID(static_cast<SdlWindow*>(app_->windows().at(0)->native())->id());
}

}  // namespace tirna
