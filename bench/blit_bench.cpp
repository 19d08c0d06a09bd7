// The renderer's raster paints, ours (Blit) against pixman's, on the shipped scene's own paints.
//
// The scene plays headless at each size; after it settles, every paint the renderer makes over
// the recorded frames is noted (target clip, source raster, offset or transform, opacity) with a
// copy of its source pixels, through the linker's --wrap of Blit::shifted and Blit::transformed.
// The notes are then painted again, frame by frame, into a window-sized buffer: once through
// Blit and once through pixman_image_composite32 (OVER; bilinear filter and no repeat for a
// transformed paint; a solid mask for an opacity below 1), in turn for several rounds. It prints
// the CPU time per painted pixel (the clip inside the source's place) of each, for the whole-pixel
// and the transformed paints apart, the median of the rounds, and how far the two pictures are
// apart.
//
//   blit_bench [--frames N] [--rounds N] [WIDTHxHEIGHT ...]
//
// Defaults: 120 recorded frames after 180, 5 rounds, sizes 500x707 1920x1080 3840x2160.

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/FrameTiming.h"
#include "bench/support/ShippedScene.h"
#include "platform/render/Blit.h"

namespace {

using namespace tirna;
using namespace tirna::bench;

// A source raster as recorded: its pixels, tiles and pixman's view of them.
struct Source {
    // A packed copy of the recorded pixels, stride equal to width, so the pixman image and view()
    // can use it after the renderer's own buffer has changed or gone.
    std::vector<std::uint32_t> pixels;
    // Filled by Blit::classify only when the recorded view carried tiles; left empty otherwise, so
    // view() then passes a null tile pointer.
    std::vector<std::uint8_t> tiles;
    int width = 0;
    int height = 0;
    // Wraps pixels without copying them, so pixels must not be resized once it is made.
    pixman_image_t* image = nullptr;

    // PixelView holds a non-const pointer, hence the const_cast; stride is width because the copy
    // is packed.
    PixelView view() const {
        return PixelView{const_cast<std::uint32_t*>(pixels.data()), width, height, width,
                         tiles.empty() ? nullptr : tiles.data()};
    }
};

// One recorded call to either Blit function, with enough to replay it on another target; source
// points into recording.sources and stays valid while that map lives.
struct Paint {
    bool transformed = false;
    Rect clip;
    const Source* source = nullptr;
    // dx and dy matter only for a whole-pixel paint, toTarget only for a transformed one.
    int dx = 0;
    int dy = 0;
    Matrix toTarget;
    double alpha = 1;
    // The target pixels it may change: the clip inside the source's place.
    std::int64_t pixels = 0;
};

// Shared by the two wraps and by measure(); on decides whether a wrapped call is noted, and width
// and height bound each paint's counted area to the window.
struct Recording {
    bool on = false;
    int width = 0;
    int height = 0;
    // Keyed by content hash and packed size, so a raster painted many times with the same pixels
    // is stored once.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::unique_ptr<Source>> sources;
    std::vector<Paint> paints;
    std::vector<std::size_t> frameEnds;
};

// A global, because the wrapped extern "C" functions take only Blit's own arguments and have no
// other way to reach it.
Recording recording;

// An FNV-1a style hash over the visible pixels, row by row through the stride, so padding past
// width never changes it.
std::uint64_t hashOf(const PixelView& view) {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < view.height; ++y) {
        const std::uint32_t* row = view.pixels + static_cast<std::ptrdiff_t>(y) * view.stride;
        for (int x = 0; x < view.width; ++x) h = (h ^ row[x]) * 1099511628211ull;
    }
    return h;
}

// Returns the stored copy for a raster already seen with the same hash and size, else makes,
// copies and wraps a new one.
const Source* noteSource(const PixelView& view) {
    // Width goes in the high 32 bits, height in the low; 500x707 packs to 500<<32 | 707.
    const std::uint64_t size = static_cast<std::uint64_t>(view.width) << 32 | static_cast<std::uint32_t>(view.height);
    auto& slot = recording.sources[{hashOf(view), size}];
    if (!slot) {
        slot = std::make_unique<Source>();
        slot->width = view.width;
        slot->height = view.height;
        // Copied a row at a time because the source stride may exceed its width.
        slot->pixels.resize(static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height));
        for (int y = 0; y < view.height; ++y) {
            std::copy_n(view.pixels + static_cast<std::ptrdiff_t>(y) * view.stride, view.width,
                        slot->pixels.data() + static_cast<std::ptrdiff_t>(y) * view.width);
        }
        // The tiles are worked out again from the copied pixels rather than taken from the source
        // view.
        if (view.tiles) Blit::classify(slot->view(), slot->tiles);
        // pixman wants the stride in bytes: four per a8r8g8b8 pixel.
        slot->image =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, view.width, view.height, slot->pixels.data(), view.width * 4);
    }
    return slot.get();
}

