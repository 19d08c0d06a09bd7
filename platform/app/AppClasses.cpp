/*
 * Calls the display and timer registrations first, then each application class's classInfo, so
 * that the classes these build on are entered before them.
 */
#include "platform/app/AppClasses.h"

#include "platform/app/Application.h"
#include "platform/app/DefaultPreloader.h"
#include "platform/app/Preloader.h"
#include "platform/app/Window.h"
#include "platform/display/DisplayClasses.h"
#include "platform/timer/TimerClasses.h"

namespace tirna {

void registerAppClasses() {
    registerDisplayClasses();
    registerTimerClasses();
    Application::classInfo();
    Window::classInfo();
    Preloader::classInfo();
    DefaultPreloader::classInfo();
}

}  // namespace tirna
