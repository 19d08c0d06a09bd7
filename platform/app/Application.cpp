/*
 * Runs the application's life: create checks the settings, takes a backend from the context's
 * factory, builds the timer scheduler and a frame scheduler whose callback advances every open
 * window's stage, then opens the windows. exec repeats iterate and a backend wait until loopEnded.
 * The factory, terminate hook and current application live in per-context state, so every
 * Application in one context shares them. iterate and nextDeadline do nothing before create.
 */
#include "platform/app/Application.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/app/Backend.h"
#include "platform/app/Preloader.h"
#include "platform/app/Window.h"
#include "platform/display/DisplayContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/ClassDeclaration.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/ValueList.h"
#include "platform/timer/Clock.h"
#include "platform/timer/FrameScheduler.h"
#include "platform/timer/TimerScheduler.h"

namespace tirna {

namespace {

// The weak pointer lets current() give null once the last created application is destroyed,
// without keeping it alive.
struct Installed {
    Application::BackendFactory factory;
    Application::TerminateHook terminate;
    std::weak_ptr<Application> current;
};

Installed& installed() { return AppContext::current().get<Installed>(); }

// Null gives 60; a number is taken as is; text counts only if parseInt accepts it, and any other
// kind leaves fps at 0, which fails below.
double readFrameRate(const KeyValueObject& settings) {
    Value v = settings.get("fps");
    if (v.isNull()) return Application::kDefaultFrameRate;
    double fps = 0;
    if (v.isNumber()) {
        fps = v.toDouble();
    } else if (v.kind() == Value::Kind::Text) {
        if (auto parsed = parseInt(v.toText())) fps = *parsed;
    }
    // The negated comparison also rejects NaN, since NaN > 0 is false; isfinite rejects infinity.
    if (!(fps > 0) || !std::isfinite(fps)) fail("Invalid value for fps: " + v.textForm().str());
    return fps;
}

}  // namespace

template <class Fn>
void Application::forEachOpenWindow(Fn fn) {
    // A walk may start another one (a frame script that drives the loop): each depth has a list
    // of its own, so the inner walk cannot clear or refill the list the outer one is on.
    if (walkDepth_ == walkLists_.size()) walkLists_.emplace_back();
    std::vector<std::shared_ptr<Window>>& list = walkLists_[walkDepth_];
    list.assign(windows_.begin(), windows_.end());
    ++walkDepth_;
    // The destructor clears the list and lowers the depth even when fn throws, so a failure
    // leaving a frame cannot leave the depth raised or windows held.
    struct Done {
        std::vector<std::shared_ptr<Window>>& list;
        std::size_t& depth;
        ~Done() {
            list.clear();
            --depth;
        }
    } done{list, walkDepth_};
    // The list holds shared pointers, so a window closed during the walk stays alive until the
    // walk ends and is then skipped.
    for (const auto& window : list) {
        if (!window->closed()) fn(*window);
    }
}

Application::Application() = default;

// The current scheduler is cleared only if it is this application's. Nulling application_ keeps
// windows held elsewhere from reaching this object after it is gone.
Application::~Application() {
    if (timers_ && TimerScheduler::current() == timers_) TimerScheduler::setCurrent(nullptr);
    for (auto& window : windows_) {
        window->application_ = nullptr;
        window->releaseNative();
    }
    windows_.clear();
    if (backend_) backend_->detach(*this);
}

std::shared_ptr<Application> Application::make() { return std::make_shared<Application>(); }

std::shared_ptr<Application> Application::current() { return installed().current.lock(); }

void Application::setBackendFactory(BackendFactory factory) { installed().factory = std::move(factory); }

void Application::setTerminateHook(TerminateHook hook) { installed().terminate = std::move(hook); }

// Settings are checked before the backend is made, so a bad config fails with nothing attached; a
// failing window record comes after created_ is set, so create cannot be retried.
void Application::create(const Value& config) {
    if (created_) fail("Application.create: the application was already created");
    KeyValuePtr settings = config.as<KeyValueObject>();
    if (!config.isNull() && !settings) fail("Application.create: the settings are not a key-value object");
    double fps = settings ? readFrameRate(*settings) : kDefaultFrameRate;
    ValueListPtr records;
    if (settings) {
        Value w = settings->get("windows");
        records = w.as<ValueList>();
        if (!w.isNull() && !records) fail("Invalid value for windows: " + w.textForm().str());
    }

    const BackendFactory& factory = installed().factory;
    if (!factory) fail("Application.create: no backend is installed");
    backend_ = factory();
    if (!backend_) fail("Application.create: the backend factory gave no backend");
    backend_->attach(*this);

    timers_ = std::make_shared<TimerScheduler>(backend_->clock());
    TimerScheduler::setCurrent(timers_);
    // Timers belong to no window: a failure of a timer listener goes to the first window's
    // stage, like a failure of any other handler.
    timers_->setFailureHandler([this](std::exception_ptr failure) {
        // Without windows there is no stage to offer the failure to, so it leaves the scheduler
        // unchanged.
        if (windows_.empty()) std::rethrow_exception(failure);
        std::shared_ptr<Stage> stage = windows_.front()->stage();
        stage->guard([&] { std::rethrow_exception(failure); });
    });
    frames_ = std::make_unique<FrameScheduler>(timers_, fps);
    frames_->setFrameCallback([this] { advanceFrames(); });
    created_ = true;
    // weak_from_this works only for an application owned by a shared_ptr, as make() gives;
    // otherwise current() stays null.
    installed().current = std::static_pointer_cast<Application>(weak_from_this().lock());

    if (!records) return;
    for (std::size_t i = 0; i < records->items.size(); ++i) {
        KeyValuePtr record = records->items[i].as<KeyValueObject>();
        if (!record) fail("Invalid window settings at index " + std::to_string(i));
        // Each window keeps a raw pointer to this application, which the destructor clears.
        windows_.push_back(std::make_shared<Window>(this, std::move(record), *backend_));
    }
    // The loop walks a copy of the list (a window may close during a frame); sized once here
    // so that walking it never allocates.
    walkLists_.resize(1);
    walkLists_.front().reserve(windows_.size());
}

// Removing the window first means a walk already under way still holds it but skips it as closed.
// A window not in the list still gets its native side released.
void Application::closeWindow(Window& window) {
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
        if (it->get() == &window) {
            std::shared_ptr<Window> keep = *it;  // the window may be the caller's only hold
            windows_.erase(it);
            keep->releaseNative();
            return;
        }
    }
    window.releaseNative();
}

