#pragma once
// An axis-aligned rectangle. A rectangle with a width or height of 0 or less is empty; the
// empty rectangle is the neutral element of united().

#include <algorithm>

#include "platform/display/Point.h"

namespace tirna {

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool empty() const { return !(width > 0) || !(height > 0); }

    // The smallest rectangle holding both; an empty side gives the other one.
    Rect united(const Rect& other) const;
    // The common part; empty (all zero) when they do not overlap. Inline: the renderer asks it
    // for every pair of a drawn object and a damage rectangle, every frame.
    Rect intersected(const Rect& other) const {
        const double l = std::max(x, other.x);
        const double t = std::max(y, other.y);
        const double r = std::min(right(), other.right());
        const double b = std::min(bottom(), other.bottom());
        if (!(r > l) || !(b > t) || empty() || other.empty()) return Rect{};
        return Rect{l, t, r - l, b - t};
    }
    bool intersects(const Rect& other) const { return !intersected(other).empty(); }
    // Left and top edges inside, right and bottom edges outside. Nothing is inside an empty rect.
    bool contains(double px, double py) const;
    bool contains(Point p) const { return contains(p.x, p.y); }
    // Grown by d on every side.
    Rect inflated(double d) const { return Rect{x - d, y - d, width + 2 * d, height + 2 * d}; }

    bool operator==(const Rect& other) const = default;
};

}  // namespace tirna
