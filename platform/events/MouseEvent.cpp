/*
 * Implements the pointer event. It stores four coordinates given at construction, appends them to
 * the base text form, and declares them as read-only fields of a class record under Event.
 */
#include "platform/events/MouseEvent.h"

#include "platform/runtime/ArgList.h"
#include "platform/runtime/ClassDeclaration.h"

namespace tirna {

MouseEvent::MouseEvent(std::string type, bool bubbles, bool cancelable, double localX, double localY, double stageX,
                       double stageY)
    : Event(std::move(type), bubbles, cancelable), localX_(localX), localY_(localY), stageX_(stageX), stageY_(stageY) {}

MouseEvent::~MouseEvent() = default;

std::shared_ptr<MouseEvent> MouseEvent::make(std::string type, bool bubbles, bool cancelable, double localX,
                                             double localY, double stageX, double stageY) {
    return std::make_shared<MouseEvent>(std::move(type), bubbles, cancelable, localX, localY, stageX, stageY);
}

void MouseEvent::appendTextFields(std::string& out) const {
    // Each coordinate goes through formatDouble, giving " localX=... localY=... stageX=...
    // stageY=..." after the base fields.
    out += " localX=" + formatDouble(localX_) + " localY=" + formatDouble(localY_) +
           " stageX=" + formatDouble(stageX_) + " stageY=" + formatDouble(stageY_);
}

const ClassRecord* MouseEvent::classInfo() {
    return declareOnce([] {
        return ClassDeclaration<MouseEvent>("MouseEvent", Event::classInfo())
            .constructedBy([](const std::vector<Value>& a) {
                // Unlike the base Event record, a missing bubbles argument defaults to true here.
                // Missing coordinates default to 0 and cancelable to false.
                return MouseEvent::make(argString(a, 0), argBool(a, 1, true), argBool(a, 2, false), argDouble(a, 3, 0),
                                        argDouble(a, 4, 0), argDouble(a, 5, 0), argDouble(a, 6, 0));
            })
            .allocatedBy([] { return MouseEvent::make(""); })
            .field("localX", &MouseEvent::localX)
            .field("localY", &MouseEvent::localY)
            .field("stageX", &MouseEvent::stageX)
            .field("stageY", &MouseEvent::stageY);
    });
}

}  // namespace tirna
