#pragma once
// The program's entry: console preparation and SDL's box for the "Error" box, then, inside the
// protected region, the registration of every class, the static initialisation and
// ApplicationMain.main. A failure that reaches it is shown in the "Error" box and the result is
// -1; the result is 0 when main returned (the exit event was cancelled).

#include <functional>

namespace tirna {

int entryPoint();

// The protected region: runs the body and gives 0, or shows a failure that escapes it in the
// "Error" box and gives -1.
int runProtected(const std::function<void()>& body);

// The program's static set-up: the SDL backend and the document class that start constructs.
void initialiseStatics();

// Enters every class of the platform and of the program in the class registry.
void registerAllClasses();

}  // namespace tirna
