#pragma once
// One SDL window, shown from the framebuffer SDL keeps for it (its window surface): our
// Renderer draws the stage on the CPU straight into those pixels (SurfaceTarget), and only the
// rectangles that changed are pushed to the screen. No OpenGL, no SDL renderer or texture: the
// window is made once, with no graphics context, and an idle window costs next to nothing.
//
// Decisions: a minimised or hidden window draws nothing, and is drawn whole once it shows
// again. An exposed, shown or restored window pushes its whole framebuffer again, as it is (the
// pixels are kept). After a size change SDL's framebuffer is a new one: it is taken at the next
// render and drawn whole; a push that fails (the framebuffer went meanwhile) does the same.
// With TIRNA_TRACE_PRESENT set in the environment, the first frame pushed to the screen writes
// the time to standard error ("trace: first frame presented at <ms since the epoch>"), for
// measuring start-up from outside.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/app/NativeWindow.h"

struct SDL_Window;

namespace tirna {

class Renderer;
class SdlBackend;
class SurfaceTarget;
class Window;
class WindowAttributes;

class SdlWindow : public NativeWindow {
public:
    SdlWindow(SdlBackend& backend, Window& owner, const WindowAttributes& attributes);
    ~SdlWindow() override;

    void setTitle(const std::string& title) override;
    bool fullscreen() const override;
    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    void render(Stage& stage) override;

    Window& owner() const { return owner_; }
    std::uint32_t id() const { return id_; }
    Renderer& renderer() { return *renderer_; }
    // Window coordinates (SDL's) to drawable pixels; they differ on high-DPI screens.
    double pixelScaleX() const { return scaleX_; }
    double pixelScaleY() const { return scaleY_; }
    // Takes the drawable's current size: the framebuffer and the Window follow.
    void sizeChanged();
    // The screen lost what the window showed: the next render pushes it all again.
    void exposed() { pushAll_ = true; }

private:
    void updateSize();
    void presented();

    SdlBackend& backend_;
    Window& owner_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SurfaceTarget> target_;
    std::uint32_t id_ = 0;
    int width_ = 0;
    int height_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    bool pushAll_ = true;
    bool traceFirstFrame_ = false;
};

}  // namespace tirna
