#pragma once
// SDL's modal message box, the window system's "Error" box. The start-up hands show() to the OS
// services (System::setWindowBox), which see no SDL themselves.
//
// Decisions: SDL's box needs a real video driver; asked anyway under a driver without a screen it
// would either fail or, worse, reach for an X server the caller meant to avoid. So the box is not
// tried under the dummy or offscreen driver, chosen by SDL_VIDEODRIVER or running, nor on Unix
// when neither DISPLAY nor WAYLAND_DISPLAY names a display.

#include <string>

namespace tirna {

class SdlErrorBox {
public:
    SdlErrorBox() = delete;

    // Shows the text under the caption with one OK button, without an owner window, and returns
    // once the user has closed it; false, with nothing shown, when no box can be shown here.
    // Needs no SdlBackend: SDL shows the box before or without starting its video.
    static bool show(const std::string& caption, const std::string& text);
};

}  // namespace tirna
