#pragma once
// The renderer's record of one display object, kept in the object's renderData: what the object
// looked like when it was last drawn (to find out whether it changed) and its caches (raster,
// gradient patterns, text layout). Everything is released with the object.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/display/Matrix.h"
#include "platform/display/RenderData.h"
#include "platform/render/CairoPangoTypes.h"
#include "platform/render/RasterCache.h"
#include "platform/render/RasterPlacement.h"
#include "platform/render/ShapePainter.h"
#include "platform/render/TextBlock.h"

namespace tirna {

class DisplayObject;
class DrawList;

class RenderRecord : public RenderData {
public:
    // Containers (and buttons) only pass their transform on; the others draw content.
    enum class Kind : unsigned char { Container, Shape, Bitmap, Text };
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    RenderRecord(DisplayObject& object, std::shared_ptr<DrawList> list);
    ~RenderRecord() override;

    bool lastDrawnBounds(Rect& out) const override;

    // The object whose renderData this is.
    DisplayObject* object() const { return object_; }

    // Both rasters, which always go together: given back, or no longer showing the content.
    void releaseRasters() {
        raster.release();
        spare.release();
    }
    void invalidateRasters() {
        raster.invalidate();
        spare.invalidate();
    }

    // The pattern over a bitmap's surface, made again when the surface changes.
    cairo_pattern_t* bitmapPattern(cairo_surface_t* surface);

    // The fields come in the order a render reads them, so that what it reads of every object
    // every frame (down to `placement`) shares few memory lines.
    const Kind kind;
    const std::shared_ptr<DrawList> list;

    // The render that last visited the object.
    std::uint64_t stamp = 0;
    // Whether the fields below describe the object as of the last visit; cleared when a render
    // passes it by (hidden, removed) so that the next visit starts afresh.
    bool seen = false;
    Matrix matrix;
    double alpha = 1;
    std::uint64_t version = 0;

    // Drawn in the last render, where (whole pixels) and at which index of the draw list.
    bool drawn = false;
    Rect bounds;
    std::size_t slot = kNoSlot;
    // Drawn from the raster rather than from vectors.
    bool cached = false;

    // Container: the identity of its drawn children, to notice reordering.
    std::uint64_t childSignature = 0;
    // Shape and Text: the transform of the last visit, and the last render whose transform
    // changed scale or rotation (a raster painted through a transform is made afresh once the
    // scale and rotation have rested a while).
    Matrix lastWorld;
    std::uint64_t linearChange = 0;
    // Where the raster was painted, when `cached`.
    RasterPlacement placement;

    RasterCache raster;
    // The window the raster was cut to when the content reached past it (it then serves only
    // the transform and window it was made for); empty when it holds all of the content.
    Rect rasterCut;
    std::unique_ptr<ShapePainter> shape;
    std::unique_ptr<TextBlock> text;
    // The whole raster made before `raster`, kept for small content: an animation that goes
    // through the same scales again (a firework's petals, burst after burst) then finds it
    // instead of rastering anew.
    RasterCache spare;

private:
    DisplayObject* object_;
    cairo_pattern_t* bitmapPattern_ = nullptr;
    cairo_surface_t* bitmapSurface_ = nullptr;
};

}  // namespace tirna
