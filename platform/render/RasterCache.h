#pragma once
// One object's content rasterised once at its device scale and rotation, then painted as an
// image: moved by whole pixels (a plain copy) while only its translation changes, or through a
// transform with bilinear filtering while its scale and rotation stay close (RasterPlacement).
//
// The surface is kept and reused when a later raster fits it, so re-rasterising after a content
// change allocates nothing unless the content grew. The pixel budget is shared by every cache of
// one renderer (CacheBudget).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/display/Rect.h"
#include "platform/render/Blit.h"
#include "platform/render/CairoPangoTypes.h"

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

    // Does the raster show this content version?
    bool holds(std::uint64_t version) const { return valid_ && version == version_; }
    // The transform it was made under and the whole-pixel box it covered then.
    const Matrix& matrix() const { return matrix_; }
    const Rect& box() const { return box_; }

    // Starts a raster of content that covers `deviceBox` (whole pixels) under `m`: gives a
    // context whose user space is the content's own, on a cleared surface; null when the budget
    // has no room or a side is past kMaxSide (the caller draws directly instead). Finish with end().
    cairo_t* begin(const Rect& deviceBox, const Matrix& m, std::uint64_t version,
                   const std::shared_ptr<CacheBudget>& budget);
    void end(cairo_t* cr);

    // Paints the raster at `placed`, its box moved by whole pixels, into a context with an
    // identity matrix.
    void paint(cairo_t* cr, const Rect& placed, double alpha) const;
    // Paints the raster through `toDevice` (raster pixels to the context's pixels) with bilinear
    // filtering.
    void paintTransformed(cairo_t* cr, const Matrix& toDevice, double alpha) const;
    // The raster's pixels (box().width x box().height), for painting without cairo (Blit);
    // empty when there is no raster.
    PixelView view() const;
    // Every pixel of the raster is opaque.
    bool opaque() const { return valid_ && opaque_; }

    // Drops the raster and gives its pixels back to the budget.
    void release();
    void invalidate() { valid_ = false; }
    // Trades rasters (surfaces, budget shares and all) with another cache.
    void swap(RasterCache& other) noexcept;
    // Pixels the surface holds (its capacity), 0 when there is none.
    std::int64_t area() const { return std::int64_t{capacityWidth_} * capacityHeight_; }

private:
    cairo_surface_t* surface_ = nullptr;
    // The surface's pixels and row length in pixels, kept here so that a paint reads no cairo
    // object (one less memory line to fetch for each raster each frame).
    std::uint32_t* pixels_ = nullptr;
    int stride_ = 0;
    cairo_pattern_t* pattern_ = nullptr;
    std::shared_ptr<CacheBudget> budget_;
    int capacityWidth_ = 0;
    int capacityHeight_ = 0;
    Rect box_;
    Matrix matrix_;
    std::uint64_t version_ = 0;
    bool valid_ = false;
    bool opaque_ = false;
    // Blit::classify of the raster, made with it.
    std::vector<std::uint8_t> tiles_;
};

}  // namespace tirna
