// Blit against cairo: the same image painted over the same backdrop, through cairo's pattern
// paint and through Blit, must agree within a unit or two per channel, with and without tiles.
// And the kernels of a transformed paint against each other, which must agree exactly.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/render/Blit.h"

namespace tirna {
namespace {

// An ARGB32 image surface and a view of its pixels.
struct Image {
    // Creates the surface at the given size and owns it. The destructor releases it, so copying is
    // deleted to keep two Images from destroying the same surface.
    Image(int w, int h) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
    ~Image() { cairo_surface_destroy(surface); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Flushes pending cairo drawing before handing out the pixels, so a view taken after
    // cairo_fill sees the fill. cairo's stride is in bytes and is divided by four to count 32-bit
    // pixels. With no tile map given, the view carries none.
    PixelView view(const std::vector<std::uint8_t>* tiles = nullptr) {
        cairo_surface_flush(surface);
        return PixelView{reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)),
                         cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                         cairo_image_surface_get_stride(surface) / 4, tiles ? tiles->data() : nullptr};
    }
    // Reads one pixel through a fresh view, so it flushes first. Rows are stride pixels apart,
    // which may be more than the width.
    std::uint32_t at(int x, int y) { return view().pixels[static_cast<std::ptrdiff_t>(y) * view().stride + x]; }

    cairo_surface_t* surface;
};

// A sprite with every kind of tile: an opaque block, a soft translucent disc, empty corners.
void drawSprite(Image& image) {
    cairo_t* cr = cairo_create(image.surface);
    cairo_set_source_rgb(cr, 0.9, 0.2, 0.1);
    // With 16-pixel tiles, as the classify test below uses, this block fills the tile at x 16 to
    // 32, y 0 to 16 exactly, which gives a solid tile.
    cairo_rectangle(cr, 16, 0, 16, 16);
    cairo_fill(cr);
    // A radial gradient from a nearly opaque centre to a faint rim, centred at (20, 24) with
    // radius 14. It reaches x 6 to 34, cut at the sprite's width of 32, and y 10 to 38, so some
    // tiles are translucent and some only partly covered.
    cairo_pattern_t* glow = cairo_pattern_create_radial(20, 24, 0, 20, 24, 14);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.6, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.2, 0.4, 1, 0.1);
    cairo_set_source(cr, glow);
    // A full turn in radians, so the path is the whole disc under the gradient.
    cairo_arc(cr, 20, 24, 14, 0, 6.283185307179586);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_destroy(cr);
}

// Opaque stripes, so that painting over them shows both colours and coverage.
void drawBackdrop(Image& image) {
    cairo_t* cr = cairo_create(image.surface);
    cairo_set_source_rgb(cr, 0.1, 0.3, 0.2);
    // The whole surface is filled opaque first, so no backdrop pixel is translucent.
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.8, 0.7, 0.2);
    // Eight 5-pixel stripes, one every 10 pixels across the 80-pixel width.
    for (int x = 0; x < 80; x += 10) cairo_rectangle(cr, x, 0, 5, 80);
    cairo_fill(cr);
    cairo_destroy(cr);
}

// Compares only the top-left 80 x 80 pixels, the size of every target here. It returns the largest
// absolute difference in any of the four bytes, alpha included, so 0 means the images are
// identical.
int largestChannelDifference(Image& a, Image& b) {
    int worst = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            std::uint32_t p = a.at(x, y);
            std::uint32_t q = b.at(x, y);
            // Each shift picks out one 8-bit channel of the packed pixel.
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
                worst = std::max(worst, std::abs(d));
            }
        }
    }
    return worst;
}

