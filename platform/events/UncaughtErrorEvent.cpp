#include "platform/events/UncaughtErrorEvent.h"

#include "platform/runtime/ArgList.h"
#include "platform/runtime/ClassRecord.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Members.h"

namespace tirna {

UncaughtErrorEvent::UncaughtErrorEvent(std::string type, bool bubbles, bool cancelable, Value error)
    : Event(std::move(type), bubbles, cancelable), error_(std::move(error)) {}

UncaughtErrorEvent::~UncaughtErrorEvent() = default;

std::shared_ptr<UncaughtErrorEvent> UncaughtErrorEvent::make(std::string type, bool bubbles, bool cancelable,
                                                             Value error) {
    return std::make_shared<UncaughtErrorEvent>(std::move(type), bubbles, cancelable, std::move(error));
}

void UncaughtErrorEvent::appendTextFields(std::string& out) const { out += " error=" + error_.textForm().str(); }

const ClassRecord* UncaughtErrorEvent::classInfo() {
    static const ClassRecord* record = [] {
        ClassRecord r = recordFor<UncaughtErrorEvent>("UncaughtErrorEvent", Event::classInfo());
        r.create = [](const std::vector<Value>& a) {
            return Value(UncaughtErrorEvent::make(a.empty() ? std::string(UNCAUGHT_ERROR) : argString(a, 0),
                                                  argBool(a, 1, true), argBool(a, 2, true), argAt(a, 3)));
        };
        r.createEmpty = [] { return Value(UncaughtErrorEvent::make()); };
        r.members = Members<UncaughtErrorEvent>().field("error", &UncaughtErrorEvent::error);
        return ClassRegistry::global().add(std::move(r));
    }();
    return record;
}

}  // namespace tirna
