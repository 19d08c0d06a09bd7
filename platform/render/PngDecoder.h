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
    // Null for bytes that are not a PNG cairo can read; `path` is not opened (bytes only).
    static BitmapDataPtr decode(const std::vector<std::uint8_t>& bytes, const std::string& path);
    // Makes decode() the asset layer's image decoder (Assets::setImageDecoder).
    static void install();
};

// The start-up call: PngDecoder::install().
inline void installImageDecoder() { PngDecoder::install(); }

}  // namespace tirna
