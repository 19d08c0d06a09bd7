/*
 * Registers the event classes, then Timer, whose declaration builds on EventDispatcher's record.
 */
#include "platform/timer/TimerClasses.h"

#include "platform/events/EventClasses.h"
#include "platform/timer/Timer.h"

namespace tirna {

void registerTimerClasses() {
    registerEventClasses();
    Timer::classInfo();
}

}  // namespace tirna
