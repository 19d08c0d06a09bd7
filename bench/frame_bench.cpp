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
//   frame_bench [--frames N] [--paced] [WIDTHxHEIGHT ...]
//
// Sizes default to 500x707, 1920x1080 and 3840x2160. Times are this thread's CPU time: the mean
// of N frames (1200 by default, 20 s of the scene) after 180 (3 s) in which the scene starts and
// its rasters get made, and the 99th percentile of the same frames. The naive redraw is measured
// over a tenth as many frames, at least 120. --paced waits out the rest of each frame period
// after every frame, as the window does (FrameTiming.h says why that costs more).

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/FrameTiming.h"
#include "bench/support/ShippedScene.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Value.h"

namespace {

using tirna::ShippedScene;
using namespace tirna::bench;

constexpr int kSettleFrames = 180;
constexpr int kLeastNaiveFrames = 120;

struct Figures {
    double mean = 0;     // ms, whole frame
    double logic = 0;    // ms, the whole frame less the render and push
    double p99 = 0;      // ms
    std::string driver;  // SDL's video driver
};

// One window playing the scene; naive: drawn whole from vectors every frame.
Figures measure(const WindowSize& size, int frames, bool paced, bool naive) {
    ShippedScene scene(size.width, size.height, ShippedScene::kSeed, ShippedScene::sourceAssets(),
                       ShippedScene::Shown::InSdlWindow);
    if (naive) scene.renderer().setCacheLimit(0);
    FramePacer pacer(scene.framePeriod());
    std::vector<double> whole;
    whole.reserve(static_cast<std::size_t>(frames));
    // The settle is not redrawn whole: with no raster kept there is nothing for it to warm.
    for (int i = 0; i < kSettleFrames; ++i) {
        scene.frame();
        if (paced) pacer.waitForNextPeriod();
    }
    double renderStart = scene.renderCpuMs();
    for (int i = 0; i < frames; ++i) {
        double start = threadCpuMs();
        if (naive) scene.renderer().invalidateAll();
        scene.frame();
        whole.push_back(threadCpuMs() - start);
        if (paced) pacer.waitForNextPeriod();
    }
    Figures f;
    f.driver = SDL_GetCurrentVideoDriver();
    for (double w : whole) f.mean += w;
    f.mean /= frames;
    f.logic = f.mean - (scene.renderCpuMs() - renderStart) / frames;
    std::sort(whole.begin(), whole.end());
    f.p99 = whole[static_cast<std::size_t>(frames - 1) * 99 / 100];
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
            std::fflush(stdout);
        }
    } catch (const tirna::Failure& failure) {
        std::fprintf(stderr, "frame_bench: %s\n", failure.value().textForm().str().c_str());
        return 1;
    }
    return 0;
}
