/*
 * Replaces Xlib's process-wide error handler once. BadWindow errors from X_SendEvent are dropped,
 * and every other error goes to the handler it replaced.
 */
#include "platform/backend/X11ErrorFilter.h"

#ifdef TIRNA_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace tirna {

#ifdef TIRNA_X11

namespace {

// The process's, as Xlib's error handler is.
XErrorHandler previousHandler = nullptr;

int filter(Display* display, XErrorEvent* error) {
    // Returning 0 drops the error; when no earlier handler was recorded, other errors are dropped
    // too.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void X11ErrorFilter::install() {
    static const bool installed = [] {
        previousHandler = XSetErrorHandler(filter);
        return true;
    }();
    static_cast<void>(installed);
}

#else

void X11ErrorFilter::install() {}

#endif

}  // namespace tirna
