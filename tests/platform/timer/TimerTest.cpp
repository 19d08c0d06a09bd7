/*
 * Checks Timer together with TimerScheduler, driven by a ManualClock so that every tick lands at
 * an exact time. Loop bundles a clock and a scheduler. Timing cases are scripts of start, stop and
 * run steps applied in order, with each tick recorded by clock time. Further tests cover repeat
 * counts, the order in which due timers fire, ownership by the scheduler, listener failures, the
 * current scheduler and by-name access through the class registry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/events/TimerEvent.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Failure.h"
#include "platform/timer/ManualClock.h"
#include "platform/timer/Timer.h"
#include "platform/timer/TimerClasses.h"
#include "platform/timer/TimerScheduler.h"
#include "tests/support/FreshContext.h"

namespace tirna {
namespace {

struct Loop {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<TimerScheduler> scheduler = std::make_shared<TimerScheduler>(clock);
    // The clock must be moved before runDue, which fires the timers whose deadlines are due at the
    // clock's current time.
    void runAt(double t) {
        clock->set(t);
        scheduler->runDue();
    }
};

struct Step {
    double at;
    const char* op;  // "start", "stop" or "run"
};

struct TimingCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<double> ticks;  // clock times of the "timer" events
};

// With a delay of 100 the ticks stay on the grid set by the start. A tick at 130 still leaves the
// next one at 200. At 350 only one tick fires, and the next falls at 400, the first grid point
// after now. A start while running is ignored. A stop at 150 followed by a start at 150 waits a
// full delay, to 250.
TEST(Timer, TimingSemantics) {
    const std::vector<TimingCase> cases = {
        {"first tick one full delay after start", {{50, "start"}, {149, "run"}, {150, "run"}}, {150}},
        {"start while running neither restarts nor shifts",
         {{0, "start"}, {60, "start"}, {100, "run"}, {160, "run"}, {200, "run"}},
         {100, 200}},
        {"stop cancels the pending tick; a new start waits a full delay",
         {{0, "start"}, {90, "stop"}, {100, "run"}, {120, "start"}, {219, "run"}, {220, "run"}},
         {220}},
        {"a late tick keeps the period", {{0, "start"}, {130, "run"}, {199, "run"}, {200, "run"}}, {130, 200}},
        {"a loop far behind gets one tick, then the grid",
         {{0, "start"}, {350, "run"}, {399, "run"}, {400, "run"}},
         {350, 400}},
        {"stop inside the period, start again later",
         {{0, "start"}, {100, "run"}, {150, "stop"}, {150, "start"}, {200, "run"}, {250, "run"}},
         {100, 250}},
    };
    for (const auto& c : cases) {
        Loop loop;
        auto timer = Timer::make(100, 0, loop.scheduler);
        std::vector<double> ticks;
        timer->addEventListener(TimerEvent::TIMER,
                                Callable::of("t", [&](const Value&) { ticks.push_back(loop.clock->now()); }));
        for (const Step& s : c.steps) {
            loop.clock->set(s.at);
            if (std::string(s.op) == "start") timer->start();
            if (std::string(s.op) == "stop") timer->stop();
            if (std::string(s.op) == "run") loop.scheduler->runDue();
        }
        EXPECT_EQ(ticks, c.ticks) << c.name;
        // currentCount is not cleared by stop and start: the case ticking at 100 and 250 ends with
        // a count of 2.
        EXPECT_EQ(timer->currentCount(), static_cast<int>(c.ticks.size())) << c.name;
    }
}

TEST(Timer, RepeatCountCompletesAndStops) {
    Loop loop;
    auto timer = Timer::make(10, 2, loop.scheduler);
    std::string log;
    timer->addEventListener(TimerEvent::TIMER, Callable::of("t", [&](const Value& v) {
                                // The count is already raised when the listener runs, and the
                                // event's target is the timer itself; "?" would mark any other
                                // target.
                                log += "T" + std::to_string(timer->currentCount()) +
                                       (v.as<TimerEvent>()->target() == timer ? "" : "?");
                            }));
    timer->addEventListener(TimerEvent::TIMER_COMPLETE, Callable::of("c", [&](const Value&) { log += "C"; }));
    timer->start();
    // With repeatCount 2 and a delay of 10, ticks fall at 10 and 20. timerComplete follows the
    // second tick in the same run, and the timer then stops, so the runs at 30 to 50 add nothing.
    for (double t = 10; t <= 50; t += 10) loop.runAt(t);
    EXPECT_EQ(log, "T1T2C");
    EXPECT_FALSE(timer->running());
    timer->reset();
    EXPECT_EQ(timer->currentCount(), 0);
}

TEST(Timer, DueTimersFireInDeadlineOrderOncePerRun) {
    Loop loop;
    std::string log;
    auto slow = Timer::make(30, 0, loop.scheduler);
    auto fast = Timer::make(20, 0, loop.scheduler);
    auto same = Timer::make(20, 0, loop.scheduler);
    slow->addEventListener("timer", Callable::of("s", [&](const Value&) { log += "s"; }));
    fast->addEventListener("timer", Callable::of("f", [&](const Value&) { log += "f"; }));
    same->addEventListener("timer", Callable::of("x", [&](const Value&) { log += "x"; }));
    slow->start();
    fast->start();
    same->start();
    EXPECT_DOUBLE_EQ(loop.scheduler->nextDeadline(), 20);
    // At 60 every timer is several periods behind, yet each fires once. They fire in deadline
    // order, with ties kept in start order. Each then moves to the first point of its own grid
    // after 60: fast, on a period of 20, to 80, and slow, on a period of 30, to 90.
    loop.runAt(60);  // all behind: fast and same (deadline 20, started in that order), then slow (30)
    EXPECT_EQ(log, "fxs");
    EXPECT_DOUBLE_EQ(fast->nextTick(), 80);
    EXPECT_DOUBLE_EQ(slow->nextTick(), 90);
}

TEST(Timer, ARunningTimerIsHeldByItsSchedulerAStoppedOneIsNot) {
    Loop loop;
    int ticks = 0;
    std::weak_ptr<Timer> weak;
    {
        auto timer = Timer::make(10, 0, loop.scheduler);
        timer->addEventListener("timer", Callable::of("t", [&](const Value&) { ++ticks; }));
        timer->start();
        weak = timer;
    }
    loop.runAt(10);
    EXPECT_EQ(ticks, 1);
    ASSERT_FALSE(weak.expired());
    weak.lock()->stop();
    // Stopping releases the scheduler's hold, so the timer is destroyed. With nothing running,
    // nextDeadline is infinite.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(loop.scheduler->runningCount(), 0u);
    EXPECT_TRUE(std::isinf(loop.scheduler->nextDeadline()));
}

TEST(Timer, AListenerFailureLeavesRunDueWithTheTimerOnItsPeriod) {
    Loop loop;
    auto timer = Timer::make(10, 0, loop.scheduler);
    timer->addEventListener("timer", Callable::of("boom", [](const Value&) { fail("boom"); }));
    timer->start();
    loop.clock->set(10);
    // A listener's Failure leaves runDue, but the timer keeps running with its next tick already
    // moved on to 20.
    EXPECT_THROW(loop.scheduler->runDue(), Failure);
    EXPECT_TRUE(timer->running());
    EXPECT_DOUBLE_EQ(timer->nextTick(), 20);
}

TEST(Timer, NewTimersAttachToTheCurrentScheduler) {
    Loop loop;
    // setCurrent returns the scheduler it replaces, so the test can put it back. Timer::make
    // without a scheduler attaches to the current one.
    auto previous = TimerScheduler::setCurrent(loop.scheduler);
    auto timer = Timer::make(5);
    EXPECT_EQ(timer->scheduler(), loop.scheduler);
    TimerScheduler::setCurrent(nullptr);
    EXPECT_NE(TimerScheduler::current(), loop.scheduler);  // back to the context's default
    TimerScheduler::setCurrent(previous);
}

TEST(Timer, BadDelaysAreFailures) {
    EXPECT_THROW(Timer::make(-1), Failure);
    EXPECT_THROW(Timer::make(std::nan("")), Failure);
}

TEST(Timer, ClassRecordAndByNameAccess) {
    registerTimerClasses();
    test::FreshContext context;
    Loop loop;
    TimerScheduler::setCurrent(loop.scheduler);
    // Timer classes must be registered before create can build a Timer by name. The arguments are
    // the delay and the repeat count.
    Value v = ClassRegistry::global().create("Timer", {Value(3000), Value(0)});
    auto timer = v.as<Timer>();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(ClassRegistry::global().isInstance(v, "EventDispatcher"));
    EXPECT_EQ(timer->getMember("delay").toDouble(), 3000);
    timer->setMember("repeatCount", Value(3));
    EXPECT_EQ(timer->repeatCount(), 3);
    timer->start();
    EXPECT_TRUE(timer->getMember("running").toBool());
    // running can be read by name but not written.
    EXPECT_THROW(timer->setMember("running", Value(false)), Failure);
    std::vector<std::string> fields;
    timer->listFields(fields);
    // listFields reports the timer's fields in the order its class declares them.
    EXPECT_EQ(fields, (std::vector<std::string>{"delay", "repeatCount", "running", "currentCount"}));
    timer->stop();
}

}  // namespace
}  // namespace tirna
