#pragma once
// The application: made empty, then create(settings) opens one window per window record and
// sets up the loop; exec() runs the loop until the last window closes or quit() is called.
//
// One loop iteration: the system's events (pointer input, size changes, close requests), the
// due timers, a frame tick when one is due (every window's stage advances), the preloader's
// step, a render of each window whose stage changed; then a wait until the next timer or frame
// deadline or the next system event. Nothing is allocated per iteration in the steady state.
//
// A failure of a listener during the loop (input, frame scripts, "resize", timers) is offered
// to "uncaughtError" through the stage's guard; unless a listener prevents it, it leaves
// exec() and the entry point reports it.
//
// exit(code) dispatches onExit with the code; a listener may cancel it (onExit.cancel()), and
// then exit returns. Otherwise the process ends through the terminate hook: by default stdout
// and stderr are flushed, the backend is shut down and std::exit(code) ends the process.
//
// The backend comes from the application context's factory: the program's entry point installs
// the SDL backend, tests the headless one.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/app/Signal.h"
#include "platform/runtime/KeyValueObject.h"

namespace tirna {

class Backend;
class FrameScheduler;
class Preloader;
class TimerScheduler;
class Window;

class Application : public Object {
public:
    using BackendFactory = std::function<std::shared_ptr<Backend>()>;
    using TerminateHook = std::function<void(int code)>;

    static constexpr double kDefaultFrameRate = 60;

    Application();
    ~Application() override;
    static std::shared_ptr<Application> make();
    // The application whose create() ran last and that still exists; null otherwise.
    static std::shared_ptr<Application> current();

    static void setBackendFactory(BackendFactory factory);
    // Null restores the default: flush, shut down, std::exit.
    static void setTerminateHook(TerminateHook hook);

    // Reads "fps" (frames per second, 60 when absent) and "windows" (one window per record)
    // from the project settings. Null settings give an application without windows. Runs once;
    // a second call is a failure, as is a missing backend factory.
    void create(const Value& config);

    const std::vector<std::shared_ptr<Window>>& windows() const { return windows_; }
    // Called by Window::close.
    void closeWindow(Window& window);

    // Runs the loop and gives its exit code: the code of quit(), or 0 when the last window
    // closed. Calling it from inside the loop is a failure.
    int exec();
    // Ends the loop after the current iteration.
    void quit(int code = 0);
    void exit(int code);
    Signal onExit;

    void setPreloader(std::shared_ptr<Preloader> preloader);
    const std::shared_ptr<Preloader>& preloader() const { return preloader_; }

    double frameRate() const;
    const std::shared_ptr<Backend>& backend() const { return backend_; }
    const std::shared_ptr<TimerScheduler>& timers() const { return timers_; }
    FrameScheduler* frames() const { return frames_.get(); }

    // One loop iteration without the wait; backends that drive the loop themselves (the
    // headless one) use it with nextDeadline().
    void iterate();
    // When the loop wants its next iteration (clock milliseconds).
    double nextDeadline() const;
    // quit() was called or no window is left.
    bool loopEnded() const;
    bool running() const { return running_; }

    // Closes every window and shuts the backend down; the default terminate hook runs it.
    void shutdown();

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

private:
    void advanceFrames();
    // Walks a copy of the window list (kept in walkLists_), skipping windows closed meanwhile.
    // May be nested.
    template <class Fn>
    void forEachOpenWindow(Fn fn);

    // Declared first so that it outlives the windows, whose native sides it made.
    std::shared_ptr<Backend> backend_;
    std::shared_ptr<TimerScheduler> timers_;
    std::unique_ptr<FrameScheduler> frames_;
    std::vector<std::shared_ptr<Window>> windows_;
    std::shared_ptr<Preloader> preloader_;
    // Reused copies of windows_ for walks during which a window may close, one per nesting
    // depth; a deque, so that a deeper walk adding its list leaves the outer ones in place.
    // Each keeps its capacity: steady walks allocate nothing.
    std::deque<std::vector<std::shared_ptr<Window>>> walkLists_;
    std::size_t walkDepth_ = 0;
    bool created_ = false;
    bool running_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    int exitCode_ = 0;
};

using ApplicationPtr = std::shared_ptr<Application>;

}  // namespace tirna
