#pragma once
// Puts the platform's process-wide registries back to their start state when it is made and
// again when it goes, so that a test neither sees what an earlier one left nor leaves anything
// behind, even when an assertion ends it early. A fixture holds one as its first member (made
// before SetUp, gone after TearDown); a plain test holds one as a local.
//
// Covered: the asset system, the font registry, the entry points, Application's backend factory
// and terminate hook, the scheduler that new timers attach to, and the random source (seeded
// with kSeed, scripted values dropped). The class registry is not reset: classes register once
// per process, as in the program.

#include <cstdint>

#include "platform/app/Application.h"
#include "platform/app/EntryPoints.h"
#include "platform/assets/Assets.h"
#include "platform/assets/FontRegistry.h"
#include "platform/runtime/Random.h"
#include "platform/timer/TimerScheduler.h"

namespace tirna::test {

class RegistryReset {
public:
    // Fixed, so that a test drawing random numbers sees the same ones on every run.
    static constexpr std::uint64_t kSeed = 1;

    RegistryReset() { resetPlatform(); }
    ~RegistryReset() { resetPlatform(); }
    RegistryReset(const RegistryReset&) = delete;
    RegistryReset& operator=(const RegistryReset&) = delete;

private:
    static void resetPlatform() {
        Assets::reset();
        FontRegistry::reset();
        EntryPoints::clear();
        Application::setBackendFactory(nullptr);
        Application::setTerminateHook(nullptr);
        TimerScheduler::setCurrent(nullptr);
        // Seeding also drops the scripted values.
        Random::seed(kSeed);
    }
};

}  // namespace tirna::test