TEST(Blit, PaintsAsCairoDoes) {
    struct Case {
        std::string name;
        Matrix toTarget;
        // Shifted cases move by whole pixels and go through Blit::shifted, matched against cairo's
        // nearest filter. The other cases go through Blit::transformed and are matched against
        // bilinear filtering.
        bool shifted;
        double alpha;
        Rect clip;
        // The largest per-channel difference allowed: 0 for whole-pixel moves at full alpha, 1
        // where alpha fades the sprite, and 2 where sampling between texels may round differently.
        int tolerance;
    };
    const Rect all{0, 0, 80, 80};
    const Case cases[] = {
        {"moved by whole pixels", Matrix{1, 0, 0, 1, 20, 30}, true, 1, all, 0},
        {"faded", Matrix{1, 0, 0, 1, 20, 30}, true, 0.5, all, 1},
        {"clipped to part of it", Matrix{1, 0, 0, 1, 20, 30}, true, 1, Rect{30, 35, 9, 20}, 0},
        {"hanging over the target's edges", Matrix{1, 0, 0, 1, -10, 60}, true, 0.7, Rect{-20, -20, 200, 200}, 1},
        {"outside the clip", Matrix{1, 0, 0, 1, 20, 30}, true, 1, Rect{0, 0, 10, 10}, 0},
        {"rotated", Matrix::fromTransform(40, 10, 1, 1, 17), false, 1, all, 2},
        {"rotated and faded", Matrix::fromTransform(40, 10, 1, 1, -30), false, 0.6, all, 2},
        {"scaled up", Matrix::fromTransform(12.3, 20.6, 1.2, 1.1, 0), false, 1, all, 2},
        {"scaled down and clipped", Matrix::fromTransform(30, 30, 0.6, 0.8, 5), false, 1, Rect{35, 30, 10, 40}, 2},
        {"moved by a fraction", Matrix{1, 0, 0, 1, 20.25, 30.5}, false, 1, all, 2},
        {"mirrored and turned upside down", Matrix::fromTransform(60, 70, -1.1, 0.9, 170), false, 0.8, all, 2},
    };
    Image sprite(32, 40);
    drawSprite(sprite);
    // Classified once and shared by every case, since the sprite does not change after it is
    // drawn.
    std::vector<std::uint8_t> tiles;
    Blit::classify(sprite.view(), tiles);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image expected(80, 80);
        drawBackdrop(expected);
        cairo_t* cr = cairo_create(expected.surface);
        // Both paths see the same clip: cairo through a clip path, Blit through the clip rectangle
        // it is passed.
        cairo_rectangle(cr, c.clip.x, c.clip.y, c.clip.width, c.clip.height);
        cairo_clip(cr);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(sprite.surface);
        cairo_matrix_t m{c.toTarget.a, c.toTarget.b, c.toTarget.c, c.toTarget.d, c.toTarget.tx, c.toTarget.ty};
        // A cairo pattern matrix maps user space to pattern space, the opposite direction from
        // toTarget, so it is inverted.
        cairo_matrix_invert(&m);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_pattern_set_filter(pattern, c.shifted ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
        cairo_set_source(cr, pattern);
        // Painting with alpha fades the whole source, matching the alpha that Blit is given.
        cairo_paint_with_alpha(cr, c.alpha);
        cairo_pattern_destroy(pattern);
        cairo_destroy(cr);

        // Each case is painted twice, once without a tile map and once with the sprite's, and both
        // must stay within the same tolerance of cairo.
        const std::vector<std::uint8_t>* maps[] = {nullptr, &tiles};
        for (const auto* tileMap : maps) {
            Image painted(80, 80);
            drawBackdrop(painted);
            if (c.shifted) {
                // The translation is truncated to int. Every shifted case has whole-number tx and
                // ty, so nothing is lost.
                Blit::shifted(painted.view(), c.clip, sprite.view(tileMap), static_cast<int>(c.toTarget.tx),
                              static_cast<int>(c.toTarget.ty), c.alpha);
            } else {
                Blit::transformed(painted.view(), c.clip, sprite.view(tileMap), c.toTarget, c.alpha);
            }
            // Blit wrote into the surface's memory directly, so cairo is told before the pixels
            // are read again.
            cairo_surface_mark_dirty(painted.surface);
            EXPECT_LE(largestChannelDifference(expected, painted), c.tolerance) << (tileMap ? "with tiles" : "without");
        }
    }
}

