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
// transparent (cairo's EXTEND_NONE). Source positions step along a row in fixed point with 16
// fraction bits. Filter weights have 7 bits, as in pixman: the two texels of each column are
// mixed first, keeping one bit below the channel, then the two columns, cut to a whole channel;
// opacity and OVER are rounded. That stays within a unit or two of cairo's result in each
// channel. A transformed row finds the part of it within a texel of the image from bounds worked
// out once a paint (no division per row), a pixel wider at each end. Its pixels are filtered
// four at a time with SSE2, or eight with AVX2, the texels gathered under masks, so that the
// image's border needs no path of its own. A whole-pixel paint blends four
// pixels at a time with SSE2, eight with AVX2. The kernel is chosen once, by what the processor
// has, and every kernel paints exactly the same pixels.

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
    // cannot be inverted paints nothing, nor one that shrinks the source to less than a
    // 16-millionth of its size.
    static void transformed(const PixelView& target, const Rect& clip, const PixelView& source, const Matrix& toTarget,
                            double alpha);

    // The code a paint can run: kBaseline everywhere (SSE2 on x86-64, plain C++ elsewhere),
    // kAvx2 on x86-64 processors that have it. Each paints exactly the same pixels.
    enum class Kernel : std::uint8_t { kBaseline, kAvx2 };
    // The fastest kernel this processor runs, found once; the one the paints above use.
    static Kernel fastestKernel();
    // The paints on a chosen kernel (one this processor lacks runs as the best it has), so that
    // tests and benchmarks can hold the kernels side by side.
    static void shifted(const PixelView& target, const Rect& clip, const PixelView& source, int dx, int dy,
                        double alpha, Kernel kernel);
    static void transformed(const PixelView& target, const Rect& clip, const PixelView& source, const Matrix& toTarget,
                            double alpha, Kernel kernel);
};

}  // namespace tirna
