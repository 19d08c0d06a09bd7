#pragma once
// PNG decoding for the asset layer, done with libpng: the bytes of a PNG file become BitmapData
// (premultiplied ARGB32, rows without padding). The application installs it at start-up.
//
// Decisions: memory is bounded by what the image is, never by what a chunk claims. The pixel
// count is capped (kMaxPixels) before any row is allocated; ancillary chunks other than tRNS are
// skipped unread (a suggested palette claiming 2 GiB costs nothing), and libpng's own limits on
// one chunk's allocation and on cached chunks stand behind that. Gamma and colour profiles are
// ignored, as the renderer draws in the file's own colour values. A refused file is named by
// its fault in our own words, on one short line of printable ASCII: libpng's messages speak of
// its internals, so the faults a reader meets are mapped, and any other message is passed on
// cut and sanitized.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"

namespace tirna {

class PngDecoder {
public:
    // The most pixels one image may have (64 Mpixels, 256 MiB once decoded): a small file can
    // declare a huge image, and decoding it would take that memory.
    static constexpr std::uint64_t kMaxPixels = std::uint64_t{64} << 20;
    // The most memory libpng may allocate for one chunk (a palette needs 768 bytes).
    static constexpr std::size_t kMaxChunkBytes = std::size_t{1} << 20;

    // Never null: throws a Failure naming the fault for bytes that are not a PNG libpng can
    // read, for an image of more than kMaxPixels and when memory runs out ("checksum error in
    // chunk IHDR"). `path` is not opened (bytes only).
    static BitmapDataPtr decode(const std::vector<std::uint8_t>& bytes, const std::string& path);
    // Makes decode() the asset layer's image decoder (Assets::setImageDecoder).
    static void install();
};

// The start-up call: PngDecoder::install().
inline void installImageDecoder() { PngDecoder::install(); }

}  // namespace tirna