Rect windowRect() { return Rect{0, 0, static_cast<double>(recording.width), static_cast<double>(recording.height)}; }

// Rounds the rectangle outward to whole pixels; x 0.5, width 2 spans floor 0 to ceil 2.5 = 3, so 3
// columns.
std::int64_t areaOf(const Rect& r) {
    if (r.empty()) return 0;
    return static_cast<std::int64_t>(std::ceil(r.right()) - std::floor(r.x)) *
           static_cast<std::int64_t>(std::ceil(r.bottom()) - std::floor(r.y));
}

}  // namespace

// The renderer's calls come here first (see bench/CMakeLists.txt).
extern "C" {
// Resolved by the linker's --wrap to Blit's own functions, so calling these skips the recording
// wraps.
void __real__ZN5tirna4Blit7shiftedERKNS_9PixelViewERKNS_4RectES3_iid(const PixelView&, const Rect&, const PixelView&,
                                                                     int, int, double);
void __real__ZN5tirna4Blit11transformedERKNS_9PixelViewERKNS_4RectES3_RKNS_6MatrixEd(const PixelView&, const Rect&,
                                                                                     const PixelView&, const Matrix&,
                                                                                     double);

// Notes the paint only while recording is on, then always forwards, so the scene still renders
// normally.
void __wrap__ZN5tirna4Blit7shiftedERKNS_9PixelViewERKNS_4RectES3_iid(const PixelView& target, const Rect& clip,
                                                                     const PixelView& source, int dx, int dy,
                                                                     double alpha) {
    if (recording.on) {
        Paint p;
        p.clip = clip;
        p.source = noteSource(source);
        p.dx = dx;
        p.dy = dy;
        p.alpha = alpha;
        // Where the source lands on the target: its size moved by the whole-pixel offset.
        Rect place{static_cast<double>(dx), static_cast<double>(dy), static_cast<double>(source.width),
                   static_cast<double>(source.height)};
        p.pixels = areaOf(clip.intersected(place).intersected(windowRect()));
        recording.paints.push_back(p);
    }
    __real__ZN5tirna4Blit7shiftedERKNS_9PixelViewERKNS_4RectES3_iid(target, clip, source, dx, dy, alpha);
}

// The same as the whole-pixel wrap, but the source's place is its bounds carried through toTarget.
void __wrap__ZN5tirna4Blit11transformedERKNS_9PixelViewERKNS_4RectES3_RKNS_6MatrixEd(
    const PixelView& target, const Rect& clip, const PixelView& source, const Matrix& toTarget, double alpha) {
    if (recording.on) {
        Paint p;
        p.transformed = true;
        p.clip = clip;
        p.source = noteSource(source);
        p.toTarget = toTarget;
        p.alpha = alpha;
        Rect place =
            toTarget.transformRect(Rect{0, 0, static_cast<double>(source.width), static_cast<double>(source.height)});
        p.pixels = areaOf(clip.intersected(place).intersected(windowRect()));
        recording.paints.push_back(p);
    }
    __real__ZN5tirna4Blit11transformedERKNS_9PixelViewERKNS_4RectES3_RKNS_6MatrixEd(target, clip, source, toTarget,
                                                                                    alpha);
}
}

namespace {

// One window-sized buffer seen two ways: a Blit view and a pixman image over the same pixels.
struct Target {
    std::vector<std::uint32_t> pixels;
    pixman_image_t* image = nullptr;
    PixelView view;

    // pixels is declared first, so it is built before view and image take its address.
    Target(int width, int height) : pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        view = PixelView{pixels.data(), width, height, width, nullptr};
        image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
    }
    // Only the pixman image is released here; the pixel vector is freed after the destructor body
    // runs.
    ~Target() { pixman_image_unref(image); }
    // Every replay starts from the same opaque fill, so the two targets end equal when the paints
    // agree.
    void clear() { std::fill(pixels.begin(), pixels.end(), 0xFF203040u); }
};

