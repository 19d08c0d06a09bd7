#pragma once
// The area to repaint in one render: whole-pixel rectangles collected while the display list is
// walked, then merged into at most kMaxRects so that the repaint and the window upload stay cheap.
//
// Merging is greedy: two rectangles join when they overlap or their union wastes little area;
// when more than kMaxRects remain, the pair whose union grows least is joined. The rectangles
// that come out never overlap, so a pixel is repainted once. When the damage covers most of the
// window it becomes the whole window. Nothing is allocated once the vectors have grown.
//
// The bookkeeping, a few thousand rectangle tests a frame, runs on whole pixels in ints, with the
// rectangles kept four to a quad: one SSE2 test of edges against a reach that no cheap join can
// exceed rules out four rectangles at once, before any area is worked out, and the growths of
// joins past the limit are worked out four at a time and kept in a table while the rectangles are
// few. The result is the same, rectangle for rectangle and in the same order, as testing each
// pair in turn. rects() and bounds() are set by merge().

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display/Rect.h"

namespace tirna {

class DamageRegion {
public:
    static constexpr std::size_t kMaxRects = 32;

    // The window the damage is clipped to; clears the region.
    void reset(int width, int height);
    // Adds an area in pixels: rounded out to whole pixels and clipped to the window.
    void add(const Rect& area);
    void addAll() { add(Rect{0, 0, static_cast<double>(width_), static_cast<double>(height_)}); }
    bool empty() const { return boxes_.size == 0; }
    // Joins the collected rectangles; call once after the last add.
    void merge();
    const std::vector<Rect>& rects() const { return rects_; }
    // The bounding box of rects().
    const Rect& bounds() const { return bounds_; }
    // Does the area overlap one of the rectangles?
    bool intersects(const Rect& area) const;

private:
    // A rectangle in whole pixels: left and top edges inside, right and bottom edges outside.
    struct Box {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;

        std::int64_t area() const { return std::int64_t{x1 - x0} * (y1 - y0); }
        bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
        Box united(const Box& o) const;
        std::int64_t unitedArea(const Box& o) const;
        // Is the union cheap enough to take at once (see kFreeWaste)?
        bool joinsCheaply(const Box& o) const;
        // The area within which another box must lie to join this one cheaply or overlap it.
        Box reach() const;
    };

    // The rectangles, four to a quad with one array per edge, so that one SSE2 register holds
    // the same edge of four boxes. The last quad is padded with boxes that overlap nothing, and a
    // box joined into another during a merge becomes one of those.
    struct Boxes {
        static constexpr std::size_t kLanes = 4;
        // Its left edge lies right of every right edge, and so on: it overlaps nothing.
        static constexpr Box kNowhere{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        struct Quad {
            alignas(16) int x0[kLanes];
            int y0[kLanes];
            int x1[kLanes];
            int y1[kLanes];
        };

        std::vector<Quad> quads;
        std::size_t size = 0;  // boxes, including those removed during a merge

        std::size_t quadCount() const { return (size + kLanes - 1) / kLanes; }
        void clear();
        void push(const Box& box);
        Box at(std::size_t i) const {
            const Quad& q = quads[i / kLanes];
            const std::size_t k = i % kLanes;
            return Box{q.x0[k], q.y0[k], q.x1[k], q.y1[k]};
        }
        void set(std::size_t i, const Box& box) {
            Quad& q = quads[i / kLanes];
            const std::size_t k = i % kLanes;
            q.x0[k] = box.x0;
            q.y0[k] = box.y0;
            q.x1[k] = box.x1;
            q.y1[k] = box.y1;
        }
        void remove(std::size_t i) { set(i, kNowhere); }
        // A box in use has its left edge inside the window, so never INT_MAX.
        bool removed(std::size_t i) const { return quads[i / kLanes].x0[i % kLanes] == kNowhere.x0; }
        // Bit k set when box kLanes * quad + k overlaps `probe`.
        unsigned overlapMask(std::size_t quad, const Box& probe) const;
        // Drops the removed boxes, keeping the order of the others.
        void compact();
    };
    class Merge;

    // merge()'s last step; sets rects_ and bounds_.
    void repaintAllIfMostlyDamaged();

    int width_ = 0;
    int height_ = 0;
    Boxes boxes_;
    std::vector<Rect> rects_;
    Rect bounds_;
    // merge()'s working state, kept to reuse its memory: each rectangle's cheapest partner to
    // join with and what that join would add, and what joining each pair would add.
    std::vector<std::size_t> partner_;
    std::vector<std::int64_t> growth_;
    std::vector<std::int64_t> table_;
};

}  // namespace tirna
