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

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/ShippedScene.h"
#include "platform/render/Renderer.h"

namespace {

using tirna::ShippedScene;

struct Size {
    int width;
    int height;
};

struct Options {
    std::vector<Size> sizes;
    int frames = 1200;
    int settle = 180;
    unsigned seed = 20261212;
    // Leaves the naive run out, e.g. while profiling the real one.
    bool naive = true;
    // Each frame in its own frame period, as in the window.
    bool paced = false;
    std::string assets = ShippedScene::sourceAssets();
};

// Milliseconds, or 0 where no goal is set.
double goalFor(const Size& size) {
    if (size.width == 500 && size.height == 707) return 0.4;
    if (size.width == 1920 && size.height == 1080) return 0.8;
    return 0;
}

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Sleeps until `next` moved on by one frame period, or not at all when that has passed.
void waitForNextPeriod(timespec& next) {
    constexpr long kPeriodNs = 1000000000L / 60;
    next.tv_nsec += kPeriodNs;
    if (next.tv_nsec >= 1000000000L) {
        next.tv_nsec -= 1000000000L;
        ++next.tv_sec;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (now.tv_sec > next.tv_sec || (now.tv_sec == next.tv_sec && now.tv_nsec >= next.tv_nsec)) {
        next = now;
        return;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
}

// The mean CPU milliseconds of one frame.
double measure(const Size& size, const Options& options, bool naive) {
    ShippedScene scene(size.width, size.height, options.seed, options.assets);
    // Naive: no raster kept, and the whole window drawn every frame.
    if (naive) scene.renderer().setCacheLimit(0);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            if (naive) scene.renderer().invalidateAll();
            scene.frame();
            if (options.paced) waitForNextPeriod(next);
        }
    };
    run(options.settle);
    double start = threadMs();
    run(options.frames);
    return (threadMs() - start) / options.frames;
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
        int w = 0;
        int h = 0;
        char tail = 0;
        if (std::sscanf(arg, "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 16384 || h > 16384) return false;
        options.sizes.push_back(Size{w, h});
    }
    if (options.sizes.empty()) options.sizes = {{500, 707}, {1920, 1080}, {3840, 2160}};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: scene_bench [WIDTHxHEIGHT ...] [--frames N] [--settle N] [--seed N] [--no-naive] [--paced] [--assets DIR]\n");
        return 2;
    }
    std::printf("shipped scene, logic + render, mean CPU ms per frame over %d frames after %d (seed %u)%s\n",
                options.frames, options.settle, options.seed,
                options.paced ? ", each frame in its own 1/60 s as in the window" : ", frames back to back");
    for (const Size& size : options.sizes) {
        double real = measure(size, options, false);
        double goal = goalFor(size);
        std::string goalText = goal > 0 ? "goal " + std::to_string(goal).substr(0, 4) + " ms (whole frame)" : "no goal";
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