int Application::exec() {
    if (running_) fail("Application.exec: the loop is already running");
    running_ = true;
    quitRequested_ = false;
    exitCode_ = 0;
    // running_ is reset even when iterate throws, so exec can be called again after a failure has
    // left it.
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{running_};
    while (!loopEnded()) {
        iterate();
        // Checked again so that a quit or a last close during the iteration ends the loop without
        // waiting; a false waitUntil also ends it.
        if (loopEnded()) break;
        if (!backend_->waitUntil(nextDeadline())) break;
    }
    return exitCode_;
}

void Application::quit(int code) {
    exitCode_ = code;
    quitRequested_ = true;
}

bool Application::loopEnded() const { return quitRequested_ || windows_.empty(); }

// When a hook is installed it replaces the whole default, so shutdown and the flushes run only
// without one.
void Application::exit(int code) {
    onExit.dispatch(static_cast<std::int32_t>(code));
    if (onExit.canceled()) return;
    if (const TerminateHook& hook = installed().terminate) {
        hook(code);
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    shutdown();
    std::exit(code);
}

// shutDown_ makes repeat calls do nothing; setting quitRequested_ makes a running loop end after
// its iteration.
void Application::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    quitRequested_ = true;
    for (auto& window : windows_) window->releaseNative();
    windows_.clear();
    if (backend_) backend_->shutdown();
}

// Only the old display is removed from its parent; a preloader set before the windows exist is
// never shown.
void Application::setPreloader(std::shared_ptr<Preloader> preloader) {
    if (preloader_ && preloader_ != preloader) {
        if (const auto& old = preloader_->display()) {
            if (auto* parent = old->parentContainer()) parent->removeChild(old);
        }
    }
    preloader_ = std::move(preloader);
    // Until the preloader completes, its display shows in the first window, inside the
    // platform's root display object.
    if (preloader_ && preloader_->display() && !preloader_->complete() && !windows_.empty()) {
        windows_.front()->rootObject()->addChild(preloader_->display());
    }
}

double Application::frameRate() const { return frames_ ? frames_->frameRate() : kDefaultFrameRate; }

// loopEnded is checked after events and after the frame step, since either may close the last
// window or call quit; the frame step may run advanceFrames through the scheduler's callback.
void Application::iterate() {
    if (!created_) return;
    backend_->pumpEvents(*this);
    if (loopEnded()) return;
    frames_->step();
    if (preloader_) preloader_->update();
    if (loopEnded()) return;
    forEachOpenWindow([](Window& window) { window.render(); });
}

double Application::nextDeadline() const {
    if (!created_) return 0;
    // A loading preloader takes one step per iteration: no sleeping until it is done.
    if (preloader_ && preloader_->loading()) return timers_->now();
    return frames_->nextDeadline();
}

void Application::advanceFrames() {
    forEachOpenWindow([](Window& window) { window.stage()->advanceFrame(); });
}

const ClassRecord* Application::classInfo() {
    // Every field is read-only; "windows" reads as a new list, "window" as the first or null.
    return declareOnce([] {
        return ClassDeclaration<Application>("Application", nullptr)
            .constructedBy(&Application::make)
            .field("windows",
                   [](const Application& app) {
                       auto list = ValueList::make();
                       // Each item wraps the shared window pointer, so the new list shares the
                       // windows rather than copying them.
                       for (const auto& w : app.windows()) list->items.emplace_back(w);
                       return list;
                   })
            .field(
                "window",
                [](const Application& app) { return app.windows().empty() ? Value() : Value(app.windows().front()); })
            .field("preloader", &Application::preloader)
            .field("frameRate", &Application::frameRate);
    });
}

}  // namespace tirna
