/*
 * Drives the application with no system window, for tests. Injected input goes into `queue_` with
 * a weak reference to its target window. `pumpEvents`, called by the application's loop, swaps the
 * queue out and delivers it. The ManualClock moves only in `waitUntil`, `run` and `runFor`, and
 * never backwards, since each move takes the max with the current time. `waitUntil` also enforces
 * the run budget. The query methods resolve a window through `target` (null means the first
 * window) and `nativeOf`.
 */
#include "platform/backend/HeadlessBackend.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/backend/HeadlessWindow.h"
#include "platform/backend/SteppedLoop.h"
#include "platform/render/PngDecoder.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Failure.h"
#include "platform/timer/ManualClock.h"

namespace tirna {

namespace {
// Stored as a plain int in Injected::kind.
enum Kind { Down, Move, Up, Resize, Close };
// Only a reserve size: both lists still grow past it on push_back.
constexpr std::size_t kQueueCapacity = 64;
}  // namespace

struct HeadlessBackend::Injected {
    int kind;
    // Weak: the window may close before the event is delivered.
    std::weak_ptr<Object> window;
    double x;
    double y;
};

// The budget starts counting from startTime, so by default exec() stops at startTime + 60000.
HeadlessBackend::HeadlessBackend(double startTime)
    : clock_(std::make_shared<ManualClock>(startTime)), budgetEnd_(startTime + kDefaultRunBudget) {
    queue_.reserve(kQueueCapacity);
    delivering_.reserve(kQueueCapacity);
    installImageDecoder();
}

HeadlessBackend::~HeadlessBackend() = default;

std::shared_ptr<Clock> HeadlessBackend::clock() { return clock_; }

double HeadlessBackend::now() const { return clock_->now(); }

std::unique_ptr<NativeWindow> HeadlessBackend::createWindow(Window&, const WindowAttributes& attributes) {
    return std::make_unique<HeadlessWindow>(attributes);
}

void HeadlessBackend::pumpEvents(Application&) {
    // After the swap, `queue_` is the list cleared at the end of the last pump. Events that
    // listeners inject during delivery land there and wait for the next pump, instead of growing
    // the list being iterated.
    delivering_.swap(queue_);
    // The destructor empties the delivered list even when a listener throws, so those events are
    // not delivered again.
    struct Clear {
        std::vector<Injected>& list;
        ~Clear() { list.clear(); }
    } clear{delivering_};
    for (const Injected& e : delivering_) {
        auto object = e.window.lock();
        // The weak pointer always comes from a Window in `inject`, which is what makes this cast
        // hold. A window destroyed or closed since injection just drops its events.
        auto* window = static_cast<Window*>(object.get());
        if (!window || window->closed()) continue;
        switch (e.kind) {
            case Down: window->pointerDown(e.x, e.y); break;
            case Move: window->pointerMove(e.x, e.y); break;
            case Up: window->pointerUp(e.x, e.y); break;
            case Resize: {
                // Resize carries width and height in x and y. They started as ints, so the casts
                // give back the exact values.
                int w = static_cast<int>(e.x);
                int h = static_cast<int>(e.y);
                static_cast<HeadlessWindow*>(window->native())->resize(w, h);
                window->resized(w, h);
                break;
            }
            case Close: window->close(); break;
            default: break;
        }
    }
}

// A deadline past the budget moves the clock only to the budget end, sets the flag and returns
// false. Example: now 100, budget end 60000, deadline 60500 leaves the clock at 60000.
bool HeadlessBackend::waitUntil(double deadline) {
    if (deadline > budgetEnd_) {
        clock_->set(std::max(clock_->now(), budgetEnd_));
        budgetUsedUp_ = true;
        return false;
    }
    clock_->set(std::max(clock_->now(), deadline));
    return true;
}

void HeadlessBackend::setRunBudget(double ms) {
    // The budget counts from the current clock time, not from the start, and it clears a previous
    // used-up flag.
    budgetEnd_ = clock_->now() + ms;
    budgetUsedUp_ = false;
}

Application& HeadlessBackend::app() const {
    if (!application_) fail("HeadlessBackend: no application uses this backend");
    return *application_;
}

Window& HeadlessBackend::target(Window* window) const {
    if (window) return *window;
    const auto& windows = app().windows();
    if (windows.empty()) fail("HeadlessBackend: the application has no window");
    return *windows.front();
}

HeadlessWindow& HeadlessBackend::nativeOf(Window* window) {
    // The cast yields null for a closed window with no native side or for a window of another
    // backend; both are failures.
    auto* native = dynamic_cast<HeadlessWindow*>(target(window).native());
    if (!native) fail("HeadlessBackend: the window is closed or not headless");
    return *native;
}

void HeadlessBackend::inject(int kind, Window* window, double x, double y) {
    // The target is resolved now: a null window means the first window at injection time, even if
    // the window list changes before delivery.
    queue_.push_back(Injected{kind, target(window).weak_from_this(), x, y});
}

void HeadlessBackend::pointerDown(double x, double y, Window* window) { inject(Down, window, x, y); }
void HeadlessBackend::pointerMove(double x, double y, Window* window) { inject(Move, window, x, y); }
void HeadlessBackend::pointerUp(double x, double y, Window* window) { inject(Up, window, x, y); }

// Both events are delivered in the same pump, down before up.
void HeadlessBackend::click(double x, double y, Window* window) {
    inject(Down, window, x, y);
    inject(Up, window, x, y);
}

void HeadlessBackend::resize(int width, int height, Window* window) {
    // 0 is allowed: a minimised window reports it on some systems.
    if (width < 0 || height < 0) fail("HeadlessBackend: a window size cannot be negative");
    inject(Resize, window, width, height);
}

void HeadlessBackend::requestClose(Window* window) { inject(Close, window, 0, 0); }

// Takes effect at once, not through the queue.
void HeadlessBackend::setFullscreen(bool fullscreen, Window* window) { nativeOf(window).setFullscreen(fullscreen); }

void HeadlessBackend::step() { app().iterate(); }

void HeadlessBackend::run(int iterations) {
    Application& a = app();
    // The loop stops early once the application's loop has ended. Otherwise the clock jumps to the
    // next deadline after each iteration, e.g. from 0 to 16 for a deadline of 16.
    for (int i = 0; i < iterations && !a.loopEnded(); ++i) {
        a.iterate();
        if (a.loopEnded()) break;
        clock_->set(std::max(clock_->now(), a.nextDeadline()));
    }
}

void HeadlessBackend::runFor(double ms) { runSteppedFor(app(), *clock_, ms); }

Renderer& HeadlessBackend::renderer(Window* window) { return nativeOf(window).renderer(); }

void HeadlessBackend::savePng(const std::string& path, Window* window) {
    // A false result from the renderer becomes a failure naming the path.
    if (!renderer(window).savePng(path)) fail("Cannot write the frame to " + path);
}

int HeadlessBackend::renderCount(Window* window) { return nativeOf(window).renderCount(); }

const std::string& HeadlessBackend::nativeTitle(Window* window) { return nativeOf(window).title(); }

}  // namespace tirna
