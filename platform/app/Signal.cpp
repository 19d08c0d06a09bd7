/*
 * Keeps listener entries sorted by priority and calls them in that order; the entries are shared
 * pointers, so a dispatch's copy sees removals through their removed flag.
 */
#include "platform/app/Signal.h"

#include <algorithm>

#include "platform/runtime/Failure.h"

namespace tirna {

void Signal::add(CallablePtr listener, bool once, int priority) {
    if (!listener) fail("Signal: null listener");
    if (has(listener)) return;
    // Inserting before the first lower priority keeps the adding order among equals: with
    // priorities 5 and 0, a new 3 goes between them and a new 0 goes after the last 0.
    auto at = std::find_if(entries_.begin(), entries_.end(),
                           [priority](const std::shared_ptr<Entry>& e) { return e->priority < priority; });
    entries_.insert(at, std::make_shared<Entry>(Entry{std::move(listener), once, priority, false}));
}

void Signal::remove(const CallablePtr& listener) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->listener == listener) {
            (*it)->removed = true;
            entries_.erase(it);
            return;
        }
    }
}

void Signal::removeAll() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
}

bool Signal::has(const CallablePtr& listener) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const std::shared_ptr<Entry>& e) { return e->listener == listener; });
}

void Signal::dispatch(const std::vector<Value>& args) {
    canceled_ = false;
    // The snapshot keeps listeners added meanwhile out of this dispatch; the shared entries let
    // a removal during it be seen.
    std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& entry : snapshot) {
        if (entry->removed) continue;
        // Removed before the call, so a listener that fails or dispatches again is not run twice.
        if (entry->once) remove(entry->listener);
        entry->listener->call(args);
        if (canceled_) break;
    }
}

}  // namespace tirna
