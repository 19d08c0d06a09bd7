#pragma once
// Where a cached raster lands for an object's current transform, and whether it may stand in
// for a fresh raster at all. A raster made under M0 serves a transform M through R = M * M0^-1:
// - R only translates: the raster moves by whole pixels (a plain copy, at most half a pixel off);
// - R also turns, or scales within a band (no axis stretched by less than kMinStretch or more
//   than kMaxStretch): the raster is painted through R with bilinear filtering;
// - otherwise it cannot stand in, and the content is rastered again.
//
// Decisions: a placement that has drifted less than kTolerance pixels from the one painted last
// (at any corner of the raster) is not worth a repaint, so slow motion costs a repaint when it
// has moved a visible amount rather than every frame; half a pixel is also what moving by whole
// pixels may be off. The band keeps bilinear resampling where it looks like the content: past
// it, minifying aliases and magnifying blurs. It is wider below than above because what shrinks
// fast is mostly on its way out (a spark fading), and whatever rests is rastered sharp again by
// the renderer.

#include <optional>

#include "platform/display/Matrix.h"
#include "platform/display/Rect.h"

namespace tirna {

class RasterCache;

class RasterPlacement {
public:
    static constexpr double kMinStretch = 0.5;
    static constexpr double kMaxStretch = 1.25;
    static constexpr double kTolerance = 0.5;

    RasterPlacement() = default;

    // The raster's own placement, right after it was made: where its pixels sit under M0.
    static RasterPlacement exact(const RasterCache& raster);
    // The placement for `world`, or none when the raster cannot serve it (out of the band, a
    // singular transform, not a number).
    static std::optional<RasterPlacement> forWorld(const RasterCache& raster, const Matrix& world);

    // Raster pixels to window pixels.
    const Matrix& toDevice() const { return toDevice_; }
    // The whole pixels the raster covers in the window.
    const Rect& bounds() const { return bounds_; }
    // A whole-pixel translation of the raster: painted as a plain copy.
    bool shifted() const { return shifted_; }
    // Same raster pixels at (almost) the same place: less than kTolerance pixels apart at every
    // corner of a raster of the given size.
    bool near(const RasterPlacement& other, double width, double height) const;

private:
    RasterPlacement(const Matrix& toDevice, double width, double height, bool shifted);

    Matrix toDevice_;
    Rect bounds_;
    bool shifted_ = true;
};

}  // namespace tirna
