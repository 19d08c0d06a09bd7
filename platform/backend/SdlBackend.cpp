#include "platform/backend/SdlBackend.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/backend/SdlWindow.h"
#include "platform/backend/X11ErrorFilter.h"
#include "platform/render/PngDecoder.h"
#include "platform/runtime/Failure.h"
#include "platform/timer/SteadyClock.h"

namespace tirna {

namespace {

bool isSet(const char* value) { return value && *value; }

bool named(const char* driver, const char* name) { return driver && SDL_strcasecmp(driver, name) == 0; }

// SDL falls back to a driver without a screen when no display answers; the user would get a
// program running invisibly. Such a driver is only wanted when chosen by name.
bool displayReached() {
    if (isSet(SDL_GetHint(SDL_HINT_VIDEODRIVER))) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return !named(driver, "offscreen") && !named(driver, "dummy");
}

std::string missingDisplayText() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string names;
    if (isSet(x11)) names = std::string("the display ") + x11;
    if (isSet(wayland)) names += (names.empty() ? "the display " : " nor ") + std::string(wayland);
    if (names.empty())
        return "Could not open the window: there is no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return "Could not open the window: cannot reach " + names;
}

// Our frames are drawn on the CPU, and SDL's own framebuffer of a window takes them as they are.
// Left alone, SDL would put an OpenGL renderer in between: on a machine without a graphics
// driver a software OpenGL of some 85 MB and a dozen threads, and a window made twice. Drivers
// with no framebuffer of their own (Wayland in SDL 2) keep SDL's choice, their only way to a
// window; so does a user who set SDL_FRAMEBUFFER_ACCELERATION.
void preferCpuFramebuffer() {
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* name : {"x11", "windows", "dummy", "offscreen"}) {
        if (named(driver, name)) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            return;
        }
    }
}

}  // namespace

SdlBackend::SdlBackend() : clock_(std::make_shared<SteadyClock>()) {
    SDL_SetMainReady();
    X11ErrorFilter::install();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail(std::string("Could not start SDL: ") + SDL_GetError());
    if (!displayReached()) {
        SDL_Quit();
        fail(missingDisplayText());
    }
    preferCpuFramebuffer();
    started_ = true;
    installImageDecoder();
}

SdlBackend::~SdlBackend() { shutdown(); }

std::shared_ptr<Clock> SdlBackend::clock() { return clock_; }

std::unique_ptr<NativeWindow> SdlBackend::createWindow(Window& window, const WindowAttributes& attributes) {
    if (!started_) fail("Could not open the window: SDL is shut down");
    return std::make_unique<SdlWindow>(*this, window, attributes);
}

void SdlBackend::add(std::uint32_t windowId, SdlWindow* window) { windows_[windowId] = window; }

void SdlBackend::remove(std::uint32_t windowId) { windows_.erase(windowId); }

void SdlBackend::pumpEvents(Application& application) {
    if (!started_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(application, event);
}

void SdlBackend::handle(Application& application, const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        application.quit(0);
        return;
    }
    std::uint32_t id = 0;
    switch (event.type) {
        case SDL_WINDOWEVENT: id = event.window.windowID; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: id = event.button.windowID; break;
        case SDL_MOUSEMOTION: id = event.motion.windowID; break;
        default: return;
    }
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    // Nothing of `native` is touched after the call into the window: a listener may close it.
    SdlWindow* native = it->second;
    Window& window = native->owner();
    switch (event.type) {
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: native->sizeChanged(); break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: native->exposed(); break;
                case SDL_WINDOWEVENT_CLOSE: window.close(); break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                window.pointerDown(event.button.x * native->pixelScaleX(), event.button.y * native->pixelScaleY());
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                window.pointerUp(event.button.x * native->pixelScaleX(), event.button.y * native->pixelScaleY());
            }
            break;
        case SDL_MOUSEMOTION:
            window.pointerMove(event.motion.x * native->pixelScaleX(), event.motion.y * native->pixelScaleY());
            break;
        default: break;
    }
}

bool SdlBackend::waitUntil(double deadline) {
    if (!started_) return false;
    double wait = deadline - clock_->now();
    if (!(wait > 0)) return true;
    // Whole milliseconds, rounded up so the loop does not wake just before its deadline.
    int ms = wait >= 1e9 ? 1000000000 : static_cast<int>(std::ceil(wait));
    SDL_WaitEventTimeout(nullptr, ms);
    return true;
}

void SdlBackend::shutdown() {
    if (!started_) return;
    started_ = false;
    SDL_Quit();
}

void SdlBackend::postQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

}  // namespace tirna
