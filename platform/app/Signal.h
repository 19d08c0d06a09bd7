#pragma once
// A small event signal: listeners (callables) with a priority and a once-only flag, called in
// turn by dispatch. Used where a plain callback list serves better than the display list's
// event objects: the application's exit, the preloader's progress and completion.
//
// - Order: higher priority first, then the order of adding. Adding a listener that is already
//   there (the same callable object) changes nothing.
// - A once-only listener is removed before it is called.
// - A listener removed during a dispatch does not run later in it; one added during a dispatch
//   waits for the next.
// - cancel() from a listener marks the dispatch as cancelled and calls no further listener;
//   canceled() tells the dispatcher afterwards. Each dispatch starts uncancelled.
// - A failure thrown by a listener leaves dispatch at once.
// Main thread only.

#include <type_traits>
#include <vector>

#include "platform/runtime/Callable.h"

namespace tirna {

// An argument of dispatch's variadic form: any value but a whole argument list.
template <class T>
concept SignalArgument = !std::is_same_v<std::remove_cvref_t<T>, std::vector<Value>>;

class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // A null listener is a failure.
    void add(CallablePtr listener, bool once = false, int priority = 0);
    void remove(const CallablePtr& listener);
    void removeAll();
    bool has(const CallablePtr& listener) const;
    std::size_t size() const { return entries_.size(); }

    void dispatch(const std::vector<Value>& args);
    template <SignalArgument... Args>
    void dispatch(Args&&... args) {
        dispatch(std::vector<Value>{Value(std::forward<Args>(args))...});
    }

    void cancel() { canceled_ = true; }
    bool canceled() const { return canceled_; }

private:
    struct Entry {
        CallablePtr listener;
        bool once;
        int priority;
        bool removed;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    bool canceled_ = false;
};

}  // namespace tirna
