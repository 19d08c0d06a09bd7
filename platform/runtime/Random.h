#pragma once
// The source of random integers of the current application context. Tests seed it, or script
// the values it gives next.

#include <cstdint>
#include <vector>

namespace tirna {

class Random {
public:
    // Uniform in 0 to n-1; 0 when n <= 0, without drawing. A scripted value comes first,
    // clamped to the range.
    static std::int32_t next(std::int32_t n);
    static void seed(std::uint64_t seed);
    // Values given, in order, by the next calls before the generator is used again.
    static void script(std::vector<std::int32_t> values);
    static std::size_t scriptedLeft();
};

}  // namespace tirna
