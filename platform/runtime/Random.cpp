/*
 * Keeps one Source per application context, so contexts draw independently; next takes pending
 * scripted values before drawing from the seeded engine.
 */
#include "platform/runtime/Random.h"

#include <algorithm>
#include <deque>
#include <random>

#include "platform/runtime/AppContext.h"

namespace tirna {

namespace {

struct Source {
    std::mt19937_64 engine{std::random_device{}()};
    std::deque<std::int32_t> scripted;
};

Source& source() { return AppContext::current().get<Source>(); }

}  // namespace

std::int32_t Random::next(std::int32_t n) {
    if (n <= 0) return 0;
    Source& s = source();
    if (!s.scripted.empty()) {
        std::int32_t v = s.scripted.front();
        s.scripted.pop_front();
        // With n of 5, a scripted 7 gives 4 and a scripted -2 gives 0.
        return std::clamp(v, 0, n - 1);
    }
    std::uniform_int_distribution<std::int32_t> d(0, n - 1);
    return d(s.engine);
}

void Random::seed(std::uint64_t seed) {
    source().engine.seed(seed);
    // Seeding also drops pending scripted values, so the seeded sequence starts with the next
    // call.
    source().scripted.clear();
}

void Random::script(std::vector<std::int32_t> values) {
    auto& q = source().scripted;
    q.insert(q.end(), values.begin(), values.end());
}

std::size_t Random::scriptedLeft() { return source().scripted.size(); }

}  // namespace tirna
