#include "startup/DocumentClass.h"

#include "platform/display/DisplayContainer.h"
#include "platform/events/Event.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Failure.h"

namespace tirna {

std::shared_ptr<DocumentClass> DocumentClass::make(const std::shared_ptr<DisplayContainer>& current) {
    if (!current) fail("DocumentClass needs a display container to attach to");
    auto document = std::make_shared<DocumentClass>();
    document->construct(*current);
    return document;
}

void DocumentClass::construct(DisplayContainer& current) {
    current.addChild(sharedDisplayObject());
    new_();
    dispatchEvent(Event::make(Event::ADDED_TO_STAGE, false, false));
}

const ClassRecord* DocumentClass::classInfo() {
    static const ClassRecord* record = [] {
        ClassRecord r = recordFor<DocumentClass>("DocumentClass", Main::classInfo());
        r.create = [](const std::vector<Value>& args) {
            return Value(make(args.empty() ? nullptr : args[0].as<DisplayContainer>()));
        };
        r.createEmpty = [] { return Value(std::make_shared<DocumentClass>()); };
        r.getStatic = [](std::string_view) -> std::optional<Value> { return std::nullopt; };
        r.setStatic = [](std::string_view, const Value&) { return false; };
        return ClassRegistry::global().add(std::move(r));
    }();
    return record;
}

}  // namespace tirna
