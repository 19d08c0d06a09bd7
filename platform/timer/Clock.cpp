#include "platform/timer/Clock.h"

namespace tirna {

Clock::~Clock() = default;

}  // namespace tirna
