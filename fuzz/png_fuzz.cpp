// Arbitrary bytes as a PNG file. A decode gives null or an image within the pixel cap whose
// pixels are premultiplied (no colour channel above alpha).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/render/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const tirna::BitmapDataPtr image = tirna::PngDecoder::decode(bytes, "fuzz.png");
    if (!image) return 0;
    const auto pixels = static_cast<std::uint64_t>(image->width()) * static_cast<std::uint64_t>(image->height());
    if (image->width() < 1 || image->height() < 1 || pixels > tirna::PngDecoder::kMaxPixels ||
        image->pixels().size() != pixels) {
        std::abort();
    }
    for (std::uint32_t p : image->pixels()) {
        const std::uint32_t alpha = p >> 24;
        if (((p >> 16) & 0xFF) > alpha || ((p >> 8) & 0xFF) > alpha || (p & 0xFF) > alpha) std::abort();
    }
    return 0;
}
