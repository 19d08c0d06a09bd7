#pragma once
// The attributes of one window, read from a window record of the project settings.
//
// Absent keys take the defaults below; a key present with null counts as absent (except x and
// y, where null is the ordinary "let the platform place it"). A value of the wrong kind that
// cannot be read as the attribute's type is a failure "Invalid value for <key>: <value>".

#include <cstdint>
#include <optional>
#include <string>

namespace tirna {

class KeyValueObject;

class WindowAttributes {
public:
    int width = 800;
    int height = 600;
    std::string title;
    bool resizable = true;
    bool borderless = false;
    bool fullscreen = false;
    bool maximized = false;
    bool minimized = false;
    bool hidden = false;
    bool alwaysOnTop = false;
    bool allowHighDPI = false;
    bool vsync = false;
    // 0xRRGGBB; white when the record has no background.
    std::uint32_t background = 0xFFFFFF;
    // Empty: the platform places the window.
    std::optional<int> x;
    std::optional<int> y;
    // Index of the display the window opens on.
    int display = 0;

    // Kept as given. The renderer draws on the CPU into the window's 32-bit framebuffer, so a
    // colour depth, multisampling, depth and stencil buffers, `hardware` and `vsync` do not
    // apply to it.
    int colorDepth = 32;
    int antialiasing = 0;
    bool depthBuffer = false;
    bool stencilBuffer = false;
    bool hardware = true;

    // Reads a window record; a width or height below 1 is a failure.
    static WindowAttributes fromSettings(const KeyValueObject& record);
};

}  // namespace tirna