// The clip as whole pixels, inside the window.
void wholePixels(const Rect& clip, int& x, int& y, int& w, int& h) {
    // Rounded outward like areaOf; clip x 10.2, width 3.5 gives x 10 and w ceil(13.7) - 10 = 4; an
    // empty intersection gives w and h of 0.
    Rect r = clip.intersected(windowRect());
    x = static_cast<int>(std::floor(r.x));
    y = static_cast<int>(std::floor(r.y));
    w = r.empty() ? 0 : static_cast<int>(std::ceil(r.right())) - x;
    h = r.empty() ? 0 : static_cast<int>(std::ceil(r.bottom())) - y;
}

// Solid masks cached by 8-bit level; full opacity returns null, which composites with no mask;
// alpha 0.5 rounds to 128, a mask alpha of 128 * 257 = 32896.
pixman_image_t* maskFor(double alpha) {
    static std::vector<pixman_image_t*> masks(256, nullptr);
    const auto level = static_cast<std::size_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    if (level == 255) return nullptr;
    if (!masks[level]) {
        pixman_color_t c{0, 0, 0, static_cast<std::uint16_t>(level * 257)};
        masks[level] = pixman_image_create_solid_fill(&c);
    }
    return masks[level];
}

void paintWithPixman(Target& target, const Paint& p) {
    int x, y, w, h;
    wholePixels(p.clip, x, y, w, h);
    if (w <= 0 || h <= 0) return;
    // A paint with no opacity changes nothing, so no pixman call is made.
    if (p.alpha <= 0) return;
    pixman_image_t* src = p.source->image;
    pixman_image_t* mask = maskFor(p.alpha);
    if (!p.transformed) {
        // Each source image is shared by all its paints, so a transform or filter left by an
        // earlier transformed paint must be cleared here.
        pixman_image_set_transform(src, nullptr);
        pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
        // Target pixel (x, y) takes source pixel (x - dx, y - dy).
        pixman_image_composite32(PIXMAN_OP_OVER, src, mask, target.image, x - p.dx, y - p.dy, 0, 0, x, y, w, h);
        return;
    }
    // pixman maps target coordinates to source ones, so it needs toTarget's inverse; a matrix
    // without one paints nothing.
    auto inverse = p.toTarget.invert();
    if (!inverse) return;
    const Matrix& m = *inverse;
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    // Row 0 holds a, c, tx and row 1 holds b, d, ty, the affine map x' = a x + c y + tx, y' = b x
    // + d y + ty.
    t.matrix[0][0] = pixman_double_to_fixed(m.a);
    t.matrix[0][1] = pixman_double_to_fixed(m.c);
    t.matrix[0][2] = pixman_double_to_fixed(m.tx);
    t.matrix[1][0] = pixman_double_to_fixed(m.b);
    t.matrix[1][1] = pixman_double_to_fixed(m.d);
    t.matrix[1][2] = pixman_double_to_fixed(m.ty);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
    // The transform carries the offset, so source and target origins are the same point.
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, target.image, x, y, 0, 0, x, y, w, h);
}

// Calls Blit's functions directly, so a replay is never noted again.
void paintWithBlit(Target& target, const Paint& p) {
    if (p.transformed) {
        __real__ZN5tirna4Blit11transformedERKNS_9PixelViewERKNS_4RectES3_RKNS_6MatrixEd(
            target.view, p.clip, p.source->view(), p.toTarget, p.alpha);
    } else {
        __real__ZN5tirna4Blit7shiftedERKNS_9PixelViewERKNS_4RectES3_iid(target.view, p.clip, p.source->view(), p.dx,
                                                                        p.dy, p.alpha);
    }
}

struct Times {
    double shifted = 0;      // ms
    double transformed = 0;  // ms
};

// Every recorded paint once, the two kinds timed apart.
template <class PaintFn>
Times replay(Target& target, PaintFn paint) {
    // Only the last round's pictures are compared, after every round has started from the same
    // clear.
    target.clear();
    Times t;
    for (const Paint& p : recording.paints) {
        // Each paint is timed on its own, so the two kinds add up apart.
        const double start = threadCpuMs();
        paint(target, p);
        (p.transformed ? t.transformed : t.shifted) += threadCpuMs() - start;
    }
    return t;
}

