#pragma once
// Registration of the event layer's classes in the class registry.

namespace tirna {

// Enters EventDispatcher, Event, MouseEvent, TimerEvent, FullScreenEvent and UncaughtErrorEvent.
// Idempotent; each class's classInfo() also registers it (and its superclasses) on first use.
void registerEventClasses();

}  // namespace tirna
