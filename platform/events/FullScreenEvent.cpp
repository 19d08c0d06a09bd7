#include "platform/events/FullScreenEvent.h"

#include "platform/runtime/ArgList.h"
#include "platform/runtime/ClassRecord.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Members.h"

namespace tirna {

FullScreenEvent::FullScreenEvent(std::string type, bool bubbles, bool cancelable, bool fullScreen, bool interactive)
    : Event(std::move(type), bubbles, cancelable), fullScreen_(fullScreen), interactive_(interactive) {}

FullScreenEvent::~FullScreenEvent() = default;

std::shared_ptr<FullScreenEvent> FullScreenEvent::make(std::string type, bool bubbles, bool cancelable,
                                                       bool fullScreen, bool interactive) {
    return std::make_shared<FullScreenEvent>(std::move(type), bubbles, cancelable, fullScreen, interactive);
}

void FullScreenEvent::appendTextFields(std::string& out) const {
    out += std::string(" fullScreen=") + (fullScreen_ ? "true" : "false") +
           " interactive=" + (interactive_ ? "true" : "false");
}

const ClassRecord* FullScreenEvent::classInfo() {
    static const ClassRecord* record = [] {
        ClassRecord r = recordFor<FullScreenEvent>("FullScreenEvent", Event::classInfo());
        r.create = [](const std::vector<Value>& a) {
            return Value(FullScreenEvent::make(argString(a, 0), argBool(a, 1, false), argBool(a, 2, false),
                                               argBool(a, 3, false), argBool(a, 4, false)));
        };
        r.createEmpty = [] { return Value(FullScreenEvent::make("")); };
        r.members = Members<FullScreenEvent>()
                        .field("fullScreen", &FullScreenEvent::fullScreen)
                        .field("interactive", &FullScreenEvent::interactive);
        return ClassRegistry::global().add(std::move(r));
    }();
    return record;
}

}  // namespace tirna
