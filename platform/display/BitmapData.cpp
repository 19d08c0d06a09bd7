/*
 * Checks, when the data is made, that the pixel vector exactly fills the stated size. Single pixel
 * reads outside the bitmap return 0.
 */
#include "platform/display/BitmapData.h"

#include "platform/runtime/Failure.h"

namespace tirna {

BitmapData::BitmapData(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
    if (width < 0 || height < 0)
        fail("BitmapData: negative size " + std::to_string(width) + "x" + std::to_string(height));
    // The sides are multiplied as size_t, so large sides do not overflow int; a 2x3 bitmap needs
    // exactly 6 pixels.
    if (pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        fail("BitmapData: " + std::to_string(pixels_.size()) + " pixels do not fill " + std::to_string(width) + "x" +
             std::to_string(height));
    }
}

std::shared_ptr<const BitmapData> BitmapData::make(int width, int height, std::vector<std::uint32_t> pixels) {
    return std::make_shared<const BitmapData>(width, height, std::move(pixels));
}

std::uint32_t BitmapData::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Row after row: pixel (1, 2) in a bitmap 4 wide is index 9.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

}  // namespace tirna
