#pragma once
// What the application needs of the system it runs on: native windows, the events of the
// system, the loop's clock and a way to wait. The SDL backend gives the real thing; the headless
// backend gives the same to tests without a window and with a clock that moves when told.

#include <memory>

namespace tirna {

class Application;
class Clock;
class NativeWindow;
class Window;
class WindowAttributes;

class Backend {
public:
    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    virtual ~Backend();

    // The application this backend serves, told by Application::create, and its end.
    virtual void attach(Application& application) { (void)application; }
    virtual void detach(Application& application) { (void)application; }
    // The clock the loop's timers and frames read.
    virtual std::shared_ptr<Clock> clock() = 0;
    // Opens the native side of `window`. The backend keeps `window` to route its events; the
    // returned object is destroyed before the window is.
    virtual std::unique_ptr<NativeWindow> createWindow(Window& window, const WindowAttributes& attributes) = 0;
    // Hands every pending system event to the application's windows (pointer input, size
    // changes, close requests). Must not block.
    virtual void pumpEvents(Application& application) = 0;
    // Waits until the clock reaches `deadline` (ms) or an event arrives, whichever is first.
    // false ends the loop (a headless run budget that is used up).
    virtual bool waitUntil(double deadline) = 0;
    // Releases the system resources; called once, when the application ends the process.
    virtual void shutdown() {}
};

}  // namespace tirna
