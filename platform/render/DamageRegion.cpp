#include "platform/render/DamageRegion.h"

#include <cmath>

namespace tirna {
namespace {

double areaOf(const Rect& r) { return r.width * r.height; }

// Unions that waste less than this many pixels beyond the two areas are taken at once: touching
// neighbours join, while scattered small changes (sparks, twinkles) stay apart, so the area
// repainted stays close to the area that changed.
constexpr double kFreeWaste = 8.0 * 8.0;

}  // namespace

void DamageRegion::reset(int width, int height) {
    width_ = width;
    height_ = height;
    rects_.clear();
    bounds_ = Rect{};
}

void DamageRegion::add(const Rect& area) {
    if (area.empty()) return;
    double x0 = std::floor(area.x);
    double y0 = std::floor(area.y);
    double x1 = std::ceil(area.right());
    double y1 = std::ceil(area.bottom());
    x0 = std::max(x0, 0.0);
    y0 = std::max(y0, 0.0);
    x1 = std::min(x1, static_cast<double>(width_));
    y1 = std::min(y1, static_cast<double>(height_));
    // Written so that a NaN edge drops the area: the rectangles end up as ints in the backend.
    if (!(x1 > x0) || !(y1 > y0)) return;
    Rect r{x0, y0, x1 - x0, y1 - y0};
    // Most frames add a rectangle next to or inside one already there; catching that here keeps
    // the list short before merge() runs.
    for (Rect& existing : rects_) {
        Rect joined = existing.united(r);
        if (areaOf(joined) <= areaOf(existing) + areaOf(r) + kFreeWaste) {
            existing = joined;
            return;
        }
    }
    rects_.push_back(r);
}

void DamageRegion::joinInto(std::size_t keep, std::size_t drop) {
    rects_[keep] = rects_[keep].united(rects_[drop]);
    rects_[drop] = rects_.back();
    rects_.pop_back();
}

void DamageRegion::merge() {
    // Joining can make a rectangle that now overlaps another one, so repeat until stable.
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t i = 0; i < rects_.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                Rect u = rects_[i].united(rects_[j]);
                if (rects_[i].intersects(rects_[j]) || areaOf(u) <= areaOf(rects_[i]) + areaOf(rects_[j]) + kFreeWaste) {
                    joinInto(i, j);
                    joined = true;
                    break;
                }
            }
        }
    }
    while (rects_.size() > kMaxRects) {
        std::size_t bestI = 0;
        std::size_t bestJ = 1;
        double bestGrowth = INFINITY;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                double growth = areaOf(rects_[i].united(rects_[j])) - areaOf(rects_[i]) - areaOf(rects_[j]);
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        joinInto(bestI, bestJ);
    }
    bounds_ = Rect{};
    double total = 0;
    for (const Rect& r : rects_) {
        bounds_ = bounds_.united(r);
        total += areaOf(r);
    }
    // Past this share the per-rectangle overhead buys nothing over one full repaint.
    double window = static_cast<double>(width_) * static_cast<double>(height_);
    if (rects_.size() > 1 && total > 0.6 * window) {
        rects_.clear();
        rects_.push_back(Rect{0, 0, static_cast<double>(width_), static_cast<double>(height_)});
        bounds_ = rects_.front();
    }
}

bool DamageRegion::intersects(const Rect& area) const {
    if (!bounds_.intersects(area)) return false;
    if (rects_.size() == 1) return true;
    for (const Rect& r : rects_) {
        if (r.intersects(area)) return true;
    }
    return false;
}

}  // namespace tirna
