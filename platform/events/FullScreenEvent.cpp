/*
 * Implements the full-screen event. It adds two flags to the base event, appends them to the text
 * form, and declares them as read-only fields of a class record whose superclass is Event.
 */
#include "platform/events/FullScreenEvent.h"

#include "platform/runtime/ArgList.h"
#include "platform/runtime/ClassDeclaration.h"

namespace tirna {

FullScreenEvent::FullScreenEvent(std::string type, bool bubbles, bool cancelable, bool fullScreen, bool interactive)
    : Event(std::move(type), bubbles, cancelable), fullScreen_(fullScreen), interactive_(interactive) {}

FullScreenEvent::~FullScreenEvent() = default;

std::shared_ptr<FullScreenEvent> FullScreenEvent::make(std::string type, bool bubbles, bool cancelable, bool fullScreen,
                                                       bool interactive) {
    return std::make_shared<FullScreenEvent>(std::move(type), bubbles, cancelable, fullScreen, interactive);
}

void FullScreenEvent::appendTextFields(std::string& out) const {
    // Appends, for example, " fullScreen=true interactive=false" before the closing bracket of the
    // base text.
    out += std::string(" fullScreen=") + (fullScreen_ ? "true" : "false") +
           " interactive=" + (interactive_ ? "true" : "false");
}

const ClassRecord* FullScreenEvent::classInfo() {
    return declareOnce([] {
        // Passing Event::classInfo() as superclass makes this record's first use register Event
        // too. Missing constructor arguments 1 to 4 default to false.
        return ClassDeclaration<FullScreenEvent>("FullScreenEvent", Event::classInfo())
            .constructedBy([](const std::vector<Value>& a) {
                return FullScreenEvent::make(argString(a, 0), argBool(a, 1, false), argBool(a, 2, false),
                                             argBool(a, 3, false), argBool(a, 4, false));
            })
            .allocatedBy([] { return FullScreenEvent::make(""); })
            .field("fullScreen", &FullScreenEvent::fullScreen)
            .field("interactive", &FullScreenEvent::interactive);
    });
}

}  // namespace tirna
