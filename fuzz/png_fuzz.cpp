// Arbitrary bytes as a PNG file. A decode gives an image within the pixel cap whose pixels are
// premultiplied (no colour channel above alpha), or fails with one short line of printable ASCII.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/PngDecoder.h"
#include "platform/runtime/Failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    tirna::BitmapDataPtr image;
    try {
        image = tirna::PngDecoder::decode(bytes, "fuzz.png");
    } catch (const tirna::Failure& f) {
        const std::string text = f.text().written();
        if (text.empty() || text.size() > 160) std::abort();
        for (char c : text) {
            if (c < 0x20 || c > 0x7E) std::abort();
        }
        return 0;
    }
    if (!image) std::abort();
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
