#include "platform/render/DamageRegion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tirna {
namespace {

// Unions that waste no more than this many pixels beyond the two areas are taken at once:
// touching neighbours join, while scattered small changes (sparks, twinkles) stay apart, so the
// area repainted stays close to the area that changed.
constexpr std::int64_t kFreeWaste = 8 * 8;

// The ceiling of an edge that is not negative and within an int's range; std::ceil takes longer
// where SSE4.1 is not assumed. Truncating such an edge gives its floor.
int roundUp(double edge) {
    const int whole = static_cast<int>(edge);
    return whole < edge ? whole + 1 : whole;
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::int64_t kNoGrowth = INT64_MAX;

}  // namespace

// The small steps below are inline: merge() and add() run them thousands of times a frame.
inline DamageRegion::Box DamageRegion::Box::united(const Box& o) const {
    return Box{std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

inline std::int64_t DamageRegion::Box::unitedArea(const Box& o) const {
    return std::int64_t{std::max(x1, o.x1) - std::min(x0, o.x0)} * (std::max(y1, o.y1) - std::min(y0, o.y0));
}

inline bool DamageRegion::Box::joinsCheaply(const Box& o) const {
    return unitedArea(o) <= area() + o.area() + kFreeWaste;
}

// Another box a gap of g pixels to the side of this one makes a union at least as tall as this
// one, h, and wider than both by g: it wastes at least g * h. Past kFreeWaste / h pixels to the
// side (or kFreeWaste / w above or below) a box can neither overlap this one nor join it cheaply.
inline DamageRegion::Box DamageRegion::Box::reach() const {
    // kFreeWaste / extent + 1, from a table: a division would cost more than the tests it saves.
    static constexpr auto kReachOf = [] {
        std::array<int, kFreeWaste + 1> reach{};
        for (std::size_t extent = 1; extent < reach.size(); ++extent) {
            reach[extent] = static_cast<int>(kFreeWaste / static_cast<std::int64_t>(extent)) + 1;
        }
        return reach;
    }();
    auto reachOf = [](int extent) { return extent > kFreeWaste ? 1 : kReachOf[static_cast<std::size_t>(extent)]; };
    const int across = reachOf(y1 - y0);
    const int down = reachOf(x1 - x0);
    // Right and bottom edges are at most the window's, which an int holds: only they can overflow.
    auto beyond = [](int edge, int by) {
        return static_cast<int>(std::min<std::int64_t>(std::int64_t{edge} + by, INT_MAX));
    };
    return Box{x0 - across, y0 - down, beyond(x1, across), beyond(y1, down)};
}

void DamageRegion::Boxes::clear() {
    quads.clear();
    size = 0;
}

void DamageRegion::Boxes::push(const Box& box) {
    if (size % kLanes == 0) {
        Quad& q = quads.emplace_back();
        for (std::size_t k = 0; k < kLanes; ++k) {
            q.x0[k] = kNowhere.x0;
            q.y0[k] = kNowhere.y0;
            q.x1[k] = kNowhere.x1;
            q.y1[k] = kNowhere.y1;
        }
    }
    set(size++, box);
}

inline unsigned DamageRegion::Boxes::overlapMask(std::size_t quad, const Box& probe) const {
    const Quad& q = quads[quad];
#if defined(__SSE2__)
    auto edges = [](const int* edge) { return _mm_load_si128(reinterpret_cast<const __m128i*>(edge)); };
    const __m128i across = _mm_and_si128(_mm_cmplt_epi32(edges(q.x0), _mm_set1_epi32(probe.x1)),
                                         _mm_cmplt_epi32(_mm_set1_epi32(probe.x0), edges(q.x1)));
    const __m128i down = _mm_and_si128(_mm_cmplt_epi32(edges(q.y0), _mm_set1_epi32(probe.y1)),
                                       _mm_cmplt_epi32(_mm_set1_epi32(probe.y0), edges(q.y1)));
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(across, down))));
#else
    unsigned mask = 0;
    for (std::size_t k = 0; k < kLanes; ++k) {
        const bool hit = q.x0[k] < probe.x1 && probe.x0 < q.x1[k] && q.y0[k] < probe.y1 && probe.y0 < q.y1[k];
        mask |= static_cast<unsigned>(hit) << k;
    }
    return mask;
#endif
}

