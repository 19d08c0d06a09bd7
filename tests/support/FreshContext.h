#pragma once
// Gives a test an application context of its own while it lives: everything the platform and the
// program keep per application (the asset system, the fonts, the entry points, the command line,
// the backend factory and terminate hook, the timer scheduler, the running application, the
// document constructor, the preload lists, the log sink) starts as new, and nothing the test sets
// reaches the next one, even when an assertion ends it early. A fixture holds one as its first
// member (made before SetUp, gone after TearDown); a plain test holds one as a local.
//
// The random source is seeded with kSeed. The class registry is not reset: classes register once
// per process, as in the program.

#include <cstdint>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Random.h"

namespace tirna::test {

class FreshContext {
public:
    // Fixed, so that a test drawing random numbers sees the same ones on every run.
    static constexpr std::uint64_t kSeed = 1;

    FreshContext() : previous_(AppContext::makeCurrent(&context_)) { Random::seed(kSeed); }
    ~FreshContext() {
        // Ended while still current: what its parts' destructors ask for (the running
        // application looks for its timer scheduler) is this context's, not the next test's.
        context_.clear();
        AppContext::makeCurrent(previous_);
    }
    FreshContext(const FreshContext&) = delete;
    FreshContext& operator=(const FreshContext&) = delete;

private:
    AppContext context_;
    AppContext* previous_;
};

}  // namespace tirna::test
