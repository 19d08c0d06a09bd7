#pragma once
// An interval timer: "timer" events every `delay` ms while running, and "timerComplete" when
// the repeat count (0 = no limit) is reached.
//
// - start() from stopped: the first tick comes one full delay later. start() while running
//   changes nothing (no restart, no shift of the period).
// - stop() cancels the pending tick; reset() stops and sets currentCount back to 0.
// - Ticks keep their period: the next deadline is the previous one plus the delay, not the time
//   the tick was handled plus the delay (see TimerScheduler::runDue for a loop that fell behind).
// - Delays below 1 ms tick at most once per millisecond.
// - The timer attaches to TimerScheduler::current() when it is made, unless given a scheduler.
//   Create it with std::make_shared or make(): a running timer is held by its scheduler.

#include <cstdint>
#include <memory>

#include "platform/events/EventDispatcher.h"

namespace tirna {

class TimerScheduler;

class Timer : public EventDispatcher {
public:
    // A delay that is negative or not finite is a failure.
    explicit Timer(double delay, int repeatCount = 0, std::shared_ptr<TimerScheduler> scheduler = nullptr);
    ~Timer() override;
    static std::shared_ptr<Timer> make(double delay, int repeatCount = 0,
                                       std::shared_ptr<TimerScheduler> scheduler = nullptr);

    double delay() const { return delay_; }
    // While running, the next tick comes one new delay from now.
    void setDelay(double delay);
    int repeatCount() const { return repeatCount_; }
    // A negative count counts as 0. A running timer whose count is already reached stops.
    void setRepeatCount(int count);
    bool running() const { return running_; }
    int currentCount() const { return currentCount_; }
    // The deadline of the pending tick (clock milliseconds); meaningful while running.
    double nextTick() const { return deadline_; }

    void start();
    void stop();
    void reset();

    std::shared_ptr<TimerScheduler> scheduler() const { return scheduler_.lock(); }

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

private:
    friend class TimerScheduler;
    // One tick at `now` (the scheduler's time of the runDue call).
    void fire(double now);
    double period() const;

    double delay_ = 0;
    int repeatCount_ = 0;
    int currentCount_ = 0;
    bool running_ = false;
    double deadline_ = 0;
    std::uint64_t sequence_ = 0;
    std::weak_ptr<TimerScheduler> scheduler_;
};

using TimerPtr = std::shared_ptr<Timer>;

}  // namespace tirna
