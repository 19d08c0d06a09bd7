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

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// merge()'s steps, over the region's rectangles and the working state it keeps for them. The
// steps are defined inline so that the compiler folds them back into one loop nest in merge(),
// which runs every frame: called out of line, they made a merge up to a tenth slower.
class Merge {
public:
    Merge(std::vector<Rect>& rects, std::vector<char>& alive, std::vector<std::size_t>& partner,
          std::vector<double>& growth)
        : rects_(rects), alive_(alive), partner_(partner), growth_(growth), n_(rects.size()), count_(n_) {
        // Grown with the list of rectangles, so that they allocate only when it did.
        if (alive_.capacity() < rects_.capacity()) {
            alive_.reserve(rects_.capacity());
            partner_.reserve(rects_.capacity());
            growth_.reserve(rects_.capacity());
        }
        alive_.assign(n_, 1);
        partner_.assign(n_, kNone);
        growth_.assign(n_, INFINITY);
    }

    void absorbAll() {
        for (std::size_t i = 0; i < n_; ++i) {
            if (alive_[i]) absorb(i);
        }
    }
    void joinPastTheLimit(std::size_t limit);
    void dropJoined() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n_; ++i) {
            if (alive_[i]) rects_[kept++] = rects_[i];
        }
        rects_.resize(kept);
    }

private:
    void absorb(std::size_t i);
    double growthOf(std::size_t i, std::size_t j) const {
        return unionArea(rects_[i], rects_[j]) - areaOf(rects_[i]) - areaOf(rects_[j]);
    }
    void findPartner(std::size_t i);
    std::size_t cheapestToJoin() const;
    void updatePartners(std::size_t grown);

    std::vector<Rect>& rects_;
    std::vector<char>& alive_;
    std::vector<std::size_t>& partner_;
    std::vector<double>& growth_;
    const std::size_t n_;
    std::size_t count_;  // of those still there
};

// Joins into i every live rectangle that overlaps it or is cheap to join, until none is left: a
// rectangle that grew may now reach others.
inline void Merge::absorb(std::size_t i) {
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t j = 0; j < n_; ++j) {
            if (j == i || !alive_[j] || !worthJoining(rects_[i], rects_[j])) continue;
            rects_[i] = unionOf(rects_[i], rects_[j]);
            alive_[j] = 0;
            --count_;
            grew = true;
        }
    }
}

// Past the limit, the pair whose union grows least joins, again and again. Each rectangle keeps
// its cheapest partner, so a join costs one pass over the others rather than one over all pairs.
inline void Merge::joinPastTheLimit(std::size_t limit) {
    if (count_ <= limit) return;
    for (std::size_t i = 0; i < n_; ++i) {
        if (alive_[i]) findPartner(i);
    }
    while (count_ > limit) {
        const std::size_t best = cheapestToJoin();
        const std::size_t other = partner_[best];
        rects_[best] = unionOf(rects_[best], rects_[other]);
        alive_[other] = 0;
        --count_;
        absorb(best);
        findPartner(best);
        updatePartners(best);
    }
}

inline void Merge::findPartner(std::size_t i) {
    partner_[i] = kNone;
    growth_[i] = INFINITY;
    for (std::size_t j = 0; j < n_; ++j) {
        if (j == i || !alive_[j]) continue;
        double g = growthOf(i, j);
        if (g < growth_[i]) {
            growth_[i] = g;
            partner_[i] = j;
        }
    }
}

// The live rectangle whose join with its partner grows least.
inline std::size_t Merge::cheapestToJoin() const {
    std::size_t best = kNone;
    for (std::size_t i = 0; i < n_; ++i) {
        if (alive_[i] && partner_[i] != kNone && (best == kNone || growth_[i] < growth_[best])) best = i;
    }
    return best;
}

// After `grown` took in its partner (and what that reached), the others' partners catch up.
inline void Merge::updatePartners(std::size_t grown) {
    for (std::size_t k = 0; k < n_; ++k) {
        if (k == grown || !alive_[k]) continue;
        if (partner_[k] == kNone || !alive_[partner_[k]] || partner_[k] == grown) {
            // Its partner is gone or changed shape: look again.
            findPartner(k);
        } else if (double g = growthOf(k, grown); g < growth_[k]) {
            growth_[k] = g;
            partner_[k] = grown;
        }
    }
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

void DamageRegion::merge() {
    Merge merge(rects_, alive_, partner_, growth_);
    merge.absorbAll();
    merge.joinPastTheLimit(kMaxRects);
    merge.dropJoined();
    repaintAllIfMostlyDamaged();
}

void DamageRegion::repaintAllIfMostlyDamaged() {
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
