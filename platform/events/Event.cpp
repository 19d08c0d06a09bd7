#include "platform/events/Event.h"

#include "platform/events/EventDispatcher.h"
#include "platform/runtime/ArgList.h"
#include "platform/runtime/ClassRecord.h"
#include "platform/runtime/ClassRegistry.h"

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

void Event::preventDefault() {
    if (cancelable_) defaultPrevented_ = true;
}

void Event::resetDispatchState() {
    defaultPrevented_ = false;
    propagationStopped_ = false;
    immediatePropagationStopped_ = false;
    phase_ = EventPhase::None;
    target_.reset();
    currentTarget_.reset();
}

Text Event::toText() const {
    std::string out = "[" + className() + " type=\"" + type_ + "\" bubbles=" + flag(bubbles_) +
                      " cancelable=" + flag(cancelable_);
    appendTextFields(out);
    out += "]";
    return Text(std::move(out));
}

void Event::appendTextFields(std::string&) const {}

void Event::listFields(std::vector<std::string>& out) const {
    for (const char* n : {"type", "bubbles", "cancelable", "target", "currentTarget", "eventPhase"}) out.emplace_back(n);
    Object::listFields(out);
}

std::optional<Value> Event::readMember(std::string_view name, bool property) {
    if (name == "type") return std::make_optional<Value>(type_);
    if (name == "bubbles") return std::make_optional<Value>(bubbles_);
    if (name == "cancelable") return std::make_optional<Value>(cancelable_);
    if (name == "target") return std::make_optional<Value>(target_);
    if (name == "currentTarget") return std::make_optional<Value>(currentTarget_);
    if (name == "eventPhase") return std::make_optional<Value>(static_cast<std::int32_t>(phase_));
    return Object::readMember(name, property);
}

bool Event::writeMember(std::string_view name, const Value& value, bool property) {
    // Every field of an event is read-only.
    return Object::writeMember(name, value, property);
}

const ClassRecord* Event::classInfo() {
    static const ClassRecord* record = [] {
        ClassRecord r = recordFor<Event>("Event", nullptr);
        r.create = [](const std::vector<Value>& a) {
            return Value(Event::make(argString(a, 0), argBool(a, 1, false), argBool(a, 2, false)));
        };
        r.createEmpty = [] { return Value(Event::make("")); };
        r.memberNames = {"type", "bubbles", "cancelable", "target", "currentTarget", "eventPhase"};
        return ClassRegistry::global().add(std::move(r));
    }();
    return record;
}

}  // namespace tirna
