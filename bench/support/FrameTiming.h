#pragma once
// What the frame benchmarks share: the window sizes they take on the command line, the goal of
// the whole frame at each, the clock they read and the pacing of frames as the window runs them.
//
// Decisions: times are this thread's CPU time, which other work on a shared machine disturbs
// far less than wall time. Paced frames each start in a frame period of their own, after a sleep,
// as in the window: such a frame finds caches that other work has refilled, and on a virtual
// machine costs two or three times as much as one run straight after the last.

#include <time.h>

#include <optional>

namespace tirna::bench {

struct WindowSize {
    int width;
    int height;
};

// "WIDTHxHEIGHT", each side 1 to 16384; false for anything else.
bool parseWindowSize(const char* text, WindowSize& size);

// The goal of the whole frame (logic, render, push to the window) in ms; sizes without one give
// none.
std::optional<double> wholeFrameGoal(const WindowSize& size);

// This thread's CPU time in ms.
double threadCpuMs();

// Waits out the rest of each frame period, to absolute deadlines so that the periods do not
// drift by the frames' own cost.
class FramePacer {
public:
    // The first period starts now.
    explicit FramePacer(double periodMs);
    // Sleeps until the current period ends and starts the next; a frame that overran its period
    // starts the next one at once.
    void waitForNextPeriod();

private:
    long periodNs_;
    timespec next_{};
};

}  // namespace tirna::bench
