/*
 * Implements the interval timer's state and ticks. start() sets the first deadline from the
 * scheduler's clock and hands the scheduler a shared reference; stop() takes it back. The
 * scheduler calls fire() when a deadline is due, which updates the count and deadline before
 * dispatching events. The class declaration exposes four members by name.
 */
#include "platform/timer/Timer.h"

#include <cmath>
#include <limits>

#include "platform/events/TimerEvent.h"
#include "platform/runtime/ArgList.h"
#include "platform/runtime/ClassDeclaration.h"
#include "platform/runtime/Failure.h"
#include "platform/timer/TimerScheduler.h"

namespace tirna {

namespace {

constexpr double kMinPeriod = 1.0;

void checkDelay(double delay) {
    if (!std::isfinite(delay) || delay < 0) {
        fail("Timer: the delay must be a finite number of milliseconds, 0 or more (was " + formatDouble(delay) + ")");
    }
}

}  // namespace

Timer::Timer(double delay, int repeatCount, std::shared_ptr<TimerScheduler> scheduler)
    : delay_(delay), repeatCount_(std::max(repeatCount, 0)) {
    checkDelay(delay);
    // Held weakly: the scheduler holds running timers, so a strong link back would form a cycle.
    scheduler_ = scheduler ? scheduler : TimerScheduler::current();
}

Timer::~Timer() = default;

std::shared_ptr<Timer> Timer::make(double delay, int repeatCount, std::shared_ptr<TimerScheduler> scheduler) {
    return std::make_shared<Timer>(delay, repeatCount, std::move(scheduler));
}

// A delay of 0.5 or 0 gives a 1 ms period.
double Timer::period() const { return std::max(delay_, kMinPeriod); }

void Timer::setDelay(double delay) {
    checkDelay(delay);
    delay_ = delay;
    if (running_) {
        // With the scheduler gone, the deadline stays as it was.
        if (auto s = scheduler_.lock()) deadline_ = s->now() + period();
    }
}

void Timer::setRepeatCount(int count) {
    repeatCount_ = std::max(count, 0);
    // A new limit already met stops at once: a limit of 5 after 7 ticks. A limit of 0 never stops
    // it.
    if (running_ && repeatCount_ > 0 && currentCount_ >= repeatCount_) stop();
}

void Timer::start() {
    if (running_) return;
    auto s = scheduler_.lock();
    if (!s) return;  // its loop is gone: nothing could fire it
    auto self = std::static_pointer_cast<Timer>(weak_from_this().lock());
    // weak_from_this is empty for a timer not owned by a shared_ptr.
    if (!self) fail("Timer: create timers with std::make_shared or Timer::make");
    running_ = true;
    deadline_ = s->now() + period();
    s->schedule(std::move(self));
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    if (auto s = scheduler_.lock()) s->unschedule(this);
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

void Timer::fire(double now) {
    // Saturates: a fast timer left running for weeks would otherwise overflow the count.
    if (currentCount_ < std::numeric_limits<int>::max()) ++currentCount_;
    const bool complete = repeatCount_ > 0 && currentCount_ >= repeatCount_;
    if (complete) {
        stop();
    } else {
        const double p = period();
        deadline_ += p;
        // Skips missed periods: period 10, deadline 100, now 135 gives 110, then 110 + 3 × 10 =
        // 140, the first grid point after now.
        if (deadline_ <= now) deadline_ += (std::floor((now - deadline_) / p) + 1) * p;
    }
    // Dispatched after the update, so listeners see the new deadline, or running false on
    // completion.
    dispatchEvent(TimerEvent::make(TimerEvent::TIMER));
    if (complete) dispatchEvent(TimerEvent::make(TimerEvent::TIMER_COMPLETE));
}

const ClassRecord* Timer::classInfo() {
    return declareOnce([] {
        return ClassDeclaration<Timer>("Timer", EventDispatcher::classInfo())
            .constructedBy([](const std::vector<Value>& a) { return Timer::make(argDouble(a, 0, 0), argInt(a, 1, 0)); })
            .allocatedBy([] { return Timer::make(0); })
            .field("delay", &Timer::delay, &Timer::setDelay)
            .field("repeatCount", &Timer::repeatCount, &Timer::setRepeatCount)
            .field("running", &Timer::running)
            .field("currentCount", &Timer::currentCount);
    });
}

}  // namespace tirna
