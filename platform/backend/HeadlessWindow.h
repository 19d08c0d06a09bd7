#pragma once
// The native side of a window of the headless backend: its title, size and full-screen state
// as a system would keep them, and a Renderer drawing the stage into an image.

#include <memory>
#include <string>

#include "platform/app/NativeWindow.h"

namespace tirna {

class Renderer;
class WindowAttributes;

class HeadlessWindow : public NativeWindow {
public:
    explicit HeadlessWindow(const WindowAttributes& attributes);
    ~HeadlessWindow() override;

    void setTitle(const std::string& title) override { title_ = title; }
    bool fullscreen() const override { return fullscreen_; }
    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    void render(Stage& stage) override;

    const std::string& title() const { return title_; }
    void setFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }
    // The system's new size: the image follows it.
    void resize(int width, int height);
    Renderer& renderer() { return *renderer_; }
    int renderCount() const { return renders_; }

private:
    std::string title_;
    bool fullscreen_;
    int width_;
    int height_;
    std::unique_ptr<Renderer> renderer_;
    int renders_ = 0;
};

}  // namespace tirna
