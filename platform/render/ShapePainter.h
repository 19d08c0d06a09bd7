#pragma once
// Draws the parts of a vector shape (platform/display ShapeData) into a cairo context, in the
// context's current user space. Fill and stroke sources are cairo patterns made once per content
// version and reused, so drawing the same shape again allocates nothing of ours.

#include <cstdint>
#include <vector>

#include "platform/display/ShapeData.h"
#include "platform/render/CairoPangoTypes.h"

namespace tirna {

class ShapePainter {
public:
    ShapePainter() = default;
    ShapePainter(const ShapePainter&) = delete;
    ShapePainter& operator=(const ShapePainter&) = delete;
    ~ShapePainter();

    // `version` is the shape's content version: the patterns are rebuilt when it changes.
    // With `alpha` < 1 every part is faded on its own (overlapping parts show through each
    // other, unlike a faded raster of the whole shape); that keeps this path free of groups.
    void paint(cairo_t* cr, const std::vector<ShapeData>& parts, std::uint64_t version, double alpha = 1);
    // Adds one part's geometry to the current path.
    static void appendPath(cairo_t* cr, const ShapeData& part);

private:
    void rebuild(const std::vector<ShapeData>& parts);
    void release();

    std::vector<cairo_pattern_t*> fills_;
    std::vector<cairo_pattern_t*> strokes_;
    std::uint64_t version_ = 0;
    bool built_ = false;
};

}  // namespace tirna
