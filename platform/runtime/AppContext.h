#pragma once
// The state of one application in one object, as Dear ImGui keeps its state in one context: the
// random source, the scheduler that new timers attach to, the asset system, the font registry,
// the entry points, the command line, the backend factory, terminate hook and current
// application, the start-up's document constructor, running application and preload lists, and
// the scene log's sink. The static functions that read this state (Random::next,
// Assets::getMovieClip, CommandLine::arguments, ...) read it from the current context.
//
// Each layer keeps the type of its own state in its own source and asks the context for it
// (get<T>): the object model, which every layer sees, names no type of theirs.
//
// Decisions:
// - The program's main makes its context and installs it first; the process ends through
//   std::exit while the application runs, which leaves main's frame, and the context in it,
//   alone. A test installs a fresh context for its scope, and nothing it sets reaches the next
//   test. Without an installed context, the current one is a default made on first use and
//   never destroyed, which tests of single objects share.
// - A context makes each part of its state on first use and destroys its parts newest first;
//   a part that a destructor asks for again meanwhile is made anew and destroyed too.
// - What stays process-wide says why beside it: the class registry, fontconfig's added files,
//   Xlib's error handler, the OS's window box and its redirects, and the nesting of frame
//   scripts and event dispatches on the call stack.
// Main thread only.

#include <array>
#include <cstddef>
#include <memory>

namespace tirna {

class AppContext {
public:
    AppContext();
    // Destroys the parts; a context destroyed while current leaves the default one current.
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The installed context, else the process's default one.
    static AppContext& current() { return installed_ ? *installed_ : processDefault(); }
    // Makes the context current (null: the default one) and gives the one it replaces (null for
    // the default one).
    static AppContext* makeCurrent(AppContext* context);

    // This context's state of type T, value-initialised on first use.
    template <class T>
    T& get();

    // Destroys every part, newest first; the context is then as new.
    void clear();

private:
    struct PartBase {
        virtual ~PartBase() = default;
    };
    template <class T>
    struct Part : PartBase {
        T value{};
    };

    // More kinds of state than the program has, with room to grow; a fixed array keeps the
    // part one load away.
    static constexpr std::size_t kCapacity = 16;

    static AppContext& processDefault();
    static std::size_t newSlot();
    template <class T>
    static std::size_t slotOf() {
        static const std::size_t slot = newSlot();
        return slot;
    }
    PartBase& adopt(std::size_t slot, std::unique_ptr<PartBase> part);

    static inline AppContext* installed_ = nullptr;

    std::array<std::unique_ptr<PartBase>, kCapacity> parts_;
    // Slots in the order their parts were made, for destruction newest first.
    std::array<std::size_t, kCapacity> order_{};
    std::size_t made_ = 0;
};

template <class T>
T& AppContext::get() {
    const std::size_t slot = slotOf<T>();
    PartBase* part = parts_[slot].get();
    if (!part) part = &adopt(slot, std::make_unique<Part<T>>());
    return static_cast<Part<T>*>(part)->value;
}

}  // namespace tirna