// A source of every kind of pixel, premultiplied: alpha running across, colour down, clear
// texels in a checker of 3 x 3 blocks, and a stride wider than the image.
struct Pattern {
    // stride is the width plus the padding, so row starts are more than a width apart. Every
    // texel, padding included, starts at a fixed non-zero fill. The loop overwrites only the first
    // w texels of each row, so the padding stays non-zero.
    Pattern(int w, int h, int padding) : width(w), height(h), stride(w + padding) {
        pixels.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h), 0xDEADBEEF);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Alpha is 0 on every fourth diagonal of 3 x 3 blocks, where (x / 3 + y / 3) % 4
                // is 0, and 40 to 255 elsewhere. For example, at x 3, y 0: 1 % 4 is not 0, so a =
                // 40 + 111 % 216 = 151.
                const std::uint32_t a =
                    (x / 3 + y / 3) % 4 == 0 ? 0 : 40 + static_cast<std::uint32_t>(x * 37 + y) % 216;
                // y % 7 is at most 6 and x % 5 at most 4, so red and green never exceed alpha, and
                // blue is half of it: every texel is a valid premultiplied colour. Continuing x 3,
                // y 0: r = 0, g = 151 * 3 / 4 = 113, and blue is 75.
                const std::uint32_t r = a * static_cast<std::uint32_t>(y % 7) / 6;
                const std::uint32_t g = a * static_cast<std::uint32_t>(x % 5) / 4;
                pixels[static_cast<std::size_t>(y * stride + x)] = a << 24 | r << 16 | g << 8 | a / 2;
            }
        }
    }
    PixelView view() { return PixelView{pixels.data(), width, height, stride, nullptr}; }

    int width;
    int height;
    int stride;
    std::vector<std::uint32_t> pixels;
};

// An opaque backdrop with a gradient, so that every OVER shows.
std::vector<std::uint32_t> backdrop(int w, int h) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Alpha is forced to 0xFF. The lower 24 bits come from scrambling the index, so neighbouring
    // pixels differ and a misplaced write shows up.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    return pixels;
}

TEST(Blit, EveryKernelPaintsTheSamePixels) {
    // With only the baseline kernel available, there is nothing to compare it against.
    if (Blit::fastestKernel() == Blit::Kernel::kBaseline)
        GTEST_SKIP() << "this processor runs the baseline kernel only";
    struct Case {
        std::string name;
        Matrix toTarget;
        double alpha;
        Rect clip;
        // The size of the source Pattern, so that one-texel, one-row and one-column sources can be
        // tried.
        int sourceWidth;
        int sourceHeight;
    };
    const Rect all{0, 0, 96, 64};
    std::vector<Case> cases = {
        {"rotated", Matrix::fromTransform(40, 5, 1, 1, 17), 1, all, 30, 40},
        {"rotated and faded", Matrix::fromTransform(40, 5, 1, 1, -30), 0.6, all, 30, 40},
        {"zoomed in, the border many pixels wide", Matrix::fromTransform(20, -10, 7, 6.5, 5), 0.9, all, 30, 40},
        {"shrunk", Matrix::fromTransform(50, 10, 0.3, 0.45, 40), 1, all, 30, 40},
        {"mirrored and turned upside down", Matrix::fromTransform(60, 50, -1.1, 0.9, 170), 0.8, all, 30, 40},
        {"moved by a fraction", Matrix{1, 0, 0, 1, 20.25, 30.5}, 1, all, 30, 40},
        {"hanging over the target's edges", Matrix::fromTransform(-10, -8, 2, 2, 10), 0.7, Rect{-20, -20, 200, 200}, 30,
         40},
        {"stretched ten billion times across", Matrix{1e10, 0, 0, 1.5, -1.5e11, 3}, 1, all, 30, 40},
        {"one texel", Matrix::fromTransform(30, 20, 9, 9, 30), 1, all, 1, 1},
        {"one column", Matrix::fromTransform(30, 5, 9, 1.3, 30), 1, all, 1, 7},
        {"one row", Matrix::fromTransform(10, 20, 1.3, 9, -20), 0.5, all, 7, 1},
        {"two by two", Matrix::fromTransform(30, 10, 15, 15, 45), 1, all, 2, 2},
    };
    // Rows of every length a kernel's groups can leave at the end.
    for (int w = 1; w <= 33; ++w) {
        // A clip width w from 1 to 33 at x 7 gives a painted row of every length in that range
        // under one transform.
        cases.push_back({"a row of " + std::to_string(w), Matrix::fromTransform(0, 0, 3.1, 1.6, 3), 0.8,
                         Rect{7, 3, static_cast<double>(w), 40}, 30, 40});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three texels of padding, so a 30-wide source has rows 33 texels apart.
        Pattern source(c.sourceWidth, c.sourceHeight, 3);
        std::vector<std::uint32_t> expected = backdrop(96, 64);
        // The baseline kernel paints the reference image that every other kernel must match.
        Blit::transformed(PixelView{expected.data(), 96, 64, 96, nullptr}, c.clip, source.view(), c.toTarget, c.alpha,
                          Blit::Kernel::kBaseline);
        for (Blit::Kernel kernel : {Blit::Kernel::kAvx2}) {
            // Kernels that compare above fastestKernel() are skipped as unavailable on this
            // processor.
            if (kernel > Blit::fastestKernel()) continue;
            std::vector<std::uint32_t> painted = backdrop(96, 64);
            Blit::transformed(PixelView{painted.data(), 96, 64, 96, nullptr}, c.clip, source.view(), c.toTarget,
                              c.alpha, kernel);
            // Exact equality over the whole 96 x 64 target, so pixels outside the clip must also
            // be left alike by both kernels.
            EXPECT_EQ(painted, expected) << "kernel " << static_cast<int>(kernel);
        }
    }
}

