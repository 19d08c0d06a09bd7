/*
 * Rect operations whose empty-rectangle rules keep united() neutral and contains() half-open.
 */
#include "platform/display/Rect.h"

#include <algorithm>

namespace tirna {

Rect Rect::united(const Rect& other) const {
    // Two empty inputs give the all-zero rect rather than either one: {5,5,0,3} united with
    // {1,1,-2,0} gives {0,0,0,0}.
    if (empty()) return other.empty() ? Rect{} : other;
    if (other.empty()) return *this;
    const double l = std::min(x, other.x);
    const double t = std::min(y, other.y);
    const double r = std::max(right(), other.right());
    const double b = std::max(bottom(), other.bottom());
    return Rect{l, t, r - l, b - t};
}

bool Rect::contains(double px, double py) const {
    // In {0,0,10,10}, the point (0,0) is inside and (10,5) is not.
    return !empty() && px >= x && px < right() && py >= y && py < bottom();
}

}  // namespace tirna
