#pragma once
// PNG decoding for the asset layer, done with cairo: the bytes of a PNG file become BitmapData
// (premultiplied ARGB32, rows without padding). The application installs it at start-up.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"

namespace tirna {

class PngDecoder {
public:
    // The most pixels one image may have (64 Mpixels, 256 MiB once decoded): a small file can
    // declare a huge image, and decoding it would take that memory several times over.
    static constexpr std::uint64_t kMaxPixels = std::uint64_t{64} << 20;

    // Null for bytes that are not a PNG cairo can read, for an image of more than kMaxPixels and
    // when cairo runs out of memory; `path` is not opened (bytes only).
    static BitmapDataPtr decode(const std::vector<std::uint8_t>& bytes, const std::string& path);
    // Makes decode() the asset layer's image decoder (Assets::setImageDecoder).
    static void install();
};

// The start-up call: PngDecoder::install().
inline void installImageDecoder() { PngDecoder::install(); }

}  // namespace tirna
