#pragma once
// The area to repaint in one render: whole-pixel rectangles collected while the display list is
// walked, then merged into at most kMaxRects so that the repaint and the window upload stay cheap.
//
// Merging is greedy: two rectangles join when they overlap or their union wastes little area;
// when more than kMaxRects remain, the pair whose union grows least is joined. The rectangles
// that come out never overlap, so a pixel is repainted once. When the damage covers most of the
// window it becomes the whole window. Nothing is allocated once the vectors have grown.

#include <cstddef>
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
    bool empty() const { return rects_.empty(); }
    // Joins the collected rectangles; call once after the last add.
    void merge();
    const std::vector<Rect>& rects() const { return rects_; }
    // The bounding box of rects().
    const Rect& bounds() const { return bounds_; }
    // Does the area overlap one of the rectangles?
    bool intersects(const Rect& area) const;

private:
    // merge()'s last step; sets bounds_.
    void repaintAllIfMostlyDamaged();

    int width_ = 0;
    int height_ = 0;
    std::vector<Rect> rects_;
    Rect bounds_;
    // merge()'s working state, kept to reuse its memory: whether each rectangle is still there,
    // and its cheapest partner to join with and what that join would add.
    std::vector<char> alive_;
    std::vector<std::size_t> partner_;
    std::vector<double> growth_;
};

}  // namespace tirna
