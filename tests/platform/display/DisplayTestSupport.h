#pragma once
// Small builders shared by the display tests.

#include <memory>

#include "platform/display/Shape.h"
#include "platform/display/ShapeData.h"
#include "platform/display/Stage.h"
#include "platform/timer/FrameScheduler.h"
#include "platform/timer/ManualClock.h"

namespace tirna::test {

// A w x h rectangle shape placed at (x, y) in its parent: the size comes first, as most tests
// leave the place at 0.
inline std::shared_ptr<Shape> boxOfSize(double w, double h, double x = 0, double y = 0) {
    auto s = Shape::make(ShapeData::rect(0, 0, w, h));
    s->setX(x);
    s->setY(y);
    return s;
}

// The loop as the application runs it, on a manual clock: 60 frames a second, each advancing the
// stage, and a step that moves the clock to the next deadline and runs what is due there.
struct ManualLoop {
    ManualLoop(int stageWidth, int stageHeight)
        : clock(std::make_shared<ManualClock>()), frames(clock, 60), stage(Stage::make(stageWidth, stageHeight)) {
        frames.setFrameCallback([this] { stage->advanceFrame(); });
    }

    void step() {
        clock->set(frames.nextDeadline());
        frames.step();
    }

    std::shared_ptr<ManualClock> clock;
    FrameScheduler frames;
    StagePtr stage;
};

}  // namespace tirna::test
