#pragma once
// Small helpers shared by the renderer tests: colours as stored, a stage with a renderer of the same
// size, pixel reads and a quick shape maker.

#include <cstdint>
#include <memory>

#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"

namespace tirna::test {

// Opaque pixels as the renderer stores them.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;

struct RenderStage {
    explicit RenderStage(int w = 64, int h = 64, std::uint32_t background = 0x000000)
        : stage(Stage::make(w, h)), renderer(w, h) {
        renderer.setBackground(background);
    }
    // 0xAARRGGBB as stored (premultiplied).
    std::uint32_t pixel(int x, int y) const {
        const std::uint8_t* row = renderer.pixels() + static_cast<std::ptrdiff_t>(y) * renderer.stride();
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
    bool render() { return renderer.render(*stage); }

    StagePtr stage;
    Renderer renderer;
};

// A shape holding one solid rectangle, given as ShapeData::rect is: corner (x, y), then size.
inline ShapePtr filledRect(double x, double y, double w, double h, std::uint32_t color, double alpha = 1) {
    ShapeData part = ShapeData::rect(x, y, w, h);
    part.fill = ShapeData::Fill::solid(color, alpha);
    return Shape::make(part);
}

}  // namespace tirna::test
