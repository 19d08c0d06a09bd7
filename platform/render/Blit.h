#pragma once
// Paints a premultiplied ARGB32 image over another one (the OVER operator, with an extra
// opacity) inside a whole-pixel clip rectangle: moved by whole pixels, or through an affine
// transform with bilinear filtering.
//
// The renderer paints every cached raster this way, straight into its pixel buffer. Through
// cairo the same paint costs about a microsecond of set-up before the first pixel, and a
// transformed one about 10 ns a pixel in pixman's general path; this code knows both formats,
// skips transparent source pixels, copies opaque ones, and keeps each row of a transformed
// paint to the part of the image it can reach.
//
// Decisions: texel centres sit at half-integers, as in cairo; texels outside the image are
// transparent (cairo's EXTEND_NONE); filter weights have 8 bits and channels are rounded per
// step, which stays within a unit or two of cairo's result in each channel.

#include <cstdint>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/display/Rect.h"

namespace tirna {

struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    // In pixels, not bytes.
    int stride = 0;
    // Optional (Blit::classify): what each Blit::kTile square of the image holds, row by row.
    // A shifted paint then skips what shows nothing and copies what hides everything.
    const std::uint8_t* tiles = nullptr;
};

class Blit {
public:
    static constexpr int kTile = 16;
    // What a tile holds.
    enum Tile : std::uint8_t { kClear, kSolid, kMixed };

    static int tileColumns(int width) { return (width + kTile - 1) / kTile; }
    // Sorts the tiles of `image` into `tiles` (resized to fit); true when all of them are solid.
    static bool classify(const PixelView& image, std::vector<std::uint8_t>& tiles);

    // `source` with its top left pixel at (dx, dy) of `target`.
    static void shifted(const PixelView& target, const Rect& clip, const PixelView& source, int dx, int dy,
                        double alpha);
    // `source` where `toTarget` (source pixels to target pixels) puts it. A transform that
    // cannot be inverted paints nothing.
    static void transformed(const PixelView& target, const Rect& clip, const PixelView& source, const Matrix& toTarget,
                            double alpha);
};

}  // namespace tirna