void DamageRegion::Boxes::compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (!removed(i)) set(kept++, at(i));
    }
    for (std::size_t i = kept; i < size; ++i) remove(i);
    size = kept;
    quads.resize(quadCount());
}

namespace {

// The first of the least values, if one is below kNoGrowth.
struct Least {
    std::int64_t value = kNoGrowth;
    std::size_t index = kNone;
};
Least firstLeast(const std::int64_t* values, std::size_t count) {
    Least least;
    for (std::size_t i = 0; i < count; ++i) {
        const bool less = values[i] < least.value;
        least.index = less ? i : least.index;
        least.value = less ? values[i] : least.value;
    }
    return least;
}

}  // namespace

// merge()'s steps, over the region's boxes and the working state it keeps for them. The steps
// are inline, so that the compiler can fold the small ones into the loops that call them.
class DamageRegion::Merge {
public:
    Merge(Boxes& boxes, std::vector<std::size_t>& partner, std::vector<std::int64_t>& growth,
          std::vector<std::int64_t>& table)
        : boxes_(boxes), partner_(partner), growth_(growth), table_(table), n_(boxes.size), count_(n_) {
        // Grown with the boxes, so that they allocate only when those did.
        const std::size_t most = boxes_.quads.capacity() * Boxes::kLanes;
        if (partner_.capacity() < most) {
            partner_.reserve(most);
            growth_.reserve(most);
            const std::size_t tabled = std::min(most, kTabledBoxes);
            table_.reserve(std::max(most, tabled * tabled));
        }
    }

    void absorbAll() {
        // When absorb(i) starts, each box before i has taken in all it could with i as it is now,
        // so i's first pass starts after it.
        for (std::size_t i = 0; i < n_; ++i) {
            if (!boxes_.removed(i)) absorb(i, i + 1);
        }
        compact();
    }
    void joinPastTheLimit(std::size_t limit);

private:
    // While the partners are kept, up to this many boxes keep what joining each pair adds in a
    // table (at most 128 KB), so that a box looks for a new partner without working out unions.
    static constexpr std::size_t kTabledBoxes = 128;

    void absorb(std::size_t i, std::size_t from);
    void remove(std::size_t j);
    void findAllPartners();
    void findPartner(std::size_t i);
    std::size_t cheapestToJoin() const { return firstLeast(growth_.data(), n_).index; }
    void updatePartners(std::size_t grown);
    // What joining a with each box of a quad adds, into out[0, kLanes): kNoGrowth for removed
    // boxes and padding.
    void quadGrowths(std::size_t quad, const Box& a, std::int64_t* out) const;
    // What joining i with each box adds, by index: kNoGrowth against i itself and removed boxes.
    // Where the table keeps it, or else in the table's one row.
    const std::int64_t* growthsOf(std::size_t i);
    void fillGrowths(std::size_t i, std::int64_t* row) const;
    std::int64_t growthBetween(std::size_t i, std::size_t j) const {
        return tabled_ ? table_[i * stride_ + j] : growthOf(boxes_.at(i), boxes_.at(j));
    }
    static std::int64_t growthOf(const Box& a, const Box& b) { return a.unitedArea(b) - a.area() - b.area(); }
    // Removed boxes go, the others keep their order: the steps depend on nothing else.
    void compact() {
        boxes_.compact();
        n_ = count_ = boxes_.size;
    }

    Boxes& boxes_;
    std::vector<std::size_t>& partner_;
    std::vector<std::int64_t>& growth_;
    // A row of stride_ growths for each box while tabled_; otherwise one row.
    std::vector<std::int64_t>& table_;
    std::size_t n_;      // boxes, including the removed ones
    std::size_t count_;  // of those not removed
    std::size_t stride_ = 0;
    bool partnered_ = false;
    bool tabled_ = false;
};

