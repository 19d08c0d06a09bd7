// The X error filter against a real X server. ctest runs it under Xvfb (backend_under_x); by hand
// without DISPLAY it is skipped, and a DISPLAY that cannot be reached fails it.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/X11ErrorFilter.h"

#ifdef TIRNA_X11
#include <X11/Xlib.h>

namespace tirna {
namespace {

struct Connection {
    Connection() : display(XOpenDisplay(nullptr)) {}
    ~Connection() {
        if (display) XCloseDisplay(display);
    }
    Display* display;
};

// A window that existed and is gone, as SDL's window is when its wake-up event arrives late.
Window goneWindow(Display* display) {
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, window);
    XSync(display, False);
    return window;
}

TEST(X11ErrorFilter, AnEventSentToAGoneWindowDoesNotEndTheProcess) {
    Connection main;
    if (!main.display && !std::getenv("DISPLAY")) GTEST_SKIP() << "DISPLAY is not set";
    ASSERT_TRUE(main.display) << "cannot open the display " << std::getenv("DISPLAY");
    X11ErrorFilter::install();
    Window gone = goneWindow(main.display);

    // Sent over a second connection and read back when it closes, as SDL's wake-up is.
    {
        Connection wakeUp;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = gone;
        event.xclient.format = 8;
        XSendEvent(wakeUp.display, gone, False, NoEventMask, &event);
        XFlush(wakeUp.display);
    }
    SUCCEED();

    // Any other error still reaches Xlib's handler, which ends the process.
    EXPECT_EXIT(
        {
            Display* own = XOpenDisplay(nullptr);
            XMapWindow(own, gone);
            XSync(own, False);
        },
        ::testing::ExitedWithCode(1), "BadWindow");
}

}  // namespace
}  // namespace tirna

#endif
