/*
 * Moves a manual clock from deadline to deadline between the application's iterations, so scene
 * time passes and nothing sleeps.
 */
#include "platform/backend/SteppedLoop.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/timer/ManualClock.h"

namespace tirna {

void runSteppedFor(Application& application, ManualClock& clock, double ms) {
    double end = clock.now() + ms;
    while (!application.loopEnded()) {
        application.iterate();
        if (application.loopEnded()) break;
        double next = application.nextDeadline();
        // With now 0, ms 100 and the next deadline at 250, the clock goes to 100 and the run
        // stops.
        if (next > end) {
            clock.set(std::max(clock.now(), end));
            break;
        }
        clock.set(std::max(clock.now(), next));
    }
}

}  // namespace tirna
