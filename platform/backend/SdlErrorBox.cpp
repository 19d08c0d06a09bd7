/*
 * Checks that a screen can be reached before asking SDL for its box. False comes back either when
 * no display is judged reachable or when SDL's own call fails.
 */
#include "platform/backend/SdlErrorBox.h"

#include <SDL.h>

#include <cstdlib>

namespace tirna {

namespace {

bool isOffscreenDriver(const char* driver) {
    return driver && (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0);
}

#ifdef __unix__
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}
#endif

bool reachable() {
    // The hint is read before the running driver, so a dummy or offscreen driver chosen by name
    // counts even before SDL's video has started.
    if (isOffscreenDriver(SDL_GetHint(SDL_HINT_VIDEODRIVER))) return false;
    if (isOffscreenDriver(SDL_GetCurrentVideoDriver())) return false;
#ifdef __unix__
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) return false;
#endif
    return true;
}

}  // namespace

bool SdlErrorBox::show(const std::string& caption, const std::string& text) {
    return reachable() && SDL_ShowSimpleMessageBox(0, caption.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace tirna
