// The shipped scene's cost per frame: one frame of the loop (frame tick with its scripts, due
// timers, the render) on the headless backend, averaged over many frames after a settle, at each
// window size asked for. Beside it, the same frames drawn naively (the whole window from vectors
// every frame, no raster kept) and how many times cheaper the real path is.
//
//   scene_bench [WIDTHxHEIGHT ...] [--frames N] [--settle N] [--seed N] [--no-naive]
//               [--paced] [--assets DIR]
//
// Defaults: 500x707 1920x1080 3840x2160, 1200 frames (20 s of scene time) after 180 (3 s), seed
// 20261212, the assets of this source tree (another folder holding manifest/ and lib/ compares
// versions of the art). Times are this thread's CPU time, which other work on a shared machine
// disturbs less than wall time. The goal printed is the whole frame's (logic, render and the
// push to the window, which frame_bench adds); this program measures the first two.
//
// Run back to back, frames find their data in the processor's caches. The real window sleeps
// between frames, and each frame then starts with caches that other work has refilled; on a
// virtual machine that can cost two or three times as much. --paced waits out the rest of each
// frame period (1/60 s) after every frame, as the window does, and measures that cost instead.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/FrameTiming.h"
#include "bench/support/ShippedScene.h"
#include "platform/render/Renderer.h"

namespace {

using tirna::ShippedScene;
using namespace tirna::bench;

struct Options {
    std::vector<WindowSize> sizes;
    int frames = 1200;
    int settle = 180;
    unsigned seed = ShippedScene::kSeed;
    // Leaves the naive run out, e.g. while profiling the real one.
    bool naive = true;
    // Each frame in its own frame period, as in the window.
    bool paced = false;
    std::string assets = ShippedScene::sourceAssets();
};

// The mean CPU milliseconds of one frame.
double measure(const WindowSize& size, const Options& options, bool naive) {
    ShippedScene scene(size.width, size.height, options.seed, options.assets);
    // Naive: no raster kept, and the whole window drawn every frame.
    if (naive) scene.renderer().setCacheLimit(0);
    FramePacer pacer(scene.framePeriod());
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            if (naive) scene.renderer().invalidateAll();
            scene.frame();
            if (options.paced) pacer.waitForNextPeriod();
        }
    };
    run(options.settle);
    double start = threadCpuMs();
    run(options.frames);
    return (threadCpuMs() - start) / options.frames;
}

bool parseInt(const char* text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 1 || v > 100000) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        int value = 0;
        if (!std::strcmp(arg, "--no-naive")) {
            options.naive = false;
            continue;
        }
        if (!std::strcmp(arg, "--paced")) {
            options.paced = true;
            continue;
        }
        if (!std::strcmp(arg, "--assets") && i + 1 < argc) {
            options.assets = std::string(argv[++i]) + "/";
            continue;
        }
        if ((!std::strcmp(arg, "--frames") || !std::strcmp(arg, "--settle") || !std::strcmp(arg, "--seed")) &&
            i + 1 < argc) {
            if (!parseInt(argv[++i], value)) return false;
            if (!std::strcmp(arg, "--frames")) options.frames = value;
            else if (!std::strcmp(arg, "--settle")) options.settle = value;
            else options.seed = static_cast<unsigned>(value);
            continue;
        }
        WindowSize size{};
        if (!parseWindowSize(arg, size)) return false;
        options.sizes.push_back(size);
    }
    if (options.sizes.empty()) options.sizes = {{500, 707}, {1920, 1080}, {3840, 2160}};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: scene_bench [WIDTHxHEIGHT ...] [--frames N] [--settle N] [--seed N] [--no-naive] [--paced] [--assets DIR]\n");
        return 2;
    }
    std::printf("shipped scene, logic + render, mean CPU ms per frame over %d frames after %d (seed %u)%s\n",
                options.frames, options.settle, options.seed,
                options.paced ? ", each frame in its own 1/60 s as in the window" : ", frames back to back");
    for (const WindowSize& size : options.sizes) {
        double real = measure(size, options, false);
        std::optional<double> goal = wholeFrameGoal(size);
        std::string goalText = goal ? "goal " + std::to_string(*goal).substr(0, 4) + " ms (whole frame)" : "no goal";
        std::printf("%5dx%-5d %8.3f ms   %-26s", size.width, size.height, real, goalText.c_str());
        if (options.naive) {
            double naive = measure(size, options, true);
            std::printf(" naive full redraw %8.3f ms = %.1fx", naive, naive / real);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
