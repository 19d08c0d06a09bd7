// The whole frame the user pays for, of the shipped scene in a real SdlBackend window: one frame
// period of the program's loop, that is the system's events, the timers that fall due, the frame
// tick with the scene's scripts (together: logic), the render and the push of what changed to the
// window (cairo draws straight into SDL's framebuffer of the window; SDL_UpdateWindowSurfaceRects
// shows it). The scene's clock is stepped by the bench, one frame period per frame, so that every
// frame has its tick and nothing waits. SDL's dummy video driver runs it without a display,
// unless SDL_VIDEODRIVER names another (offscreen, say).
//
// Beside it, in the same run, a naive full redraw of the same scene from the same point: every
// frame the whole scene drawn from its vectors (no raster kept, no damage tracking) and the whole
// window pushed; and how many times cheaper the real path is.
//
// On a second line, what the whole frame costs for each pixel it changes: the changed pixels a
// frame (the area of the renderer's damage, summed over the measured frames, over the frames)
// and the whole frame's CPU over them, in ns. Beside it the same figure for a plain fill of the
// same rectangles, in the same window right after: the damage of every measured frame is kept
// (in memory reserved up front), then replayed frame by frame, each render's rectangles written
// with plain stores, a row at a time, into the window's framebuffer and pushed with
// SDL_UpdateWindowSurfaceRects as the window pushes them, timed and paced as the whole frame is.
// It is the least a frame could cost for those pixels; the ratio says how far the program is
// from it. The fill does not use SDL_FillRect, whose non-temporal stores are slow on small
// rectangles.
//
//   frame_bench [--frames N] [--paced] [WIDTHxHEIGHT ...]
//
// Sizes default to 500x707, 1920x1080 and 3840x2160. Times are this thread's CPU time: the mean
// of N frames (1200 by default, 20 s of the scene) after 180 (3 s) in which the scene starts and
// its rasters get made, and the 99th percentile of the same frames. The naive redraw is measured
// over a tenth as many frames, at least 120. --paced waits out the rest of each frame period
// after every frame, as the window does (FrameTiming.h says why that costs more); the plain
// fill's frames too.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/FrameTiming.h"
#include "bench/support/PlainFill.h"
#include "bench/support/ShippedScene.h"
#include "platform/display/Rect.h"
#include "platform/render/DamageRegion.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Value.h"

namespace {

using tirna::DamageRegion;
using tirna::Rect;
using tirna::ShippedScene;
using namespace tirna::bench;

constexpr int kSettleFrames = 180;
constexpr int kLeastNaiveFrames = 120;
// Renders a frame is reserved room for in the damage log: the one after the frame tick, and
// those after timers that fall due between ticks.
constexpr std::size_t kLoggedRendersPerFrame = 4;

// The damage of the measured frames, for the plain fill to replay: the rectangles of every
// render one after another, as the window pushed them, and where each render's and each frame's
// end. Its memory is reserved before the first frame, so that logging allocates nothing.
struct DamageLog {
    std::vector<SDL_Rect> rects;
    // Past each render's last rectangle.
    std::vector<std::size_t> renderEnds;
    // Past each frame's last render.
    std::vector<std::size_t> frameEnds;
    std::int64_t pixels = 0;

    explicit DamageLog(int frames) {
        std::size_t renders = static_cast<std::size_t>(frames) * kLoggedRendersPerFrame;
        rects.reserve(renders * DamageRegion::kMaxRects);
        renderEnds.reserve(renders);
        frameEnds.reserve(static_cast<std::size_t>(frames));
    }

