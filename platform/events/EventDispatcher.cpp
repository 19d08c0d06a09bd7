#include "platform/events/EventDispatcher.h"

#include <algorithm>

#include "platform/runtime/ClassDeclaration.h"
#include "platform/runtime/Failure.h"

namespace tirna {

struct EventDispatcher::ListenerEntry {
    CallablePtr listener;
    int priority = 0;
    // Set on removal, so that a dispatch holding a snapshot skips it.
    bool removed = false;
};

// The working lists of one dispatch. Frames are pooled by nesting depth, so that dispatching
// allocates nothing once the pool has warmed up, and nested dispatches do not share lists.
struct EventDispatcher::DispatchFrame {
    struct Link {
        EventDispatcher* dispatcher = nullptr;
        std::shared_ptr<EventDispatcher> holder;
    };
    std::vector<Link> chain;
    std::vector<std::shared_ptr<ListenerEntry>> snapshot;
    std::vector<Value> args;

    void clear() {
        chain.clear();
        snapshot.clear();
        args.clear();
    }
};

namespace {

std::shared_ptr<EventDispatcher> holderOf(EventDispatcher* d) {
    // An object outside shared ownership still gets its listeners run, with a null target.
    return std::static_pointer_cast<EventDispatcher>(d->weak_from_this().lock());
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() = default;

std::shared_ptr<EventDispatcher> EventDispatcher::make() { return std::make_shared<EventDispatcher>(); }

EventDispatcher::TypeListeners* EventDispatcher::find(std::string_view type) {
    for (auto& t : listeners_) {
        if (t.type == type) return &t;
    }
    return nullptr;
}

const EventDispatcher::TypeListeners* EventDispatcher::find(std::string_view type) const {
    for (const auto& t : listeners_) {
        if (t.type == type) return &t;
    }
    return nullptr;
}

void EventDispatcher::addEventListener(std::string_view type, CallablePtr listener, int priority) {
    if (!listener) fail("addEventListener: the listener for \"" + std::string(type) + "\" is null");
    TypeListeners* list = find(type);
    if (!list) {
        listeners_.push_back(TypeListeners{std::string(type), {}});
        list = &listeners_.back();
    }
    auto& entries = list->entries;
    for (const auto& e : entries) {
        if (e->listener == listener) return;
    }
    // After every entry of the same or a higher priority: registration order within a priority.
    auto at =
        std::find_if(entries.begin(), entries.end(), [priority](const auto& e) { return e->priority < priority; });
    auto entry = std::make_shared<ListenerEntry>();
    entry->listener = std::move(listener);
    entry->priority = priority;
    entries.insert(at, std::move(entry));
}

void EventDispatcher::removeEventListener(std::string_view type, const CallablePtr& listener) {
    TypeListeners* list = find(type);
    if (!list) return;
    auto& entries = list->entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if ((*it)->listener == listener) {
            (*it)->removed = true;
            entries.erase(it);
            return;
        }
    }
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    const TypeListeners* list = find(type);
    return list && !list->entries.empty();
}

bool EventDispatcher::dispatchEvent(const std::shared_ptr<Event>& event) {
    if (!event) fail("dispatchEvent: the event is null");

    // The thread's, not an application context's: frames of the call stack, empty between
    // dispatches.
    thread_local std::vector<std::unique_ptr<DispatchFrame>> pool;
    thread_local std::size_t depth = 0;
    if (depth == pool.size()) pool.push_back(std::make_unique<DispatchFrame>());
    DispatchFrame& frame = *pool[depth];
    ++depth;
    struct Release {
        DispatchFrame& frame;
        ~Release() {
            frame.clear();  // let go of the objects of this dispatch
            --depth;
        }
    } release{frame};

    event->resetDispatchState();
    frame.chain.push_back({this, holderOf(this)});
    if (event->bubbles()) {
        for (EventDispatcher* p = eventParent(); p; p = p->eventParent()) frame.chain.push_back({p, holderOf(p)});
    }
    event->target_ = frame.chain.front().holder;

    for (std::size_t i = 0; i < frame.chain.size(); ++i) {
        event->phase_ = i == 0 ? EventPhase::AtTarget : EventPhase::Bubbling;
        frame.chain[i].dispatcher->runListeners(event, frame.chain[i].holder, frame);
        if (event->propagationStopped_) break;
    }
    event->currentTarget_.reset();
    event->phase_ = EventPhase::None;
    return !event->defaultPrevented_;
}

void EventDispatcher::runListeners(const std::shared_ptr<Event>& event, const std::shared_ptr<EventDispatcher>& holder,
                                   DispatchFrame& frame) {
    const TypeListeners* list = find(event->type());
    if (!list || list->entries.empty()) return;
    event->currentTarget_ = holder;
    frame.snapshot.assign(list->entries.begin(), list->entries.end());
    for (const auto& entry : frame.snapshot) {
        if (entry->removed) continue;
        frame.args.assign(1, Value(event));
        entry->listener->call(frame.args);
        if (event->immediatePropagationStopped_) break;
    }
    frame.snapshot.clear();
}

const ClassRecord* EventDispatcher::classInfo() {
    return declareOnce([] {
        return ClassDeclaration<EventDispatcher>("EventDispatcher", nullptr).constructedBy(&EventDispatcher::make);
    });
}

}  // namespace tirna
