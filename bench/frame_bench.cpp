// The whole frame the user pays for, in a real SdlBackend window: the scene's frame tick, the
// render and the push of what changed to the window (cairo draws straight into SDL's framebuffer
// of the window; SDL_UpdateWindowSurfaceRects shows it). SDL's dummy video driver runs it
// without a display, unless SDL_VIDEODRIVER names another (offscreen, say).
//
// Beside it, in the same run, a naive full redraw of the same scene: every frame the whole
// scene drawn from its vectors (no raster caches, no damage tracking) and the whole window
// pushed; and the ratio of the two.
//
//   frame_bench [--frames N] [WIDTHxHEIGHT ...]
//
// Sizes default to 500x707, 1920x1080 and 3840x2160; N (frames measured, 1200 by default) is
// the mean's sample, taken after 130 frames of warm-up in which every raster gets made. The
// naive redraw is measured over a tenth as many frames (at least two loops of the scene).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "bench/support/BenchScene.h"
#include "platform/app/Window.h"
#include "platform/backend/SdlBackend.h"
#include "platform/backend/SdlWindow.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/KeyValueObject.h"

namespace {

using namespace tirna;
using Clock = std::chrono::steady_clock;

constexpr int kWarmUpFrames = 130;
constexpr int kSceneLoop = 62;

struct Size {
    int width;
    int height;
};

// Goals of the whole frame, in milliseconds; sizes not listed have none.
std::optional<double> goalFor(const Size& size) {
    if (size.width == 500 && size.height == 707) return 0.4;
    if (size.width == 1920 && size.height == 1080) return 0.8;
    return std::nullopt;
}

struct Figures {
    double mean = 0;    // ms, whole frame
    double tick = 0;    // ms, the frame tick's share
    double p99 = 0;     // ms
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One window playing the scene; naive: drawn whole from vectors every frame.
class Player {
public:
    Player(SdlBackend& backend, const Size& size, bool naive) : naive_(naive) {
        auto record = KeyValueObject::make();
        record->set("width", size.width);
        record->set("height", size.height);
        record->set("title", "frame_bench");
        record->set("background", 0);
        window_ = std::make_shared<Window>(nullptr, record, backend);
        bench::addBenchScene(*window_->rootObject(), size.width, size.height);
        renderer_ = &static_cast<SdlWindow*>(window_->native())->renderer();
        if (naive_) renderer_->setCacheLimit(0);
    }

    Figures measure(int warmUp, int frames) {
        for (int i = 0; i < warmUp; ++i) frame(nullptr);
        std::vector<double> whole;
        whole.reserve(static_cast<std::size_t>(frames));
        Clock::duration ticks{};
        for (int i = 0; i < frames; ++i) {
            Clock::time_point start = Clock::now();
            Clock::duration tick{};
            frame(&tick);
            whole.push_back(ms(Clock::now() - start));
            ticks += tick;
        }
        Figures f;
        for (double w : whole) f.mean += w;
        f.mean /= frames;
        f.tick = ms(ticks) / frames;
        std::sort(whole.begin(), whole.end());
        f.p99 = whole[static_cast<std::size_t>(frames - 1) * 99 / 100];
        return f;
    }

private:
    void frame(Clock::duration* tick) {
        Clock::time_point start = Clock::now();
        window_->stage()->advanceFrame();
        if (tick) *tick = Clock::now() - start;
        if (naive_) renderer_->invalidateAll();
        window_->render();
    }

    bool naive_;
    std::shared_ptr<Window> window_;
    Renderer* renderer_ = nullptr;
};

bool parseSize(const std::string& text, Size& size) {
    int w = 0, h = 0;
    char x = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    size = Size{w, h};
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: frame_bench [--frames N] [WIDTHxHEIGHT ...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1200;
    std::vector<Size> sizes;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
            if (frames < 1) return usage();
        } else if (Size size{}; parseSize(arg, size)) {
            sizes.push_back(size);
        } else {
            return usage();
        }
    }
    if (sizes.empty()) sizes = {{500, 707}, {1920, 1080}, {3840, 2160}};
    int naiveFrames = std::max(2 * kSceneLoop, frames / 10);

    // A driver without a screen unless one was chosen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    try {
        SdlBackend backend;
        std::printf("whole frame = frame tick + render + push to the window (SDL video driver \"%s\")\n",
                    SDL_GetCurrentVideoDriver());
        std::printf("mean of %d frames after %d of warm-up; naive full redraw: mean of %d frames\n\n", frames,
                    kWarmUpFrames, naiveFrames);
        std::printf("%-11s %12s %9s %5s %10s %12s %9s %14s %7s\n", "size", "whole frame", "goal", "met",
                    "of it tick", "render+push", "p99", "naive redraw", "ratio");
        for (const Size& size : sizes) {
            Figures ours = Player(backend, size, false).measure(kWarmUpFrames, frames);
            Figures naive = Player(backend, size, true).measure(10, naiveFrames);
            std::optional<double> goal = goalFor(size);
            char goalText[32] = "none";
            if (goal) std::snprintf(goalText, sizeof goalText, "%.1f ms", *goal);
            const char* met = !goal ? "-" : ours.mean <= *goal ? "yes" : "NO";
            std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
            std::printf("%-11s %9.3f ms %9s %5s %7.3f ms %9.3f ms %6.3f ms %11.3f ms %6.1fx\n", name.c_str(),
                        ours.mean, goalText, met, ours.tick, ours.mean - ours.tick, ours.p99, naive.mean,
                        naive.mean / ours.mean);
            std::fflush(stdout);
        }
    } catch (const Failure& failure) {
        std::fprintf(stderr, "frame_bench: %s\n", failure.value().textForm().str().c_str());
        return 1;
    }
    return 0;
}
