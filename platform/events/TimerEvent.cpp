/*
 * Implements the timer event, which adds no fields to the base event. Its class record only names
 * the class, sets Event as superclass and supplies construction.
 */
#include "platform/events/TimerEvent.h"

#include "platform/runtime/ArgList.h"
#include "platform/runtime/ClassDeclaration.h"

namespace tirna {

TimerEvent::TimerEvent(std::string type, bool bubbles, bool cancelable) : Event(std::move(type), bubbles, cancelable) {}

TimerEvent::~TimerEvent() = default;

std::shared_ptr<TimerEvent> TimerEvent::make(std::string type, bool bubbles, bool cancelable) {
    return std::make_shared<TimerEvent>(std::move(type), bubbles, cancelable);
}

const ClassRecord* TimerEvent::classInfo() {
    return declareOnce([] {
        return ClassDeclaration<TimerEvent>("TimerEvent", Event::classInfo())
            .constructedBy([](const std::vector<Value>& a) {
                // Arguments are type, bubbles and cancelable, and a missing flag defaults to
                // false.
                return TimerEvent::make(argString(a, 0), argBool(a, 1, false), argBool(a, 2, false));
            })
            .allocatedBy([] { return TimerEvent::make(""); });
    });
}

}  // namespace tirna
