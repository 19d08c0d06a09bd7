// The damage bookkeeping's cost on the shipped scene's own pattern: three frames of the scene at
// 500x707 (after it settled: one where the merge stays under DamageRegion::kMaxRects, two where it
// joins a dozen pairs past it), as the renderer used its region. A frame is replayed as the
// renderer plays it: reset, the areas added (126 to 166), merge, then its questions to
// intersects() (88 to 115). The frames take turns, one per iteration.
//
// The frames are data, in bench/data/damage_frames.txt. Before timing, every frame is checked
// against what the region gave when it was recorded (its merged rectangles, in order, and its
// answers): a faster region must repaint the same pixels.
//
// BM_DamageFrame is the whole frame; BM_DamageAdds the reset and the adds alone.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/DamageRegion.h"

namespace {

using tirna::DamageRegion;
using tirna::Rect;

constexpr int kWidth = 500;
constexpr int kHeight = 707;

// The areas the renderer added, in order, and those it asked about; the rectangles merge() gave
// and one answer a question ('1': the area overlaps the damage).
struct RecordedFrame {
    std::vector<Rect> added;
    std::vector<Rect> asked;
    std::vector<Rect> merged;
    std::string answers;
};

// The frames, read from bench/data/damage_frames.txt.
std::vector<RecordedFrame> recordedFrames() {
    const std::string path = std::string(TIRNA_SOURCE_DIR) + "/bench/data/damage_frames.txt";
    std::ifstream in(path);
    std::vector<RecordedFrame> frames;
    auto areas = [](std::istringstream& words) {
        std::vector<Rect> list;
        Rect r;
        char comma = 0;
        while (words >> r.x >> comma >> r.y >> comma >> r.width >> comma >> r.height) list.push_back(r);
        return list;
    };
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "added") frames.emplace_back();
        if (frames.empty()) continue;
        RecordedFrame& frame = frames.back();
        if (kind == "added") frame.added = areas(words);
        if (kind == "asked") frame.asked = areas(words);
        if (kind == "merged") frame.merged = areas(words);
        if (kind == "answers") words >> frame.answers;
    }
    return frames;
}

const std::vector<RecordedFrame> kFrames = recordedFrames();

bool replaysAsRecorded(DamageRegion& region, const RecordedFrame& frame) {
    region.reset(kWidth, kHeight);
    for (const Rect& area : frame.added) region.add(area);
    region.merge();
    if (region.rects() != frame.merged) return false;
    for (std::size_t i = 0; i < frame.asked.size(); ++i) {
        if (region.intersects(frame.asked[i]) != (frame.answers[i] == '1')) return false;
    }
    return true;
}

// False, and the benchmark skipped, when there is nothing to replay.
bool haveFrames(benchmark::State& state) {
    if (kFrames.empty()) state.SkipWithError("no recorded frames in bench/data/damage_frames.txt");
    return !kFrames.empty();
}

// The region reset and given the next frame's areas, the frames taking turns.
const RecordedFrame& addNext(DamageRegion& region, std::size_t& next) {
    const RecordedFrame& frame = kFrames[next];
    next = (next + 1) % kFrames.size();
    region.reset(kWidth, kHeight);
    for (const Rect& area : frame.added) region.add(area);
    return frame;
}

void BM_DamageFrame(benchmark::State& state) {
    DamageRegion region;
    if (!haveFrames(state)) return;
    for (const RecordedFrame& frame : kFrames) {
        if (!replaysAsRecorded(region, frame)) {
            state.SkipWithError("the region differs from the recorded one");
            return;
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const RecordedFrame& frame = addNext(region, next);
        region.merge();
        bool overlaps = false;
        for (const Rect& area : frame.asked) overlaps |= region.intersects(area);
        benchmark::DoNotOptimize(overlaps);
    }
}
BENCHMARK(BM_DamageFrame)->Unit(benchmark::kMicrosecond);

void BM_DamageAdds(benchmark::State& state) {
    DamageRegion region;
    if (!haveFrames(state)) return;
    std::size_t next = 0;
    for (auto _ : state) {
        addNext(region, next);
        benchmark::DoNotOptimize(region.empty());
    }
}
BENCHMARK(BM_DamageAdds)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
