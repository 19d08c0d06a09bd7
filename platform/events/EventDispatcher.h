#pragma once
// Listeners by event type, and the dispatch of an event through the target and up the chain of
// eventParent() (bubbling).
//
// - A listener is a Callable called with one argument: a Value holding the event.
// - Order: higher priority first, then registration order. Adding the same callable (the same
//   object) again for a type is ignored, whatever the priority.
// - A listener removed during a dispatch does not run later in that dispatch; a listener added
//   during a dispatch does not run in it.
// - The bubbling chain is fixed when the dispatch starts: objects moved during it are still
//   visited in the original order.
// - A failure thrown by a listener leaves dispatchEvent at once (the remaining listeners do not
//   run); catching it is the caller's business.
// - Dispatchers are shared objects: create them with std::make_shared (or a make helper), so
//   that target and currentTarget can hold them. Single-threaded: the main thread only.
// - No capture phase: listeners run at the target (phase 2) and while bubbling (phase 3).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/Event.h"
#include "platform/runtime/Callable.h"

namespace tirna {

class EventDispatcher : public Object {
public:
    EventDispatcher();
    ~EventDispatcher() override;
    static std::shared_ptr<EventDispatcher> make();

    // A null listener is a failure.
    void addEventListener(std::string_view type, CallablePtr listener, int priority = 0);
    void removeEventListener(std::string_view type, const CallablePtr& listener);
    bool hasEventListener(std::string_view type) const;
    // Runs the listeners at this object, then, when the event bubbles, at each object of the
    // eventParent() chain. Gives false when a listener prevented the default (of a cancelable
    // event). A null event is a failure.
    bool dispatchEvent(const std::shared_ptr<Event>& event);

    // The next object up the bubbling chain, or null where the chain ends.
    virtual EventDispatcher* eventParent() const { return nullptr; }

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

private:
    struct ListenerEntry;
    struct TypeListeners {
        std::string type;
        std::vector<std::shared_ptr<ListenerEntry>> entries;
    };
    struct DispatchFrame;

    TypeListeners* find(std::string_view type);
    const TypeListeners* find(std::string_view type) const;
    void runListeners(const std::shared_ptr<Event>& event, const std::shared_ptr<EventDispatcher>& holder,
                      DispatchFrame& frame);

    std::vector<TypeListeners> listeners_;
};

using EventDispatcherPtr = std::shared_ptr<EventDispatcher>;

}  // namespace tirna
