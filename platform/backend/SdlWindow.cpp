#include "platform/backend/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/app/Window.h"
#include "platform/app/WindowAttributes.h"
#include "platform/backend/SdlBackend.h"
#include "platform/display/Rect.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Failure.h"

namespace tirna {

namespace {

[[noreturn]] void sdlFailure(const std::string& what) { fail(what + ": " + SDL_GetError()); }

int placed(const std::optional<int>& position, int display) {
    if (position) return *position;
    return static_cast<int>(SDL_WINDOWPOS_UNDEFINED_DISPLAY(static_cast<unsigned>(display)));
}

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

}  // namespace

SdlWindow::SdlWindow(SdlBackend& backend, Window& owner, const WindowAttributes& attributes)
    : backend_(backend), owner_(owner) {
    window_ = SDL_CreateWindow(attributes.title.c_str(), placed(attributes.x, attributes.display),
                               placed(attributes.y, attributes.display), attributes.width, attributes.height,
                               windowFlags(attributes));
    if (!window_) sdlFailure("Could not open the window");

    // Our renderer draws in software; SDL only uploads and shows its pixels, for which an
    // accelerated renderer is the cheaper one where there is one.
    Uint32 vsync = attributes.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u;
    if (attributes.hardware) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
    if (!sdlRenderer_) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        fail("Could not create the window's renderer: " + error);
    }

    id_ = SDL_GetWindowID(window_);
    try {
        updateSize();
        renderer_ = std::make_unique<Renderer>(width_, height_);
        renderer_->setBackground(attributes.background);
        makeTexture();
    } catch (...) {
        SDL_DestroyRenderer(sdlRenderer_);
        SDL_DestroyWindow(window_);
        throw;
    }
    backend_.add(id_, this);
}

SdlWindow::~SdlWindow() {
    backend_.remove(id_);
    // SDL_Quit has already released everything SDL made.
    if (!backend_.started()) return;
    if (texture_) SDL_DestroyTexture(texture_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindow::updateSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph) != 0) sdlFailure("Could not read the window's size");
    SDL_GetWindowSize(window_, &ww, &wh);
    width_ = std::max(1, pw);
    height_ = std::max(1, ph);
    scaleX_ = ww > 0 ? static_cast<double>(width_) / ww : 1.0;
    scaleY_ = wh > 0 ? static_cast<double>(height_) / wh : 1.0;
}

void SdlWindow::makeTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
    // cairo's ARGB32 is 32-bit words in native order: SDL's ARGB8888.
    texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!texture_) sdlFailure("Could not create the window's texture");
    uploadAll_ = true;
    presentNeeded_ = true;
}

void SdlWindow::sizeChanged() {
    int oldWidth = width_;
    int oldHeight = height_;
    updateSize();
    if (width_ == oldWidth && height_ == oldHeight) return;
    renderer_->resize(width_, height_);
    makeTexture();
    owner_.resized(width_, height_);
}

void SdlWindow::render(Stage& stage) {
    if (renderer_->render(stage)) {
        const std::uint8_t* pixels = renderer_->pixels();
        int stride = renderer_->stride();
        if (uploadAll_) {
            SDL_UpdateTexture(texture_, nullptr, pixels, stride);
            uploadAll_ = false;
        } else {
            for (const Rect& r : renderer_->damage()) {
                SDL_Rect area{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                              static_cast<int>(r.height)};
                const std::uint8_t* first = pixels + static_cast<std::ptrdiff_t>(area.y) * stride +
                                            static_cast<std::ptrdiff_t>(area.x) * 4;
                SDL_UpdateTexture(texture_, &area, first, stride);
            }
        }
        presentNeeded_ = true;
    }
    if (!presentNeeded_) return;
    // The back buffer is undefined after a present, so the whole texture is shown each time.
    SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(sdlRenderer_);
    presentNeeded_ = false;
}

}  // namespace tirna