// Joins into i every box that overlaps it or is cheap to join, in order, until none is left: a
// box that grew may now reach others. The first pass starts at box `from`, the others at the
// first box. Each quad is first tested by its edges against i's reach; after a join the rest of
// the quad is tested again against i's new reach, so the boxes are taken in the same order as by
// testing each one in turn.
inline void DamageRegion::Merge::absorb(std::size_t i, std::size_t from) {
    Box box = boxes_.at(i);
    Box reach = box.reach();
    for (bool grew = true; grew; from = 0) {
        grew = false;
        for (std::size_t quad = from / Boxes::kLanes; quad < boxes_.quadCount(); ++quad) {
            unsigned mask = boxes_.overlapMask(quad, reach);
            while (mask != 0) {
                const auto lane = static_cast<unsigned>(std::countr_zero(mask));
                mask &= mask - 1;
                const std::size_t j = quad * Boxes::kLanes + lane;
                const Box other = boxes_.at(j);
                if (j == i || j < from || !(box.overlaps(other) || box.joinsCheaply(other))) continue;
                box = box.united(other);
                reach = box.reach();
                boxes_.set(i, box);
                remove(j);
                grew = true;
                mask = boxes_.overlapMask(quad, reach) & (~1u << lane);
            }
        }
    }
}

// A removed box has no partner and is no one's: kNoGrowth wherever its growths are kept.
inline void DamageRegion::Merge::remove(std::size_t j) {
    boxes_.remove(j);
    --count_;
    if (!partnered_) return;
    partner_[j] = kNone;
    growth_[j] = kNoGrowth;
    if (tabled_) {
        for (std::size_t k = 0; k < n_; ++k) table_[k * stride_ + j] = kNoGrowth;
    }
}

// Past the limit, the pair whose union grows least joins, again and again. Each box keeps its
// cheapest partner, so a join costs one pass over the others rather than one over all pairs.
inline void DamageRegion::Merge::joinPastTheLimit(std::size_t limit) {
    if (count_ <= limit) return;
    findAllPartners();
    while (count_ > limit) {
        const std::size_t best = cheapestToJoin();
        const std::size_t other = partner_[best];
        boxes_.set(best, boxes_.at(best).united(boxes_.at(other)));
        remove(other);
        absorb(best, 0);
        if (tabled_) {
            // The grown box's row and column.
            std::int64_t* row = &table_[best * stride_];
            fillGrowths(best, row);
            for (std::size_t k = 0; k < n_; ++k) table_[k * stride_ + best] = row[k];
        }
        findPartner(best);
        updatePartners(best);
    }
    partnered_ = tabled_ = false;
    compact();
}

// Each box's partner, from its row of growths. It runs right after a compaction, with no box
// removed.
inline void DamageRegion::Merge::findAllPartners() {
    partner_.resize(n_);
    growth_.resize(n_);
    partnered_ = true;
    tabled_ = n_ <= kTabledBoxes;
    stride_ = boxes_.quadCount() * Boxes::kLanes;
    table_.resize(tabled_ ? n_ * stride_ : stride_);
    for (std::size_t i = 0; i < n_; ++i) {
        if (tabled_) fillGrowths(i, &table_[i * stride_]);
        findPartner(i);
    }
}

