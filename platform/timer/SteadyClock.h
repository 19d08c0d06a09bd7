#pragma once
// Real time from a monotonic source, in milliseconds since the clock was made.

#include <chrono>

#include "platform/timer/Clock.h"

namespace tirna {

class SteadyClock : public Clock {
public:
    SteadyClock();
    double now() const override;

private:
    std::chrono::steady_clock::time_point origin_;
};

}  // namespace tirna
