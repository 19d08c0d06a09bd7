#include "platform/render/DamageRegion.h"

#include <algorithm>
#include <cmath>

namespace tirna {
namespace {

// Unions that waste less than this many pixels beyond the two areas are taken at once: touching
// neighbours join, while scattered small changes (sparks, twinkles) stay apart, so the area
// repainted stays close to the area that changed.
constexpr double kFreeWaste = 8.0 * 8.0;

// Written out rather than through Rect: merging runs these on every pair, every frame.
double areaOf(const Rect& r) { return r.width * r.height; }

double unionArea(const Rect& a, const Rect& b) {
    double w = std::max(a.x + a.width, b.x + b.width) - std::min(a.x, b.x);
    double h = std::max(a.y + a.height, b.y + b.height) - std::min(a.y, b.y);
    return w * h;
}

Rect unionOf(const Rect& a, const Rect& b) {
    double x = std::min(a.x, b.x);
    double y = std::min(a.y, b.y);
    return Rect{x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Overlapping rectangles must join (each pixel is repainted once); others when it is cheap.
bool worthJoining(const Rect& a, const Rect& b) {
    return overlap(a, b) || unionArea(a, b) <= areaOf(a) + areaOf(b) + kFreeWaste;
}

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
        if (unionArea(existing, r) <= areaOf(existing) + areaOf(r) + kFreeWaste) {
            existing = unionOf(existing, r);
            return;
        }
    }
    rects_.push_back(r);
}

std::size_t DamageRegion::joinInto(std::size_t keep, std::size_t drop) {
    rects_[keep] = unionOf(rects_[keep], rects_[drop]);
    rects_[drop] = rects_.back();
    rects_.pop_back();
    // The last rectangle moved into the dropped one's place.
    return keep == rects_.size() ? drop : keep;
}

void DamageRegion::absorb(std::size_t i) {
    // A rectangle that grew may now reach others: go round again until it takes no more.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t j = 0; j < rects_.size(); ++j) {
            if (j == i || !worthJoining(rects_[i], rects_[j])) continue;
            i = joinInto(i, j);
            grew = true;
            break;
        }
    }
}

void DamageRegion::merge() {
    for (std::size_t i = 0; i < rects_.size(); ++i) absorb(i);
    while (rects_.size() > kMaxRects) {
        std::size_t bestI = 0;
        std::size_t bestJ = 1;
        double bestGrowth = INFINITY;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                double growth = unionArea(rects_[i], rects_[j]) - areaOf(rects_[i]) - areaOf(rects_[j]);
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        absorb(joinInto(bestI, bestJ));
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
    if (area.empty() || !overlap(bounds_, area)) return false;
    if (rects_.size() == 1) return true;
    for (const Rect& r : rects_) {
        if (overlap(r, area)) return true;
    }
    return false;
}

}  // namespace tirna
