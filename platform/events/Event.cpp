/*
 * Implements the base event: construction, preventDefault limited to cancelable events, the reset
 * the dispatcher runs before each dispatch, the bracketed text form with a hook for subclass
 * fields, and a runtime class record with read-only fields.
 */
#include "platform/events/Event.h"

#include "platform/events/EventDispatcher.h"
#include "platform/runtime/ArgList.h"
#include "platform/runtime/ClassDeclaration.h"

namespace tirna {

namespace {
const char* flag(bool b) { return b ? "true" : "false"; }
}  // namespace

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

Event::~Event() = default;

std::shared_ptr<Event> Event::make(std::string type, bool bubbles, bool cancelable) {
    return std::make_shared<Event>(std::move(type), bubbles, cancelable);
}

// On a non-cancelable event the call is ignored, so dispatchEvent still returns true.
void Event::preventDefault() {
    if (cancelable_) defaultPrevented_ = true;
}

// Clears everything a previous dispatch left, so a reused event starts with no target and no
// stops.
void Event::resetDispatchState() {
    defaultPrevented_ = false;
    propagationStopped_ = false;
    immediatePropagationStopped_ = false;
    phase_ = EventPhase::None;
    target_.reset();
    currentTarget_.reset();
}

Text Event::toText() const {
    std::string out =
        "[" + className() + " type=\"" + type_ + "\" bubbles=" + flag(bubbles_) + " cancelable=" + flag(cancelable_);
    appendTextFields(out);
    out += "]";
    return Text(std::move(out));
}

void Event::appendTextFields(std::string&) const {}

const ClassRecord* Event::classInfo() {
    // Every field of an event is read-only.
    return declareOnce([] {
        // Declared with no superclass record. The constructor takes type, bubbles and cancelable,
        // with the last two false when missing, and eventPhase is exposed as its number 0 to 3.
        return ClassDeclaration<Event>("Event", nullptr)
            .constructedBy([](const std::vector<Value>& a) {
                return Event::make(argString(a, 0), argBool(a, 1, false), argBool(a, 2, false));
            })
            .allocatedBy([] { return Event::make(""); })
            .field("type", &Event::type)
            .field("bubbles", &Event::bubbles)
            .field("cancelable", &Event::cancelable)
            .field("target", &Event::target)
            .field("currentTarget", &Event::currentTarget)
            .field("eventPhase", [](const Event& e) { return static_cast<std::int32_t>(e.eventPhase()); });
    });
}

}  // namespace tirna
