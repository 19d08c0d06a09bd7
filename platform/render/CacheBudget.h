#pragma once
// The pixels that the raster caches of one renderer may hold together. Shared (by pointer) with
// every cache, so a cache released after its renderer is gone still has a counter to return to.

#include <cstdint>

namespace tirna {

class CacheBudget {
public:
    // The limit and the largest single raster, in pixels.
    void setLimits(std::int64_t total, std::int64_t single) {
        total_ = total;
        single_ = single;
    }
    bool admits(std::int64_t pixels) const { return pixels <= single_ && used_ + pixels <= total_; }
    void take(std::int64_t pixels) { used_ += pixels; }
    void give(std::int64_t pixels) { used_ -= pixels; }
    std::int64_t used() const { return used_; }

private:
    std::int64_t total_ = 0;
    std::int64_t single_ = 0;
    std::int64_t used_ = 0;
};

}  // namespace tirna
