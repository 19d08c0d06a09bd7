/*
 * The headless native window keeps the attributes a system would hold, plus a Renderer the
 * window's size. `render` counts only the frames the renderer reports as drawn, and `resize`
 * updates the stored size and the renderer's image together.
 */
#include "platform/backend/HeadlessWindow.h"

#include "platform/app/WindowAttributes.h"
#include "platform/render/Renderer.h"

namespace tirna {

HeadlessWindow::HeadlessWindow(const WindowAttributes& attributes)
    : title_(attributes.title),
      fullscreen_(attributes.fullscreen),
      width_(attributes.width),
      height_(attributes.height),
      renderer_(std::make_unique<Renderer>(attributes.width, attributes.height)) {
    renderer_->setBackground(attributes.background);
}

HeadlessWindow::~HeadlessWindow() = default;

void HeadlessWindow::render(Stage& stage) {
    // `renders_` goes up only when `render` returns true; other calls leave it unchanged.
    if (renderer_->render(stage)) ++renders_;
}

void HeadlessWindow::resize(int width, int height) {
    width_ = width;
    height_ = height;
    renderer_->resize(width, height);
}

}  // namespace tirna
