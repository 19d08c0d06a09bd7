#pragma once
// Keeps one harmless X error from ending the program.
//
// SDL wakes its own event wait by sending an event to one of the program's windows over a
// second X connection. When the user closes that window at the same moment, the X server may
// destroy the window before it handles the send, which then fails with BadWindow. Nothing reads
// that connection until SDL shuts down; then Xlib's default handler reports the error and ends
// the process with exit code 1, after a clean close. An event for a window that is gone has
// nobody to reach, so that error (BadWindow on X_SendEvent) is dropped; every other X error goes
// on to the handler that was there before.

namespace tirna {

class X11ErrorFilter {
public:
    X11ErrorFilter() = delete;

    // Installs the filter, once per process. Call it before SDL opens its X connections: SDL
    // then keeps it in its own chain of handlers. Does nothing in a build without X11.
    static void install();
};

}  // namespace tirna
