#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/display/MovieClip.h"
#include "platform/events/TimerEvent.h"
#include "platform/timer/Timer.h"
#include "platform/timer/TimerScheduler.h"
#include "tests/platform/display/DisplayTestSupport.h"

namespace tirna {
namespace {

// Clip A (40 frames) holds clip B (25 frames); a 500 ms timer stops A on its second tick and
// plays it again on its third.
TEST(HeadlessLoop, FrameScriptsAndTimerEventsInterleaveExactly) {
    test::ManualLoop loop(200, 200);

    std::vector<std::string> log;
    auto note = [&](const std::string& what) {
        log.push_back(what + "@" + std::to_string(std::lround(loop.clock->now())));
    };

    auto a = MovieClip::make(std::make_shared<Timeline>(40));
    auto b = MovieClip::make(std::make_shared<Timeline>(25));
    a->addChild(b);
    loop.stage->addChild(a);
    a->addFrameScript(9, Callable::of("a9", [&] { note("A9"); }));
    a->addFrameScript(39, Callable::of("a39", [&] { note("A39"); }));
    b->addFrameScript(24, Callable::of("b24", [&] { note("B24"); }));

    auto timer = Timer::make(500, 0, loop.frames.timers());
    timer->addEventListener(TimerEvent::TIMER, Callable::of("t", [&](const Value&) {
                                note("T");
                                if (timer->currentCount() == 2) a->stop();
                                if (timer->currentCount() == 3) a->play();
                            }));
    timer->start();

    while (loop.frames.frameCount() < 120) loop.step();
    EXPECT_EQ(log, (std::vector<std::string>{"A9@133", "B24@383", "T@500", "A39@633", "A9@800", "B24@800", "T@1000",
                                             "B24@1217", "T@1500", "B24@1633", "A39@1800", "A9@1967"}));
    EXPECT_EQ(a->currentFrame(), 11);  // A9 ran on the 119th tick, one more followed
    EXPECT_EQ(timer->currentCount(), 3);
}

}  // namespace
}  // namespace tirna
