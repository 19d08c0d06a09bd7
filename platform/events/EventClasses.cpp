/*
 * Enters the event layer's class records into the registry by calling each classInfo: the
 * dispatcher first, then Event, then four subclasses.
 */
#include "platform/events/EventClasses.h"

#include "platform/events/EventDispatcher.h"
#include "platform/events/FullScreenEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TimerEvent.h"
#include "platform/events/UncaughtErrorEvent.h"

namespace tirna {

void registerEventClasses() {
    EventDispatcher::classInfo();
    Event::classInfo();
    MouseEvent::classInfo();
    TimerEvent::classInfo();
    FullScreenEvent::classInfo();
    UncaughtErrorEvent::classInfo();
}

}  // namespace tirna