// Takes a copy to sort; main keeps rounds at 1 or more, so it is never empty. {3, 1, 2, 4} gives
// (2 + 3) / 2 = 2.5.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void measure(const WindowSize& size, int frames, int rounds) {
    // Drops the previous size's paints and sources before recording again.
    recording = Recording{};
    recording.width = size.width;
    recording.height = size.height;
    {
        // The scene lives only in this block, so it is gone before the replay timing starts.
        ShippedScene scene(size.width, size.height, ShippedScene::kSeed, ShippedScene::sourceAssets());
        // The settling frames run with recording off, so none of their paints are noted.
        scene.frames(180);
        recording.on = true;
        for (int i = 0; i < frames; ++i) scene.frame();
        recording.on = false;
    }
    std::int64_t shiftedPx = 0, transformedPx = 0, shiftedN = 0, transformedN = 0;
    for (const Paint& p : recording.paints) {
        (p.transformed ? transformedPx : shiftedPx) += p.pixels;
        ++(p.transformed ? transformedN : shiftedN);
    }
    Target ours(size.width, size.height);
    Target theirs(size.width, size.height);
    std::vector<double> ourS, ourT, theirS, theirT;
    for (int r = 0; r < rounds; ++r) {
        // Within a round Blit runs first, then pixman.
        Times a = replay(ours, paintWithBlit);
        Times b = replay(theirs, paintWithPixman);
        ourS.push_back(a.shifted);
        ourT.push_back(a.transformed);
        theirS.push_back(b.shifted);
        theirT.push_back(b.transformed);
    }
    int worst = 0;
    std::int64_t differing = 0;
    for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
        int d = 0;
        // Compares all four bytes, alpha included, keeping the largest difference for the pixel.
        for (int s = 0; s < 32; s += 8) {
            d = std::max(d, std::abs(static_cast<int>((ours.pixels[i] >> s) & 0xFF) -
                                     static_cast<int>((theirs.pixels[i] >> s) & 0xFF)));
        }
        worst = std::max(worst, d);
        // Counts pixels whose largest channel difference exceeds 2.
        differing += d > 2;
    }
    // ms * 1e6 / pixels gives ns per pixel; 2 ms over 1,000,000 pixels is 2 ns; with no pixels it
    // reports 0.
    auto ns = [](double ms, std::int64_t px) { return px ? ms * 1e6 / static_cast<double>(px) : 0.0; };
    std::printf("%dx%d: %d frames, %zu sources\n", size.width, size.height, frames, recording.sources.size());
    std::printf(
        "  whole-pixel  %7.1f paints %9.0f px a frame   Blit %6.2f ns/px   pixman %6.2f ns/px   pixman/Blit %5.2f\n",
        static_cast<double>(shiftedN) / frames, static_cast<double>(shiftedPx) / frames, ns(median(ourS), shiftedPx),
        ns(median(theirS), shiftedPx), median(theirS) / median(ourS));
    std::printf(
        "  transformed  %7.1f paints %9.0f px a frame   Blit %6.2f ns/px   pixman %6.2f ns/px   pixman/Blit %5.2f\n",
        static_cast<double>(transformedN) / frames, static_cast<double>(transformedPx) / frames,
        ns(median(ourT), transformedPx), ns(median(theirT), transformedPx), median(theirT) / median(ourT));
    std::printf("  pictures: largest channel difference %d, %lld pixels differ by more than 2\n", worst,
                static_cast<long long>(differing));
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 120;
    int rounds = 5;
    std::vector<WindowSize> sizes;
    for (int i = 1; i < argc; ++i) {
        WindowSize size{};
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            // atoi gives 0 for text that is not a number, which the max raises to 1.
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (parseWindowSize(argv[i], size)) {
            sizes.push_back(size);
        } else {
            // Exits with 2 on any argument that is neither a flag with its value nor a size.
            std::fprintf(stderr, "usage: blit_bench [--frames N] [--rounds N] [WIDTHxHEIGHT ...]\n");
            return 2;
        }
    }
    // Used only when no size was given.
    if (sizes.empty()) sizes = {{500, 707}, {1920, 1080}, {3840, 2160}};
    for (const WindowSize& size : sizes) measure(size, frames, rounds);
    return 0;
}
