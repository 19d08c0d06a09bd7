#pragma once
// The loop driven from outside on a clock that moves only when told: the clock jumps from one
// deadline to the next instead of waiting, so the loop's scene time runs as in the program while
// nothing sleeps. The headless backend runs its loop this way, and so do benchmarks that step a
// real window's scene on a clock of their own.

namespace tirna {

class Application;
class ManualClock;

// Iterations of `application`'s loop until `clock` has moved on by `ms` (or the loop ended):
// after each one the clock moves to the next deadline, or to the end when that comes first.
// `clock` is the one the application's loop reads.
void runSteppedFor(Application& application, ManualClock& clock, double ms);

}  // namespace tirna