inline void DamageRegion::Merge::quadGrowths(std::size_t quad, const Box& a, std::int64_t* out) const {
    const Boxes::Quad& q = boxes_.quads[quad];
#if defined(__SSE2__)
    // SSE2 has no 32-bit min or max: they select through a comparison. The sides (below 2^31)
    // multiply two lanes at a time into 64 bits: lanes 0 and 2, then 1 and 3.
    auto edges = [](const int* edge) { return _mm_load_si128(reinterpret_cast<const __m128i*>(edge)); };
    auto select = [](__m128i mask, __m128i yes, __m128i no) {
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    };
    auto least = [&](__m128i u, __m128i v) { return select(_mm_cmplt_epi32(u, v), u, v); };
    auto most = [&](__m128i u, __m128i v) { return select(_mm_cmpgt_epi32(u, v), u, v); };
    auto evenProducts = [](__m128i u, __m128i v) { return _mm_mul_epu32(u, v); };
    auto oddProducts = [](__m128i u, __m128i v) { return _mm_mul_epu32(_mm_srli_epi64(u, 32), _mm_srli_epi64(v, 32)); };
    const __m128i x0 = edges(q.x0);
    const __m128i y0 = edges(q.y0);
    const __m128i x1 = edges(q.x1);
    const __m128i y1 = edges(q.y1);
    const __m128i width = _mm_sub_epi32(most(x1, _mm_set1_epi32(a.x1)), least(x0, _mm_set1_epi32(a.x0)));
    const __m128i height = _mm_sub_epi32(most(y1, _mm_set1_epi32(a.y1)), least(y0, _mm_set1_epi32(a.y0)));
    const __m128i ownWidth = _mm_sub_epi32(x1, x0);
    const __m128i ownHeight = _mm_sub_epi32(y1, y0);
    const __m128i areaA = _mm_set1_epi64x(a.area());
    __m128i even = _mm_sub_epi64(_mm_sub_epi64(evenProducts(width, height), evenProducts(ownWidth, ownHeight)), areaA);
    __m128i odd = _mm_sub_epi64(_mm_sub_epi64(oddProducts(width, height), oddProducts(ownWidth, ownHeight)), areaA);
    // Removed boxes and padding hold kNowhere, whose sums mean nothing.
    const __m128i removed = _mm_cmpeq_epi32(x0, _mm_set1_epi32(Boxes::kNowhere.x0));
    const __m128i none = _mm_set1_epi64x(kNoGrowth);
    even = select(_mm_shuffle_epi32(removed, _MM_SHUFFLE(2, 2, 0, 0)), none, even);
    odd = select(_mm_shuffle_epi32(removed, _MM_SHUFFLE(3, 3, 1, 1)), none, odd);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(even, odd));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2), _mm_unpackhi_epi64(even, odd));
#else
    for (std::size_t k = 0; k < Boxes::kLanes; ++k) {
        const Box b{q.x0[k], q.y0[k], q.x1[k], q.y1[k]};
        out[k] = b.x0 == Boxes::kNowhere.x0 ? kNoGrowth : growthOf(a, b);
    }
#endif
}

inline void DamageRegion::Merge::fillGrowths(std::size_t i, std::int64_t* row) const {
    const Box a = boxes_.at(i);
    for (std::size_t quad = 0; quad < boxes_.quadCount(); ++quad) quadGrowths(quad, a, row + quad * Boxes::kLanes);
    row[i] = kNoGrowth;
}

inline const std::int64_t* DamageRegion::Merge::growthsOf(std::size_t i) {
    if (tabled_) return &table_[i * stride_];
    fillGrowths(i, table_.data());
    return table_.data();
}

// The first box whose union with i grows least.
inline void DamageRegion::Merge::findPartner(std::size_t i) {
    const Least least = firstLeast(growthsOf(i), n_);
    partner_[i] = least.index;
    growth_[i] = least.value;
}

// After `grown` took in its partner (and what that reached), the others' partners catch up. A box
// whose partner is still there changes it only for a cheaper one: one as cheap, even if it comes
// first, does not take its place.
inline void DamageRegion::Merge::updatePartners(std::size_t grown) {
    for (std::size_t k = 0; k < n_; ++k) {
        if (k == grown || boxes_.removed(k)) continue;
        if (partner_[k] == kNone || boxes_.removed(partner_[k]) || partner_[k] == grown) {
            // Its partner is gone or changed shape: look again.
            findPartner(k);
        } else if (const std::int64_t g = growthBetween(k, grown); g < growth_[k]) {
            growth_[k] = g;
            partner_[k] = grown;
        }
    }
}

void DamageRegion::reset(int width, int height) {
    width_ = width;
    height_ = height;
    boxes_.clear();
    rects_.clear();
    bounds_ = Rect{};
}

