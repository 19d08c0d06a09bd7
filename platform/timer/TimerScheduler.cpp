#include "platform/timer/TimerScheduler.h"

#include <algorithm>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Failure.h"
#include "platform/timer/Clock.h"
#include "platform/timer/ManualClock.h"
#include "platform/timer/Timer.h"

namespace tirna {

namespace {

struct Schedulers {
    std::shared_ptr<TimerScheduler> fallback = std::make_shared<TimerScheduler>(std::make_shared<ManualClock>());
    std::shared_ptr<TimerScheduler> installed;
};

Schedulers& schedulers() { return AppContext::current().get<Schedulers>(); }

}  // namespace

TimerScheduler::TimerScheduler(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {
    if (!clock_) fail("TimerScheduler: the clock is null");
    running_.reserve(8);
}

TimerScheduler::~TimerScheduler() {
    // Timers that outlive their scheduler are stopped: nothing will ever fire them.
    for (auto& t : running_) t->running_ = false;
}

std::shared_ptr<TimerScheduler> TimerScheduler::current() {
    const Schedulers& s = schedulers();
    return s.installed ? s.installed : s.fallback;
}

std::shared_ptr<TimerScheduler> TimerScheduler::setCurrent(std::shared_ptr<TimerScheduler> scheduler) {
    std::shared_ptr<TimerScheduler> previous = current();
    schedulers().installed = std::move(scheduler);
    return previous;
}

double TimerScheduler::now() const { return clock_->now(); }

void TimerScheduler::schedule(std::shared_ptr<Timer> timer) {
    timer->sequence_ = nextSequence_++;
    running_.push_back(std::move(timer));
}

void TimerScheduler::unschedule(const Timer* timer) {
    auto it = std::find_if(running_.begin(), running_.end(), [timer](const auto& t) { return t.get() == timer; });
    if (it != running_.end()) running_.erase(it);
}

void TimerScheduler::runDue() {
    const double now = clock_->now();
    for (;;) {
        // The earliest due timer, by deadline and then by start order. Each tick moves the
        // timer's deadline past `now`, so this ends after at most one tick per timer.
        Timer* next = nullptr;
        for (const auto& t : running_) {
            if (t->deadline_ > now) continue;
            if (!next || t->deadline_ < next->deadline_ ||
                (t->deadline_ == next->deadline_ && t->sequence_ < next->sequence_)) {
                next = t.get();
            }
        }
        if (!next) return;
        // Held for the tick: a listener may stop the timer and drop the last reference.
        std::shared_ptr<Timer> keep = std::static_pointer_cast<Timer>(next->shared_from_this());
        if (!failureHandler_) {
            keep->fire(now);
            continue;
        }
        try {
            keep->fire(now);
        } catch (...) {
            failureHandler_(std::current_exception());
        }
    }
}

double TimerScheduler::nextDeadline() const {
    double best = std::numeric_limits<double>::infinity();
    for (const auto& t : running_) best = std::min(best, t->deadline_);
    return best;
}

}  // namespace tirna
