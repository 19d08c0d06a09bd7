#include "platform/events/TimerEvent.h"

#include "platform/runtime/ArgList.h"
#include "platform/runtime/ClassRecord.h"
#include "platform/runtime/ClassRegistry.h"

namespace tirna {

TimerEvent::TimerEvent(std::string type, bool bubbles, bool cancelable) : Event(std::move(type), bubbles, cancelable) {}

TimerEvent::~TimerEvent() = default;

std::shared_ptr<TimerEvent> TimerEvent::make(std::string type, bool bubbles, bool cancelable) {
    return std::make_shared<TimerEvent>(std::move(type), bubbles, cancelable);
}

const ClassRecord* TimerEvent::classInfo() {
    static const ClassRecord* record = [] {
        ClassRecord r = recordFor<TimerEvent>("TimerEvent", Event::classInfo());
        r.create = [](const std::vector<Value>& a) {
            return Value(TimerEvent::make(argString(a, 0), argBool(a, 1, false), argBool(a, 2, false)));
        };
        r.createEmpty = [] { return Value(TimerEvent::make("")); };
        return ClassRegistry::global().add(std::move(r));
    }();
    return record;
}

}  // namespace tirna
