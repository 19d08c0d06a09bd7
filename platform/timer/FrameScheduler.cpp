#include "platform/timer/FrameScheduler.h"

#include <cmath>

#include "platform/runtime/Failure.h"
#include "platform/runtime/Value.h"
#include "platform/timer/Clock.h"
#include "platform/timer/TimerScheduler.h"

namespace tirna {

namespace {

void checkRate(double fps) {
    if (!std::isfinite(fps) || fps <= 0)
        fail("FrameScheduler: the frame rate must be a positive number (was " + formatDouble(fps) + ")");
}

}  // namespace

FrameScheduler::FrameScheduler(std::shared_ptr<TimerScheduler> timers, double fps)
    : timers_(std::move(timers)), fps_(fps) {
    if (!timers_) fail("FrameScheduler: the timer scheduler is null");
    checkRate(fps);
    origin_ = timers_->now();
}

FrameScheduler::FrameScheduler(std::shared_ptr<Clock> clock, double fps)
    : FrameScheduler(std::make_shared<TimerScheduler>(std::move(clock)), fps) {}

FrameScheduler::~FrameScheduler() = default;

const std::shared_ptr<Clock>& FrameScheduler::clock() const { return timers_->clock(); }

// Whole multiples are computed as index * 1000 / fps, so that grid points that fall on whole
// milliseconds are exact and tie with timer deadlines deterministically.
double FrameScheduler::gridPoint(std::uint64_t index) const {
    return origin_ + static_cast<double>(index) * 1000.0 / fps_;
}

double FrameScheduler::nextFrameDeadline() const { return gridPoint(gridIndex_); }

void FrameScheduler::setFrameRate(double fps) {
    checkRate(fps);
    origin_ = nextFrameDeadline();
    gridIndex_ = 0;
    fps_ = fps;
}

void FrameScheduler::step() {
    timers_->runDue();
    const double now = timers_->now();
    if (gridPoint(gridIndex_) > now) return;
    ++gridIndex_;
    if (gridPoint(gridIndex_) <= now) {
        // Far behind: one frame now, the next on the first grid point after now.
        gridIndex_ = static_cast<std::uint64_t>(std::floor((now - origin_) * fps_ / 1000.0)) + 1;
        while (gridPoint(gridIndex_) <= now) ++gridIndex_;
    }
    ++frames_;
    if (onFrame_) onFrame_();
}

double FrameScheduler::nextDeadline() const { return std::min(nextFrameDeadline(), timers_->nextDeadline()); }

}  // namespace tirna
