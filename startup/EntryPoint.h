#pragma once
// The program's entry: console preparation, then, inside the protected region, the registration
// of every class, the static initialisation and ApplicationMain.main. A failure that reaches it
// is shown in the "Error" box and the result is -1; the result is 0 when main returned (the
// exit event was cancelled).

namespace tirna {

int entryPoint();

// Enters every class of the platform and of the program in the class registry.
void registerAllClasses();

}  // namespace tirna