TEST(Blit, EveryKernelBlendsWholePixelsAlike) {
    if (Blit::fastestKernel() == Blit::Kernel::kBaseline)
        GTEST_SKIP() << "this processor runs the baseline kernel only";
    // Runs that show nothing, hide everything and mix, with and without tiles.
    Pattern source(40, 40, 3);
    for (int y = 0; y < 16; ++y) {
        // Rows 0 to 15 get an opaque run at x 16 to 31, and rows 20 to 35 a clear run at x 0 to
        // 23, among the pattern's mixed texels.
        std::fill_n(source.pixels.begin() + y * source.stride + 16, 16, 0xFF336699u);
        std::fill_n(source.pixels.begin() + (y + 20) * source.stride, 24, 0u);
    }
    std::vector<std::uint8_t> tiles;
    // The tiles are classified from the edited pixels. The tiled view shares those pixels with
    // this map attached.
    Blit::classify(source.view(), tiles);
    PixelView tiled = source.view();
    tiled.tiles = tiles.data();
    struct Case {
        std::string name;
        int dx;
        int dy;
        double alpha;
        Rect clip;
    };
    std::vector<Case> cases = {
        {"opaque", 20, 10, 1, Rect{0, 0, 96, 64}},
        {"faded", 20, 10, 0.4, Rect{0, 0, 96, 64}},
        {"hanging over the target's edges", -7, 40, 0.9, Rect{-20, -20, 200, 200}},
    };
    // Rows of every length a kernel's groups can leave at the end.
    for (int w = 1; w <= 17; ++w) {
        // Odd widths paint at full alpha and even widths at 0.7, so both blending paths meet many
        // of the remainder lengths.
        cases.push_back(
            {"a row of " + std::to_string(w), 10, 5, w % 2 ? 1 : 0.7, Rect{13, 5, static_cast<double>(w), 40}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs on both the untiled and the tiled view of the same pixels.
        for (const PixelView& view : {source.view(), tiled}) {
            std::vector<std::uint32_t> expected = backdrop(96, 64);
            Blit::shifted(PixelView{expected.data(), 96, 64, 96, nullptr}, c.clip, view, c.dx, c.dy, c.alpha,
                          Blit::Kernel::kBaseline);
            for (Blit::Kernel kernel : {Blit::Kernel::kAvx2}) {
                if (kernel > Blit::fastestKernel()) continue;
                std::vector<std::uint32_t> painted = backdrop(96, 64);
                Blit::shifted(PixelView{painted.data(), 96, 64, 96, nullptr}, c.clip, view, c.dx, c.dy, c.alpha,
                              kernel);
                EXPECT_EQ(painted, expected) << "kernel " << static_cast<int>(kernel) << (view.tiles ? ", tiles" : "");
            }
        }
    }
}

// A source too large for the SIMD kernels' 32-bit positions is painted pixel by pixel, with the
// pixels they paint: here a 40000-pixel-wide one, against the same pixels seen as a narrow one.
TEST(Blit, PaintsAVeryWideSourceAsANarrowOne) {
    // Padding is 0, so the stride equals the 40000-pixel width. The narrow view reads the same
    // memory with that stride and a width of 30.
    Pattern wide(40000, 30, 0);
    PixelView narrow = wide.view();
    narrow.width = 30;
    // Zero past the narrow view's width, as outside it.
    for (int y = 0; y < wide.height; ++y) {
        // Zeroing texels 30 onward in each row makes the wide source clear wherever the narrow one
        // has no texels, so both should paint the same pixels.
        std::fill_n(wide.pixels.begin() + y * wide.stride + 30, wide.stride - 30, 0u);
    }
    for (const Matrix& toTarget :
         {Matrix::fromTransform(40, 5, 1.2, 1.2, 20), Matrix::fromTransform(70, 50, -2, 1, 160)}) {
        std::vector<std::uint32_t> expected = backdrop(96, 64);
        std::vector<std::uint32_t> painted = backdrop(96, 64);
        Blit::transformed(PixelView{expected.data(), 96, 64, 96, nullptr}, Rect{0, 0, 96, 64}, narrow, toTarget, 0.9);
        Blit::transformed(PixelView{painted.data(), 96, 64, 96, nullptr}, Rect{0, 0, 96, 64}, wide.view(), toTarget,
                          0.9);
        EXPECT_EQ(painted, expected);
        // Guards against the two images matching only because nothing was painted.
        EXPECT_NE(painted, backdrop(96, 64));
    }
}

TEST(Blit, LeavesTheTargetAsItWasForATransformItCannotFollow) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each transform is one that Blit::transformed is expected to refuse: a zero determinant (2 *
    // 2 - 4 * 1), a NaN translation, and a scale of 1e-8.
    const struct {
        std::string name;
        Matrix toTarget;
    } cases[] = {
        {"singular", Matrix{2, 4, 1, 2, 10, 10}},
        {"not a number", Matrix{1, 0, 0, 1, nan, 10}},
        {"shrunk below a 16-millionth", Matrix{1e-8, 0, 0, 1, 40, 10}},
    };
    Pattern source(30, 40, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> painted = backdrop(96, 64);
        Blit::transformed(PixelView{painted.data(), 96, 64, 96, nullptr}, Rect{0, 0, 96, 64}, source.view(), c.toTarget,
                          1);
        // A fresh backdrop is the untouched target, so any write fails the test.
        EXPECT_EQ(painted, backdrop(96, 64));
    }
}

TEST(Blit, ClassifiesTilesAsEmptyOpaqueOrMixed) {
    // Three tiles across (the last one 8 pixels wide) and two down.
    Image image(40, 32);
    cairo_t* cr = cairo_create(image.surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 16, 0, 16, 16);  // the second tile, exactly
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 1, 0.5);
    cairo_rectangle(cr, 2, 20, 4, 4);  // translucent in the first tile of the second row
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_rectangle(cr, 32, 16, 8, 16);  // the narrow last tile, filled
    cairo_rectangle(cr, 20, 20, 1, 1);   // one opaque pixel among empty ones
    cairo_fill(cr);
    cairo_destroy(cr);
    std::vector<std::uint8_t> tiles;
    // Six tiles, row by row: clear, solid, clear, then mixed (translucent pixels), mixed (one
    // opaque pixel among clear ones), and solid. classify returns false for this image.
    EXPECT_FALSE(Blit::classify(image.view(), tiles));
    EXPECT_EQ(tiles, (std::vector<std::uint8_t>{Blit::kClear, Blit::kSolid, Blit::kClear, Blit::kMixed, Blit::kMixed,
                                                Blit::kSolid}));

    Image solid(20, 20);
    cr = cairo_create(solid.surface);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_paint(cr);
    cairo_destroy(cr);
    // An image that is opaque throughout makes classify return true. At 20 x 20 it needs two tiles
    // each way, and tiles then holds 4 entries rather than 10, so classify replaces the earlier
    // contents instead of appending to them.
    EXPECT_TRUE(Blit::classify(solid.view(), tiles));
    EXPECT_EQ(tiles.size(), 4u);
}

}  // namespace
}  // namespace tirna
