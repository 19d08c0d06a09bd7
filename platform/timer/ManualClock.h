#pragma once
// A clock that moves only when told to: the headless backend's and the tests' time.

#include "platform/timer/Clock.h"

namespace tirna {

class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 0) : now_(start) {}
    double now() const override { return now_; }
    void set(double ms) { now_ = ms; }

private:
    double now_;
};

}  // namespace tirna
