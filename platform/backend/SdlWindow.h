#pragma once
// One SDL window with an SDL renderer and a streaming texture the size of its drawable area.
// The stage is drawn by our Renderer into its pixel buffer; only the damaged rectangles are
// uploaded to the texture, and nothing is presented when nothing was drawn (an idle window
// costs next to nothing). An exposed window is presented again from the texture.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/app/NativeWindow.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace tirna {

class Renderer;
class SdlBackend;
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
    // Window coordinates (SDL's) to drawable pixels; they differ on high-DPI screens.
    double pixelScaleX() const { return scaleX_; }
    double pixelScaleY() const { return scaleY_; }
    // Takes the drawable's current size: renderer, texture and the Window follow.
    void sizeChanged();
    void exposed() { presentNeeded_ = true; }

private:
    void updateSize();
    void makeTexture();

    SdlBackend& backend_;
    Window& owner_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::uint32_t id_ = 0;
    int width_ = 0;
    int height_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    bool uploadAll_ = true;
    bool presentNeeded_ = true;
};

}  // namespace tirna
