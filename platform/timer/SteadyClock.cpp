/*
 * Reports milliseconds since construction: the current steady_clock time minus the one captured
 * then.
 */
#include "platform/timer/SteadyClock.h"

namespace tirna {

SteadyClock::SteadyClock() : origin_(std::chrono::steady_clock::now()) {}

double SteadyClock::now() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin_).count();
}

}  // namespace tirna
