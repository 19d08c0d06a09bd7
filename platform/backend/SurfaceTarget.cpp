#include "platform/backend/SurfaceTarget.h"

#include <SDL.h>

#include "platform/display/Rect.h"
#include "platform/render/DamageRegion.h"
#include "platform/render/Renderer.h"

namespace tirna {

namespace {

// cairo's ARGB32 is 32-bit words in native order, as SDL's packed ARGB8888 and RGB888 (XRGB)
// are; a surface that needs locking may move its pixels, so it is copied into instead.
bool cairoLayout(const SDL_Surface& surface) {
    Uint32 format = surface.format->format;
    return (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) && !SDL_MUSTLOCK(&surface);
}

}  // namespace

SurfaceTarget::SurfaceTarget(Renderer& renderer) : renderer_(renderer) { changed_.reserve(DamageRegion::kMaxRects); }

SurfaceTarget::~SurfaceTarget() { releaseSource(); }

void SurfaceTarget::bind(SDL_Surface* surface) {
    if (surface == surface_ && surface && surface->pixels == pixels_ && surface->w == width_ && surface->h == height_ &&
        surface->pitch == pitch_) {
        return;
    }
    unbind();
    if (!surface || !surface->pixels || surface->w < 1 || surface->h < 1) return;
    surface_ = surface;
    pixels_ = surface->pixels;
    width_ = surface->w;
    height_ = surface->h;
    pitch_ = surface->pitch;
    if (cairoLayout(*surface) &&
        renderer_.setTarget(static_cast<std::uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch)) {
        return;
    }
    renderer_.resize(surface->w, surface->h);
    renderer_.invalidateAll();
    // SDL only reads through it; its API has no const variant.
    source_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(renderer_.pixels()), renderer_.width(),
                                                 renderer_.height(), 32, renderer_.stride(), SDL_PIXELFORMAT_ARGB8888);
    // Every pixel is opaque (the background is painted first): a plain conversion, no blending.
    if (source_) SDL_SetSurfaceBlendMode(source_, SDL_BLENDMODE_NONE);
    if (!source_) unbind();
}

void SurfaceTarget::unbind() {
    releaseSource();
    surface_ = nullptr;
    pixels_ = nullptr;
    width_ = height_ = pitch_ = 0;
}

void SurfaceTarget::releaseSource() {
    if (source_) SDL_FreeSurface(source_);
    source_ = nullptr;
}

const std::vector<SDL_Rect>& SurfaceTarget::draw(Stage& stage) {
    changed_.clear();
    if (!surface_ || !renderer_.render(stage)) return changed_;
    for (const Rect& r : renderer_.damage()) {
        SDL_Rect area{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                      static_cast<int>(r.height)};
        if (source_) {
            SDL_Rect to = area;
            // A failed copy leaves the surface behind the buffer: the next render copies all.
            if (SDL_BlitSurface(source_, &area, surface_, &to) != 0) renderer_.invalidateAll();
        }
        changed_.push_back(area);
    }
    return changed_;
}

}  // namespace tirna
