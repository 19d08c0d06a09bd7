#include "platform/backend/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/app/Window.h"
#include "platform/app/WindowAttributes.h"
#include "platform/backend/SdlBackend.h"
#include "platform/backend/SurfaceTarget.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Failure.h"

namespace tirna {

namespace {

[[noreturn]] void sdlFailure(const std::string& what) { fail(what + ": " + SDL_GetError()); }

int placed(const std::optional<int>& position, int display) {
    if (position) return *position;
    return static_cast<int>(SDL_WINDOWPOS_UNDEFINED_DISPLAY(static_cast<unsigned>(display)));
}

// Never SDL_WINDOW_OPENGL: frames reach the window through its framebuffer, and on X11 the flag
// alone loads a GL library and picks a GL visual.
Uint32 windowFlags(const WindowAttributes& a) {
    Uint32 flags = 0;
    if (a.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (a.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (a.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (a.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    if (a.minimized) flags |= SDL_WINDOW_MINIMIZED;
    flags |= a.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (a.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (a.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    return flags;
}

bool traceWanted() {
    const char* value = std::getenv("TIRNA_TRACE_PRESENT");
    return value && *value;
}

}  // namespace

SdlWindow::SdlWindow(SdlBackend& backend, Window& owner, const WindowAttributes& attributes)
    : backend_(backend), owner_(owner), traceFirstFrame_(traceWanted()) {
    window_ = SDL_CreateWindow(attributes.title.c_str(), placed(attributes.x, attributes.display),
                               placed(attributes.y, attributes.display), attributes.width, attributes.height,
                               windowFlags(attributes));
    if (!window_) sdlFailure("Could not open the window");
    id_ = SDL_GetWindowID(window_);
    try {
        // Asked for now, so that a window that cannot be drawn fails where it is opened.
        if (!SDL_GetWindowSurface(window_)) sdlFailure("Could not open the window's framebuffer");
        renderer_ = std::make_unique<Renderer>();
        renderer_->setBackground(attributes.background);
        target_ = std::make_unique<SurfaceTarget>(*renderer_);
        updateSize();
    } catch (...) {
        SDL_DestroyWindow(window_);
        throw;
    }
    backend_.add(id_, this);
}

SdlWindow::~SdlWindow() {
    backend_.remove(id_);
    // The renderer may draw into the window's framebuffer: it goes first.
    target_.reset();
    renderer_.reset();
    // SDL_Quit has already released everything SDL made.
    if (backend_.started() && window_) SDL_DestroyWindow(window_);
}

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindow::updateSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    width_ = std::max(1, pw);
    height_ = std::max(1, ph);
    scaleX_ = ww > 0 ? static_cast<double>(width_) / ww : 1.0;
    scaleY_ = wh > 0 ? static_cast<double>(height_) / wh : 1.0;
}

void SdlWindow::sizeChanged() {
    int oldWidth = width_;
    int oldHeight = height_;
    updateSize();
    // SDL makes a new framebuffer on the next SDL_GetWindowSurface; the old one is freed then.
    target_->unbind();
    pushAll_ = true;
    if (width_ == oldWidth && height_ == oldHeight) return;
    owner_.resized(width_, height_);
}

void SdlWindow::render(Stage& stage) {
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
        renderer_->skip(stage);
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // No framebuffer now (the system is short of memory, say): the next iteration asks again.
    if (!surface) return;
    target_->bind(surface);
    const std::vector<SDL_Rect>& changed = target_->draw(stage);
    int status = 0;
    if (pushAll_) {
        status = SDL_UpdateWindowSurface(window_);
    } else if (!changed.empty()) {
        status = SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
    } else {
        return;
    }
    if (status != 0) {
        target_->unbind();
        pushAll_ = true;
        return;
    }
    pushAll_ = false;
    if (traceFirstFrame_) presented();
}

void SdlWindow::presented() {
    traceFirstFrame_ = false;
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    double ms = std::chrono::duration<double, std::milli>(sinceEpoch).count();
    std::fprintf(stderr, "trace: first frame presented at %.3f ms since the epoch\n", ms);
    std::fflush(stderr);
}

}  // namespace tirna
