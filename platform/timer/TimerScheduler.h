#pragma once
// The running timers of one loop, all reading one clock.
//
// current() is the scheduler that new timers attach to: the application context's default (with
// a ManualClock at 0) until the application, or a test, installs its own with setCurrent().
// A running timer is held by its scheduler, so it lives while it runs even if nobody else holds
// it; a stopped timer is not held. Main thread only.

#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace tirna {

class Clock;
class Timer;

class TimerScheduler {
public:
    explicit TimerScheduler(std::shared_ptr<Clock> clock);
    TimerScheduler(const TimerScheduler&) = delete;
    TimerScheduler& operator=(const TimerScheduler&) = delete;
    ~TimerScheduler();

    static std::shared_ptr<TimerScheduler> current();
    // Installs the scheduler for new timers and gives the one it replaces; null restores the
    // context's default.
    static std::shared_ptr<TimerScheduler> setCurrent(std::shared_ptr<TimerScheduler> scheduler);

    const std::shared_ptr<Clock>& clock() const { return clock_; }
    double now() const;

    // Fires every due tick, earliest deadline first (timers started earlier first on a tie).
    // Each timer ticks at most once per call: one that fell behind gets one tick and its next
    // deadline moves to the first point of its period grid after now. A failure thrown by a
    // listener goes to the failure handler, and the remaining due timers still tick; without a
    // handler it leaves runDue, the timers stay consistent and a later call goes on.
    void runDue();
    // Where a failure of a timer listener goes; the handler may throw it on.
    using FailureHandler = std::function<void(std::exception_ptr failure)>;
    void setFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }
    // The earliest deadline of the running timers; +infinity when none runs.
    double nextDeadline() const;
    std::size_t runningCount() const { return running_.size(); }

private:
    friend class Timer;
    void schedule(std::shared_ptr<Timer> timer);
    void unschedule(const Timer* timer);

    std::shared_ptr<Clock> clock_;
    std::vector<std::shared_ptr<Timer>> running_;
    std::uint64_t nextSequence_ = 0;
    FailureHandler failureHandler_;
};

}  // namespace tirna
