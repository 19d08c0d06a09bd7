#pragma once
// One object's content rasterised once at its device scale and rotation, then painted as an
// image while only its translation changes (moved by whole pixels, so painting is a plain copy).
//
// The surface is kept and reused when a later raster fits it, so re-rasterising after a content
// change allocates nothing unless the content grew. The pixel budget is shared by every cache of
// one renderer (CacheBudget).

#include <cstdint>
#include <memory>

#include "platform/display/Matrix.h"
#include "platform/display/Rect.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace tirna {

class CacheBudget;

class RasterCache {
public:
    // The widest and tallest raster: cairo's own limit for image surfaces. Larger content is
    // drawn directly.
    static constexpr double kMaxSide = 32767;

    RasterCache() = default;
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;
    ~RasterCache();

    // Is the raster still good for this transform and content version (same scale and rotation)?
    bool validFor(const Matrix& m, std::uint64_t version) const;
    // Where the raster lands for a transform that differs from the rastered one only by its
    // translation: the rastered box moved by the rounded difference.
    Rect placedFor(const Matrix& m) const;

    // Starts a raster of content that covers `deviceBox` (whole pixels) under `m`: gives a
    // context whose user space is the content's own, on a cleared surface; null when the budget
    // has no room or a side is past kMaxSide (the caller draws directly instead). Finish with end().
    cairo_t* begin(const Rect& deviceBox, const Matrix& m, std::uint64_t version,
                   const std::shared_ptr<CacheBudget>& budget);
    void end(cairo_t* cr);

    // Paints the raster at `placed` (from placedFor) into a context with an identity matrix.
    void paint(cairo_t* cr, const Rect& placed, double alpha) const;

    // Drops the raster and gives its pixels back to the budget.
    void release();
    void invalidate() { valid_ = false; }

private:
    cairo_surface_t* surface_ = nullptr;
    cairo_pattern_t* pattern_ = nullptr;
    std::shared_ptr<CacheBudget> budget_;
    int capacityWidth_ = 0;
    int capacityHeight_ = 0;
    Rect box_;
    Matrix matrix_;
    std::uint64_t version_ = 0;
    bool valid_ = false;
};

}  // namespace tirna
