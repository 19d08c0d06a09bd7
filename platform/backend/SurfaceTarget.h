#pragma once
// A Renderer drawing into an SDL surface, such as the framebuffer SDL keeps for a window
// (SDL_GetWindowSurface), and the rectangles of the surface that each render changed, for the
// caller to show (SDL_UpdateWindowSurfaceRects).
//
// Decisions: where the surface holds cairo's layout (32-bit words in native order, XRGB or ARGB,
// no locking needed), cairo draws straight into its pixels and a frame is never copied on our
// side. Any other layout gets a buffer of the renderer's own, and after each render the changed
// rectangles are converted into the surface: one copy of what changed. A surface that replaces
// the bound one (a window's new framebuffer after a resize, say) is drawn whole, since nothing
// of the last frame is in it.

#include <vector>

struct SDL_Rect;
struct SDL_Surface;

namespace tirna {

class Renderer;
class Stage;

class SurfaceTarget {
public:
    // The renderer must outlive this object.
    explicit SurfaceTarget(Renderer& renderer);
    SurfaceTarget(const SurfaceTarget&) = delete;
    SurfaceTarget& operator=(const SurfaceTarget&) = delete;
    ~SurfaceTarget();

    // Draws into `surface` from now on; nothing changes when it is the bound surface already
    // (same object, pixels, size and row length). The surface must stay alive while bound.
    void bind(SDL_Surface* surface);
    // Forgets the surface (it is about to go, or showing it failed); until the next bind, draw
    // draws nothing, and the next bind draws whole even if SDL gives the same surface again.
    void unbind();
    bool bound() const { return surface_ != nullptr; }
    // Cairo draws straight into the bound surface.
    bool direct() const { return bound() && !source_; }

    // Renders what changed in the stage into the bound surface; the rectangles of the surface
    // that changed (none when nothing did, or nothing is bound).
    const std::vector<SDL_Rect>& draw(Stage& stage);

private:
    void releaseSource();

    Renderer& renderer_;
    // Not owned: the surface belongs to SDL or to the caller.
    SDL_Surface* surface_ = nullptr;
    // What was bound, to notice SDL reusing a freed surface's address for a new one.
    void* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    // Copying only: the renderer's own buffer as an SDL surface (owned).
    SDL_Surface* source_ = nullptr;
    std::vector<SDL_Rect> changed_;
};

}  // namespace tirna
