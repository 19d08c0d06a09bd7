#pragma once
// The frame-and-time engine of one loop: a clock, its timer scheduler and a frame rate.
//
// step() runs the due timers, then one frame tick when its deadline has come. Frame deadlines
// lie on a grid of 1000/fps ms from the scheduler's origin (the clock's time when it was made or
// its rate last changed); the first frame is due at the origin. A loop that fell behind gets one
// frame and the next deadline moves to the first grid point after now, never a burst of frames.
// Nothing is allocated per step.

#include <cstdint>
#include <functional>
#include <memory>

namespace tirna {

class Clock;
class TimerScheduler;

class FrameScheduler {
public:
    // A frame rate that is not a positive finite number is a failure.
    FrameScheduler(std::shared_ptr<TimerScheduler> timers, double fps);
    // With a new timer scheduler of its own on this clock.
    FrameScheduler(std::shared_ptr<Clock> clock, double fps);
    FrameScheduler(const FrameScheduler&) = delete;
    FrameScheduler& operator=(const FrameScheduler&) = delete;
    ~FrameScheduler();

    const std::shared_ptr<TimerScheduler>& timers() const { return timers_; }
    const std::shared_ptr<Clock>& clock() const;

    double frameRate() const { return fps_; }
    double framePeriod() const { return 1000.0 / fps_; }
    // The grid restarts at the pending frame deadline.
    void setFrameRate(double fps);

    // Called once per frame tick; the application wires it to Stage::advanceFrame().
    void setFrameCallback(std::function<void()> callback) { onFrame_ = std::move(callback); }

    // Due timers, then at most one frame tick. A failure from either leaves step(); the frame
    // deadline has already moved on when the frame callback runs.
    void step();
    // The earlier of the next frame deadline and the timers' next deadline.
    double nextDeadline() const;
    double nextFrameDeadline() const;
    // Frame ticks run so far.
    std::uint64_t frameCount() const { return frames_; }

private:
    double gridPoint(std::uint64_t index) const;

    std::shared_ptr<TimerScheduler> timers_;
    double fps_;
    double origin_;
    std::uint64_t gridIndex_ = 0;
    std::uint64_t frames_ = 0;
    std::function<void()> onFrame_;
};

}  // namespace tirna
