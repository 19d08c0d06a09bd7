// The renderer's cost per frame on the benchmark scene (bench/support/BenchScene.h). One frame is
// a frame tick plus a render into the renderer's own buffer.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/BenchScene.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"

namespace {

using namespace tirna;

struct BenchScene {
    BenchScene(int width, int height) : stage(Stage::make(width, height)), renderer(width, height) {
        renderer.setBackground(0x000000);
        bench::addBenchScene(*stage, width, height);
    }
    void frame() {
        stage->advanceFrame();
        renderer.render(*stage);
    }

    StagePtr stage;
    Renderer renderer;
};

void BM_SceneFrame(benchmark::State& state) {
    BenchScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Past the first frames every raster exists: what is measured is the steady state.
    for (int i = 0; i < 130; ++i) scene.frame();
    for (auto _ : state) scene.frame();
    state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)));
}
BENCHMARK(BM_SceneFrame)->Args({500, 707})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// The first frame of a scene: everything rasterised and painted from scratch.
void BM_FirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        BenchScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        scene.frame();
    }
}
BENCHMARK(BM_FirstFrame)->Args({500, 707})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
