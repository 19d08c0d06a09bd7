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

// A row of n 10-pixel squares 20 pixels apart: joining any two neighbours adds the same area.
std::vector<Rect> squaresInARow(int n) {
    std::vector<Rect> squares;
    for (int i = 0; i < n; ++i) squares.push_back(Rect{30.0 * i, 0, 10, 10});
    return squares;
}

// What merging gives for n such squares past the limit: the first square took in the next ones
// until kMaxRects were left, and the others stayed as they were.
std::vector<Rect> firstSquareGrown(int n) {
    const int joined = n - static_cast<int>(DamageRegion::kMaxRects) + 1;
    std::vector<Rect> merged{Rect{0, 0, 30.0 * (joined - 1) + 10, 10}};
    for (int i = joined; i < n; ++i) merged.push_back(Rect{30.0 * i, 0, 10, 10});
    return merged;
}

// The rectangles followed by 30 single pixels 100 pixels apart, which cost more to join than
// anything among the rectangles, so that only the rectangles join past the limit.
std::vector<Rect> withDots(std::vector<Rect> rects) {
    for (int i = 0; i < 30; ++i) rects.push_back(Rect{100.0 + 100 * (i % 6), 100.0 + 100 * (i / 6), 1, 1});
    return rects;
}

TEST(DamageRegion, JoinsInTheOrderTheAreasCame) {
    // Joins are greedy and a union can waste more than its parts did, so the order of the joins
    // decides which rectangles come out.
    struct Case {
        const char* name;
        int width;
        int height;
        std::vector<Rect> added;
        std::vector<Rect> expected;
    };
    std::vector<Rect> scattered;
    for (int i = 0; i < 48; ++i) {
        scattered.push_back(Rect{static_cast<double>((i * 53) % 380), static_cast<double>((i * 97) % 280),
                                 static_cast<double>(4 + i % 5), static_cast<double>(3 + i % 7)});
    }
    // clang-format off
    const Case cases[] = {
        // The third area lies inside the second but joins the first cheaply, which then overlaps the second.
        {"the first rectangle that takes an area cheaply takes it", 200, 100,
         {{10, 30, 30, 15}, {40, 30, 30, 25}, {40, 40, 5, 5}}, {{10, 30, 60, 25}}},
        // The first joins the second cheaply and only then overlaps the third.
        {"a rectangle takes in the others in turn", 200, 100,
         {{25, 20, 10, 10}, {35, 30, 5, 30}, {30, 5, 25, 20}, {25, 35, 15, 20}}, {{25, 5, 30, 55}}},
        {"joined rectangles keep the place of the first", 200, 100,
         {{10, 30, 25, 20}, {10, 20, 30, 10}, {25, 35, 25, 25}}, {{10, 30, 40, 30}, {10, 20, 30, 10}}},
        // The first overlaps the third, then the fourth; grown so, it is a pixel too costly to join the second.
        {"a grown rectangle meets the others in turn", 100, 53,
         {{25, 25, 20, 25}, {70, 25, 5, 20}, {35, 45, 35, 35}, {55, 20, 5, 10}}, {{25, 20, 45, 33}, {70, 25, 5, 20}}},
        {"an area added again counts once", 200, 100,
         {{10, 10, 5, 5}, {10, 10, 5, 5}, {10.5, 10, 4, 5}}, {{10, 10, 5, 5}}},
        {"past the limit, ties go to the first pair", 1100, 100, squaresInARow(36), firstSquareGrown(36)},
        {"and so with many more rectangles", 3900, 100, squaresInARow(130), firstSquareGrown(130)},
        // The third and fourth join first; the grown third then costs the first as much as its
        // partner, the second, which it keeps and joins next.
        {"past the limit, a partner as cheap as a grown rectangle stays", 800, 800,
         withDots({{8, 22, 2, 2}, {14, 24, 8, 8}, {14, 12, 2, 6}, {10, 4, 2, 2}}),
         withDots({{8, 22, 14, 10}, {10, 4, 6, 14}})},
        {"scattered areas past the limit", 400, 300, scattered,
         {{0, 0, 25, 17}, {52, 68, 22, 47}, {105, 165, 7, 34}, {159, 11, 23, 20}, {211, 79, 9, 36},
          {265, 205, 25, 22}, {318, 22, 21, 16}, {371, 119, 6, 3}, {44, 216, 23, 18}, {97, 33, 24, 19},
          {150, 130, 25, 20}, {203, 227, 21, 21}, {256, 44, 22, 22}, {309, 141, 23, 16}, {362, 238, 24, 17},
          {35, 55, 4, 4}, {88, 152, 5, 5}, {141, 249, 22, 20}, {194, 66, 7, 7}, {247, 163, 8, 8},
          {300, 260, 4, 9}, {353, 77, 5, 3}, {26, 174, 6, 4}, {79, 271, 7, 5}, {132, 88, 8, 6},
          {185, 185, 4, 7}, {238, 2, 5, 8}, {291, 99, 6, 9}, {344, 196, 7, 3}, {123, 207, 5, 6},
          {229, 121, 7, 8}, {8, 132, 5, 4}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        DamageRegion region;
        region.reset(c.width, c.height);
        for (const Rect& r : c.added) region.add(r);
        region.merge();
        EXPECT_EQ(region.rects(), c.expected) << c.name;
    }
}

TEST(DamageRegion, RoundsOutAndClipsAtTheEdges) {
    struct Case {
        const char* name;
        int width;
        int height;
        Rect added;
        std::vector<Rect> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"a sliver inside a pixel is that pixel", 200, 100, {5.5, 5.5, 1e-9, 1e-9}, {{5, 5, 1, 1}}},
        {"an area over the right edge keeps its last pixel", 200, 100, {199.5, 0, 10, 10}, {{199, 0, 1, 10}}},
        {"a huge area is the window", 200, 100, {-1e300, -1e300, 2e300, 2e300}, {{0, 0, 200, 100}}},
        {"an area far off the window is dropped", 200, 100, {1e300, 0, 10, 10}, {}},
        {"an empty window takes nothing", 0, 0, {0, 0, 10, 10}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        DamageRegion region;
        region.reset(c.width, c.height);
        region.add(c.added);
        region.merge();
        EXPECT_EQ(region.rects(), c.expected) << c.name;
    }
}

TEST(DamageRegion, AFrameMayAddWhatTheLastOneDid) {
    for (const bool merged : {true, false}) {
        DamageRegion region;
        region.reset(200, 100);
        region.add(Rect{10, 10, 5, 5});
        if (merged) region.merge();
        region.reset(200, 100);
        region.add(Rect{10, 10, 5, 5});
        region.merge();
        EXPECT_EQ(region.rects(), (std::vector<Rect>{{10, 10, 5, 5}})) << "last frame merged: " << merged;
    }
}

TEST(DamageRegion, IntersectsWhereARectangleOverlapsTheArea) {
    // Six squares, so that the answer may come from any of them. Edges that only touch do not
    // overlap, and a fractional edge counts where it lies.
    DamageRegion region;
    region.reset(200, 100);
    for (int i = 0; i < 6; ++i) region.add(Rect{10.0 + 30 * i, 10, 10, 10});
    region.merge();
    ASSERT_EQ(region.rects().size(), 6u);
    struct Case {
        const char* name;
        Rect area;
        bool expected;
    };
    // clang-format off
    const Case cases[] = {
        {"inside the first", {12, 12, 2, 2}, true},
        {"inside the last", {162, 12, 2, 2}, true},
        {"between two", {25, 10, 10, 10}, false},
        {"touching a right edge", {20, 10, 5, 5}, false},
        {"touching a left edge", {5, 10, 5, 5}, false},
        {"a fraction over a left edge", {5, 10, 5.001, 5}, true},
        {"a fraction left of a right edge", {169.999, 19.999, 1, 1}, true},
        {"across the window", {-1e300, 15, 2e300, 1}, true},
        {"past the last", {170, 0, 1e300, 1e300}, false},
        {"empty", {15, 15, 0, 5}, false},
        {"with a NaN edge", {kNaN, 10, 5, 5}, false},
        {"with an infinite width", {-kInf, 10, kInf, 5}, false},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(region.intersects(c.area), c.expected) << c.name;

    region.reset(200, 100);
    region.add(Rect{10, 10, 10, 10});
    region.merge();
    EXPECT_TRUE(region.intersects(Rect{19.5, 19.5, 5, 5})) << "one rectangle";
    EXPECT_FALSE(region.intersects(Rect{20, 10, 5, 5})) << "one rectangle";
}

}  // namespace
}  // namespace tirna
