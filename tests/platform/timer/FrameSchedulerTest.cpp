#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Failure.h"
#include "platform/timer/FrameScheduler.h"
#include "platform/timer/ManualClock.h"
#include "platform/timer/Timer.h"
#include "platform/timer/TimerScheduler.h"

namespace tirna {
namespace {

TEST(FrameScheduler, FramesOnTheirGridAtMostOnePerStep) {
    auto clock = std::make_shared<ManualClock>(1000);
    FrameScheduler frames(clock, 50);  // 20 ms
    std::vector<double> at;
    frames.setFrameCallback([&] { at.push_back(clock->now()); });

    frames.step();  // the first frame is due at once
    clock->set(1019);
    frames.step();  // not yet
    clock->set(1021);
    frames.step();  // a little late: on the grid again next time
    EXPECT_DOUBLE_EQ(frames.nextFrameDeadline(), 1040);
    clock->set(1105);
    frames.step();  // far behind: one frame, then the first grid point after now
    frames.step();
    EXPECT_DOUBLE_EQ(frames.nextFrameDeadline(), 1120);
    EXPECT_EQ(at, (std::vector<double>{1000, 1021, 1105}));
    EXPECT_EQ(frames.frameCount(), 3u);
}

TEST(FrameScheduler, DueTimersRunBeforeTheFrameOfTheSameStep) {
    auto clock = std::make_shared<ManualClock>();
    FrameScheduler frames(clock, 10);  // 100 ms
    std::string log;
    frames.setFrameCallback([&] { log += "F"; });
    auto timer = Timer::make(100, 0, frames.timers());
    timer->addEventListener("timer", Callable::of("t", [&](const Value&) { log += "T"; }));
    frames.step();  // frame at 0
    timer->start();
    EXPECT_DOUBLE_EQ(frames.nextDeadline(), 100);
    clock->set(frames.nextDeadline());
    frames.step();
    EXPECT_EQ(log, "FTF");
}

TEST(FrameScheduler, RateMustBePositive) {
    auto clock = std::make_shared<ManualClock>();
    EXPECT_THROW(FrameScheduler(clock, 0), Failure);
    FrameScheduler frames(clock, 60);
    frames.step();
    frames.setFrameRate(30);
    EXPECT_NEAR(frames.nextFrameDeadline(), 1000.0 / 60, 1e-9);
    EXPECT_NEAR(frames.framePeriod(), 1000.0 / 30, 1e-9);
}

}  // namespace
}  // namespace tirna
