#pragma once
// Decoded pixels: premultiplied ARGB32 (0xAARRGGBB in a native uint32, cairo's layout), row
// after row with no padding. Immutable after it is made, shared by every Bitmap that shows it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/RenderData.h"

namespace tirna {

class BitmapData {
public:
    // Pixel count other than width * height, or a negative side, is a failure.
    BitmapData(int width, int height, std::vector<std::uint32_t> pixels);
    static std::shared_ptr<const BitmapData> make(int width, int height, std::vector<std::uint32_t> pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    std::uint32_t pixel(int x, int y) const;

    // The renderer's cache for these pixels (one per BitmapData, not per Bitmap).
    mutable std::unique_ptr<RenderData> renderData;

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

using BitmapDataPtr = std::shared_ptr<const BitmapData>;

}  // namespace tirna