    // One render's damage, in whole pixels, as the window converts it for the push.
    void addRender(const std::vector<Rect>& damage) {
        for (const Rect& r : damage) {
            SDL_Rect area{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                          static_cast<int>(r.height)};
            rects.push_back(area);
            pixels += std::int64_t{area.w} * area.h;
        }
        renderEnds.push_back(rects.size());
    }
    void endFrame() { frameEnds.push_back(renderEnds.size()); }
};

struct Figures {
    double mean = 0;     // ms, whole frame
    double logic = 0;    // ms, the whole frame less the render and push
    double p99 = 0;      // ms
    std::string driver;  // SDL's video driver
    // Not for the naive redraw:
    double changedPixels = 0;  // mean a frame
    double plainFill = 0;      // ms, mean frame of the plain fill of the same damage
};

// Every pixel of `area` set to `colour` with plain stores (bench/support/PlainFill.h): what any
// drawing of those pixels must at least do.
void fillRect(SDL_Surface& surface, const SDL_Rect& area, Uint32 colour) {
    auto* origin = static_cast<unsigned char*>(surface.pixels) + std::ptrdiff_t{area.y} * surface.pitch +
                   std::ptrdiff_t{area.x} * 4;
    fillPlain(origin, surface.pitch, area.w, area.h, colour);
}

// The logged frames again in the scene's window, each render's rectangles filled plainly and
// pushed as the window pushed them; the mean CPU ms of a frame. The colour alternates, so that
// every frame shows a change.
double replayPlainFill(ShippedScene& scene, const DamageLog& log, bool paced) {
    SDL_Window* window = scene.sdlWindow();
    FramePacer pacer(scene.framePeriod());
    double total = 0;
    std::size_t render = 0;
    std::size_t rect = 0;
    for (std::size_t frame = 0; frame < log.frameEnds.size(); ++frame) {
        double start = threadCpuMs();
        Uint32 colour = frame % 2 ? 0xff303030 : 0xffd0d0d0;
        for (; render < log.frameEnds[frame]; ++render) {
            // Asked for at every render, as the window does.
            SDL_Surface* surface = SDL_GetWindowSurface(window);
            if (!surface || surface->format->BytesPerPixel != 4) tirna::fail("No 32-bit framebuffer to fill plainly");
            std::size_t first = rect;
            for (; rect < log.renderEnds[render]; ++rect) fillRect(*surface, log.rects[rect], colour);
            SDL_UpdateWindowSurfaceRects(window, &log.rects[first], static_cast<int>(rect - first));
        }
        total += threadCpuMs() - start;
        if (paced) pacer.waitForNextPeriod();
    }
    return total / static_cast<double>(log.frameEnds.size());
}

// One window playing the scene; naive: drawn whole from vectors every frame. The real path
// keeps its damage and then replays it as a plain fill.
Figures measure(const WindowSize& size, int frames, bool paced, bool naive) {
    ShippedScene scene(size.width, size.height, ShippedScene::kSeed, ShippedScene::sourceAssets(),
                       ShippedScene::Shown::InSdlWindow);
    if (naive) scene.renderer().setCacheLimit(0);
    FramePacer pacer(scene.framePeriod());
    std::vector<double> whole;
    whole.reserve(static_cast<std::size_t>(frames));
    DamageLog log(naive ? 0 : frames);
    // The settle is not redrawn whole: with no raster kept there is nothing for it to warm.
    for (int i = 0; i < kSettleFrames; ++i) {
        scene.frame();
        if (paced) pacer.waitForNextPeriod();
    }
    if (!naive) scene.onDamage([&log](const std::vector<Rect>& damage) { log.addRender(damage); });
    double renderStart = scene.renderCpuMs();
    for (int i = 0; i < frames; ++i) {
        double start = threadCpuMs();
        if (naive) scene.renderer().invalidateAll();
        scene.frame();
        whole.push_back(threadCpuMs() - start);
        if (!naive) log.endFrame();
        if (paced) pacer.waitForNextPeriod();
    }
    scene.onDamage(nullptr);
    Figures f;
    f.driver = SDL_GetCurrentVideoDriver();
    for (double w : whole) f.mean += w;
    f.mean /= frames;
    f.logic = f.mean - (scene.renderCpuMs() - renderStart) / frames;
    std::sort(whole.begin(), whole.end());
    f.p99 = whole[static_cast<std::size_t>(frames - 1) * 99 / 100];
    if (!naive) {
        f.changedPixels = static_cast<double>(log.pixels) / frames;
        f.plainFill = replayPlainFill(scene, log, paced);
    }
    return f;
}

void printHeader(const std::string& driver, int frames, int naiveFrames, bool paced) {
    std::printf(
        "whole frame of the shipped scene = logic (events, timers, frame tick and scripts) + render\n"
        "+ push to the window (SDL video driver \"%s\"); CPU time of this thread\n",
        driver.c_str());
    std::printf("mean of %d frames after %d, %s; naive full redraw: mean of %d frames\n\n", frames, kSettleFrames,
                paced ? "each in its own frame period as in the window" : "back to back", naiveFrames);
    std::printf("%-11s %12s %9s %5s %11s %12s %9s %14s %7s\n", "size", "whole frame", "goal", "met", "of it logic",
                "render+push", "p99", "naive redraw", "ratio");
    std::printf("%-11s %12s %15s %11s %12s %9s\n", "", "changed px", "whole frame/px", "plain fill", "plain fill/px",
                "ratio");
}

int usage() {
    std::fprintf(stderr, "usage: frame_bench [--frames N] [--paced] [WIDTHxHEIGHT ...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1200;
    bool paced = false;
    std::vector<WindowSize> sizes;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
            if (frames < 1) return usage();
        } else if (!std::strcmp(argv[i], "--paced")) {
            paced = true;
        } else if (WindowSize size{}; parseWindowSize(argv[i], size)) {
            sizes.push_back(size);
        } else {
            return usage();
        }
    }
    if (sizes.empty()) sizes = {{500, 707}, {1920, 1080}, {3840, 2160}};
    int naiveFrames = std::max(kLeastNaiveFrames, frames / 10);

    try {
        bool first = true;
        for (const WindowSize& size : sizes) {
            Figures ours = measure(size, frames, paced, false);
            Figures naive = measure(size, naiveFrames, paced, true);
            // SDL names its driver only while it runs: after the first window, then.
            if (first) printHeader(ours.driver, frames, naiveFrames, paced);
            first = false;
            std::optional<double> goal = wholeFrameGoal(size);
            char goalText[32] = "none";
            if (goal) std::snprintf(goalText, sizeof goalText, "%.1f ms", *goal);
            const char* met = !goal ? "-" : ours.mean <= *goal ? "yes" : "NO";
            std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
            std::printf("%-11s %9.3f ms %9s %5s %8.3f ms %9.3f ms %6.3f ms %11.3f ms %6.1fx\n", name.c_str(), ours.mean,
                        goalText, met, ours.logic, ours.mean - ours.logic, ours.p99, naive.mean,
                        naive.mean / ours.mean);
            // Per changed pixel: ms a frame over pixels a frame, in ns.
            double wholeNs = ours.changedPixels > 0 ? ours.mean * 1e6 / ours.changedPixels : 0;
            double fillNs = ours.changedPixels > 0 ? ours.plainFill * 1e6 / ours.changedPixels : 0;
            std::printf("%-11s %9.0f px %12.2f ns %8.3f ms %9.2f ns %8.1fx\n", "", ours.changedPixels, wholeNs,
                        ours.plainFill, fillNs, fillNs > 0 ? wholeNs / fillNs : 0);
            std::fflush(stdout);
        }
    } catch (const tirna::Failure& failure) {
        std::fprintf(stderr, "frame_bench: %s\n", failure.value().textForm().str().c_str());
        return 1;
    }
    return 0;
}