void DamageRegion::add(const Rect& area) {
    if (area.empty()) return;
    // Clipped to the window, then rounded out: the same as rounding first, as the window's edges
    // are whole. A left edge at or past the window's right drops the area before it becomes an
    // int, and so does a NaN edge, which fails every comparison.
    const double left = std::max(area.x, 0.0);
    const double top = std::max(area.y, 0.0);
    const double right = std::min(area.right(), static_cast<double>(width_));
    const double bottom = std::min(area.bottom(), static_cast<double>(height_));
    if (!(left < width_) || !(top < height_)) return;
    const int x0 = static_cast<int>(left);  // the floor: the edge is not negative
    const int y0 = static_cast<int>(top);
    // The left edge being whole, the right one rounded up lies past it exactly when it did before.
    if (!(right > x0) || !(bottom > y0)) return;
    const Box box{x0, y0, roundUp(right), roundUp(bottom)};
    // Most frames add a rectangle next to or inside one already there; catching that here keeps
    // the list short before merge() runs. The first box that joins cheaply takes it.
    const Box reach = box.reach();
    for (std::size_t quad = 0; quad < boxes_.quadCount(); ++quad) {
        for (unsigned mask = boxes_.overlapMask(quad, reach); mask != 0; mask &= mask - 1) {
            const std::size_t i = quad * Boxes::kLanes + static_cast<unsigned>(std::countr_zero(mask));
            const Box existing = boxes_.at(i);
            if (existing.joinsCheaply(box)) {
                boxes_.set(i, existing.united(box));
                return;
            }
        }
    }
    boxes_.push(box);
}

void DamageRegion::merge() {
    // Grown with the boxes, so that it allocates only when those did.
    rects_.reserve(boxes_.quads.capacity() * Boxes::kLanes);
    Merge merge(boxes_, partner_, growth_, table_);
    merge.absorbAll();
    merge.joinPastTheLimit(kMaxRects);
    repaintAllIfMostlyDamaged();
}

void DamageRegion::repaintAllIfMostlyDamaged() {
    rects_.clear();
    std::int64_t total = 0;
    for (std::size_t i = 0; i < boxes_.size; ++i) total += boxes_.at(i).area();
    // Past this share the per-rectangle overhead buys nothing over one full repaint.
    const double window = static_cast<double>(width_) * static_cast<double>(height_);
    if (boxes_.size > 1 && static_cast<double>(total) > 0.6 * window) {
        boxes_.clear();
        boxes_.push(Box{0, 0, width_, height_});
    }
    Box bounds = Boxes::kNowhere;
    for (std::size_t i = 0; i < boxes_.size; ++i) {
        const Box b = boxes_.at(i);
        rects_.push_back(Rect{static_cast<double>(b.x0), static_cast<double>(b.y0), static_cast<double>(b.x1 - b.x0),
                              static_cast<double>(b.y1 - b.y0)});
        bounds = bounds.united(b);
    }
    bounds_ = rects_.empty()
                  ? Rect{}
                  : Rect{static_cast<double>(bounds.x0), static_cast<double>(bounds.y0),
                         static_cast<double>(bounds.x1 - bounds.x0), static_cast<double>(bounds.y1 - bounds.y0)};
}

bool DamageRegion::intersects(const Rect& area) const {
    if (area.empty()) return false;
    // In doubles against the bounds, as the area may lie anywhere; past this its edges are finite
    // and reach into the window.
    if (!(bounds_.x < area.right() && area.x < bounds_.right() && bounds_.y < area.bottom() &&
          area.y < bounds_.bottom())) {
        return false;
    }
    if (boxes_.size == 1) return true;
    // An int edge lies left of a right edge r exactly when it lies left of ceil(r), and a left
    // edge l lies left of an int edge exactly when floor(l) does: the area rounded out overlaps
    // the same boxes. Clamped to the window first, which every box lies within, so no answer
    // changes and the edges fit an int.
    const Box probe{static_cast<int>(std::max(area.x, 0.0)), static_cast<int>(std::max(area.y, 0.0)),
                    roundUp(std::min(area.right(), static_cast<double>(width_))),
                    roundUp(std::min(area.bottom(), static_cast<double>(height_)))};
    for (std::size_t quad = 0; quad < boxes_.quadCount(); ++quad) {
        if (boxes_.overlapMask(quad, probe) != 0) return true;
    }
    return false;
}

}  // namespace tirna
