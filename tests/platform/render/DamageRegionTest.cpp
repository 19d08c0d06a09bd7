#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/render/DamageRegion.h"

namespace tirna {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(DamageRegion, MergesRoundsAndClips) {
    struct Case {
        const char* name;
        std::vector<Rect> added;
        std::vector<Rect> expected;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"empty and outside areas are dropped", {{5, 5, 0, 10}, {-50, -50, 10, 10}, {200, 0, 5, 5}}, {}},
        {"rounded out and clipped", {{-2.5, 10.2, 10, 5.5}}, {{0, 10, 8, 6}}},
        {"overlapping areas join", {{10, 10, 20, 20}, {20, 20, 20, 20}}, {{10, 10, 30, 30}}},
        {"a contained area adds nothing", {{10, 10, 40, 40}, {20, 20, 5, 5}}, {{10, 10, 40, 40}}},
        {"distant areas stay apart", {{0, 0, 10, 10}, {150, 90, 10, 10}}, {{0, 0, 10, 10}, {150, 90, 10, 10}}},
        {"near neighbours join", {{0, 0, 10, 10}, {12, 0, 10, 10}}, {{0, 0, 22, 10}}},
        {"most of the window becomes all of it", {{0, 0, 200, 35}, {0, 65, 200, 35}}, {{0, 0, 200, 100}}},
        {"areas with a NaN edge are dropped", {{kNaN, 0, 10, 10}, {-kInf, 0, kInf, 10}, {0, kNaN, 10, 10}}, {}},
    };
    for (const Case& c : cases) {
        DamageRegion region;
        region.reset(200, 100);
        for (const Rect& r : c.added) region.add(r);
        region.merge();
        EXPECT_EQ(region.rects(), c.expected) << c.name;
    }
}

TEST(DamageRegion, ManyScatteredAreasBecomeAFewDisjointOnesCoveringAll) {
    // Enough areas that the count limit forces joins, whose unions then reach other rectangles.
    DamageRegion region;
    region.reset(1000, 1000);
    std::vector<Rect> added;
    for (int i = 0; i < 150; ++i) {
        added.push_back(Rect{static_cast<double>((i * 137) % 950), static_cast<double>((i * 311) % 950), 8, 8});
        region.add(added.back());
    }
    region.merge();
    const std::vector<Rect>& rects = region.rects();
    EXPECT_LE(rects.size(), DamageRegion::kMaxRects);
    for (const Rect& r : added) {
        EXPECT_TRUE(region.intersects(r));
        bool inside = false;
        for (const Rect& d : rects) inside = inside || d.intersected(r) == r;
        EXPECT_TRUE(inside) << r.x << "," << r.y;
    }
    // Repainted once: no pixel lies in two rectangles.
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].intersects(rects[j])) << i << " " << j;
    }
    EXPECT_FALSE(region.intersects(Rect{-20, -20, 5, 5}));
}

}  // namespace
}  // namespace tirna
