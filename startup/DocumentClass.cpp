/*
 * Builds the scene document on a display container: make rejects a null container, construct adds
 * this object as a child before running new_, and only a build that returns dispatches
 * addedToStage; the class record lets the registry build one by name from its first argument.
 */
#include "startup/DocumentClass.h"

#include "platform/display/DisplayContainer.h"
#include "platform/events/Event.h"
#include "platform/runtime/ClassDeclaration.h"
#include "platform/runtime/Failure.h"

namespace tirna {

std::shared_ptr<DocumentClass> DocumentClass::make(const std::shared_ptr<DisplayContainer>& current) {
    if (!current) fail("DocumentClass needs a display container to attach to");
    auto document = std::make_shared<DocumentClass>();
    document->construct(*current);
    return document;
}

void DocumentClass::construct(DisplayContainer& current) {
    // Attaching comes first, so the scene's own set-up already finds this object in the container;
    // a throw from new_ skips the dispatch below.
    current.addChild(sharedDisplayObject());
    new_();
    dispatchEvent(Event::make(Event::ADDED_TO_STAGE, false, false));
}

const ClassRecord* DocumentClass::classInfo() {
    return declareOnce([] {
        return ClassDeclaration<DocumentClass>("DocumentClass", Main::classInfo())
            .constructedBy([](const std::vector<Value>& args) {
                // A missing first argument, or one that is not a display container, gives null, so
                // make fails before anything is allocated.
                return make(args.empty() ? nullptr : args[0].as<DisplayContainer>());
            })
            .allocatedBy([] { return std::make_shared<DocumentClass>(); });
    });
}

}  // namespace tirna
