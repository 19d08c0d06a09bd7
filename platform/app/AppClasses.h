#pragma once
// Registration of the application layer's classes in the class registry.

namespace tirna {

// Enters Application, Window, Preloader and DefaultPreloader (and the display and timer classes
// they build on). Idempotent.
void registerAppClasses();

}  // namespace tirna
