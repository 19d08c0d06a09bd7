#pragma once
// The backend of the real program: SDL2 windows, SDL's event queue, a steady clock, and waiting
// in SDL_WaitEventTimeout until the next deadline or event, so an idle scene sleeps.
//
// Events: a left button press or release and pointer motion go to the window's stage in window
// pixels; a size change gives the window a new framebuffer and reaches the Window (which sends
// "resize"); an exposed, shown or restored window is shown again; a close request closes the
// window, and SDL_QUIT ends the loop with 0.
//
// Decisions: windows are shown through SDL's framebuffer of each window, without OpenGL (see
// SdlWindow). Where no display can be reached SDL would quietly run on a driver without a screen;
// that is a failure naming the missing display instead, unless SDL_VIDEODRIVER chose a driver on
// purpose: the dummy or offscreen driver run without a window (tests and benchmarks use them).
// A window closed while SDL's own wake-up event is on its way to it must not end the program
// with an X error at shutdown (X11ErrorFilter).

#include <cstdint>
#include <map>
#include <memory>

#include "platform/app/Backend.h"

union SDL_Event;

namespace tirna {

class SdlWindow;
class SteadyClock;

class SdlBackend : public Backend {
public:
    // Starts SDL's video and the renderer's image decoding; a failure names SDL's error or the
    // display that cannot be reached.
    SdlBackend();
    ~SdlBackend() override;
    static std::shared_ptr<SdlBackend> make() { return std::make_shared<SdlBackend>(); }

    std::shared_ptr<Clock> clock() override;
    std::unique_ptr<NativeWindow> createWindow(Window& window, const WindowAttributes& attributes) override;
    void pumpEvents(Application& application) override;
    bool waitUntil(double deadline) override;
    void shutdown() override;

    // SDL is running (not yet shut down).
    bool started() const { return started_; }

    // Posts SDL_QUIT, as the system does when the user ends the program.
    static void postQuit();

private:
    friend class SdlWindow;
    void add(std::uint32_t windowId, SdlWindow* window);
    void remove(std::uint32_t windowId);
    void handle(Application& application, const SDL_Event& event);

    std::shared_ptr<SteadyClock> clock_;
    std::map<std::uint32_t, SdlWindow*> windows_;
    bool started_ = false;
};

}  // namespace tirna
