/*
 * Implements the event that carries an uncaught failure value. It adds the value to the text form
 * and exposes it as a read-only error field of a class record under Event.
 */
#include "platform/events/UncaughtErrorEvent.h"

#include "platform/runtime/ArgList.h"
#include "platform/runtime/ClassDeclaration.h"

namespace tirna {

UncaughtErrorEvent::UncaughtErrorEvent(std::string type, bool bubbles, bool cancelable, Value error)
    : Event(std::move(type), bubbles, cancelable), error_(std::move(error)) {}

UncaughtErrorEvent::~UncaughtErrorEvent() = default;

std::shared_ptr<UncaughtErrorEvent> UncaughtErrorEvent::make(std::string type, bool bubbles, bool cancelable,
                                                             Value error) {
    return std::make_shared<UncaughtErrorEvent>(std::move(type), bubbles, cancelable, std::move(error));
}

// The error is shown through Value::textForm after the base fields.
void UncaughtErrorEvent::appendTextFields(std::string& out) const { out += " error=" + error_.textForm().str(); }

const ClassRecord* UncaughtErrorEvent::classInfo() {
    return declareOnce([] {
        return ClassDeclaration<UncaughtErrorEvent>("UncaughtErrorEvent", Event::classInfo())
            .constructedBy([](const std::vector<Value>& a) {
                // With no arguments at all, the type falls back to uncaughtError. Missing bubbles
                // and cancelable both default to true here, unlike the base Event record.
                return UncaughtErrorEvent::make(a.empty() ? std::string(UNCAUGHT_ERROR) : argString(a, 0),
                                                argBool(a, 1, true), argBool(a, 2, true), argAt(a, 3));
            })
            .allocatedBy([] { return UncaughtErrorEvent::make(); })
            .field("error", &UncaughtErrorEvent::error);
    });
}

}  // namespace tirna
