/*
 * Parses window sizes, looks up the whole-frame goal for a size, reads this thread's CPU clock,
 * and paces frames to absolute deadlines on the monotonic clock.
 */
#include "bench/support/FrameTiming.h"

#include <cstdio>

namespace tirna::bench {

namespace {

constexpr long kSecondNs = 1000000000L;

// Compares seconds first and nanoseconds second, which holds only while tv_nsec stays below one
// second.
bool before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

bool parseWindowSize(const char* text, WindowSize& size) {
    int w = 0;
    int h = 0;
    char tail = 0;
    // %c takes any trailing character, so "500x707px" makes sscanf return 3 and is refused.
    if (std::sscanf(text, "%dx%d%c", &w, &h, &tail) != 2) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    size = WindowSize{w, h};
    return true;
}

std::optional<double> wholeFrameGoal(const WindowSize& size) {
    if (size.width == 500 && size.height == 707) return 0.4;
    if (size.width == 1920 && size.height == 1080) return 0.8;
    return std::nullopt;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

FramePacer::FramePacer(double periodMs) : periodNs_(static_cast<long>(periodMs * 1e6)) {
    clock_gettime(CLOCK_MONOTONIC, &next_);
}

void FramePacer::waitForNextPeriod() {
    // For example, 990,000,000 + 16,666,666 ns carries into the seconds and leaves 6,666,666 ns.
    next_.tv_nsec += periodNs_;
    next_.tv_sec += next_.tv_nsec / kSecondNs;
    next_.tv_nsec %= kSecondNs;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Once the deadline has passed, the next period counts from now, so no sleeps are owed.
    if (!before(now, next_)) {
        next_ = now;
        return;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next_, nullptr);
}

}  // namespace tirna::bench
