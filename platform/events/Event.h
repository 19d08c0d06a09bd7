#pragma once
// The base event: a type, the bubbling and cancelling flags, and the state of one dispatch
// (target, current target, phase, prevent-default and the two propagation stops).
//
// The dispatch state belongs to the dispatcher: dispatchEvent resets it at its start, so an
// event object that was already dispatched can be dispatched again as it is (it is not cloned).
// Dispatching the same event object again from inside one of its own listeners is not
// supported: the inner dispatch would take over the outer one's state.

#include <memory>
#include <string>

#include "platform/runtime/Value.h"

namespace tirna {

class ClassRecord;
class EventDispatcher;

enum class EventPhase : int { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event : public Object {
public:
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* FULL_SCREEN = "fullScreen";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
    ~Event() override;
    static std::shared_ptr<Event> make(std::string type, bool bubbles = false, bool cancelable = false);

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }

    // The object the event was dispatched on; null before the first dispatch.
    const std::shared_ptr<EventDispatcher>& target() const { return target_; }
    // The object whose listeners run now; null outside a dispatch.
    const std::shared_ptr<EventDispatcher>& currentTarget() const { return currentTarget_; }
    EventPhase eventPhase() const { return phase_; }

    // Has an effect only on a cancelable event.
    void preventDefault();
    bool isDefaultPrevented() const { return defaultPrevented_; }
    // No further object receives the event; the current object's remaining listeners still run.
    void stopPropagation() { propagationStopped_ = true; }
    // Not even the current object's remaining listeners run.
    void stopImmediatePropagation() {
        propagationStopped_ = true;
        immediatePropagationStopped_ = true;
    }

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }
    // [Event type="resize" bubbles=false cancelable=false]; subclasses append their own fields.
    Text toText() const override;

protected:
    // Appends " name=value" pairs of a subclass to the text form.
    virtual void appendTextFields(std::string& out) const;

private:
    friend class EventDispatcher;
    void resetDispatchState();

    std::string type_;
    bool bubbles_;
    bool cancelable_;
    bool defaultPrevented_ = false;
    bool propagationStopped_ = false;
    bool immediatePropagationStopped_ = false;
    EventPhase phase_ = EventPhase::None;
    std::shared_ptr<EventDispatcher> target_;
    std::shared_ptr<EventDispatcher> currentTarget_;
};

using EventPtr = std::shared_ptr<Event>;

}  // namespace tirna
