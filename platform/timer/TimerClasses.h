#pragma once
// Registration of the timer layer's classes in the class registry.

namespace tirna {

// Enters Timer (and the event classes it builds on). Idempotent.
void registerTimerClasses();

}  // namespace tirna
