/*
 * Builds each display object's render record, takes its kind from the object's concrete type, and
 * gives shapes and text their painter or layout. On destruction the record hands its slot and last
 * bounds back to the shared draw list. It also keeps one cairo pattern for a bitmap, tied to the
 * surface it was made for.
 */
#include "platform/render/RenderRecord.h"

#include <cairo.h>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/render/DrawList.h"

namespace tirna {
namespace {

RenderRecord::Kind kindOf(DisplayObject& object) {
    // Checked in turn; any type other than these three is treated as a container.
    if (dynamic_cast<Shape*>(&object)) return RenderRecord::Kind::Shape;
    if (dynamic_cast<Bitmap*>(&object)) return RenderRecord::Kind::Bitmap;
    if (dynamic_cast<TextField*>(&object)) return RenderRecord::Kind::Text;
    return RenderRecord::Kind::Container;
}

}  // namespace

RenderRecord::RenderRecord(DisplayObject& object, std::shared_ptr<DrawList> drawList)
    : kind(kindOf(object)), list(std::move(drawList)), object_(&object) {
    if (kind == Kind::Shape) shape = std::make_unique<ShapePainter>();
    if (kind == Kind::Text) text = std::make_unique<TextBlock>();
}

RenderRecord::~RenderRecord() {
    list->forget(*this, slot, bounds, drawn);
    if (bitmapPattern_) cairo_pattern_destroy(bitmapPattern_);
}

bool RenderRecord::lastDrawnBounds(Rect& out) const {
    if (!drawn) return false;
    out = bounds;
    return true;
}

cairo_pattern_t* RenderRecord::bitmapPattern(cairo_surface_t* surface) {
    if (surface != bitmapSurface_) {
        if (bitmapPattern_) cairo_pattern_destroy(bitmapPattern_);
        // A null surface leaves no pattern, and the caller then draws nothing.
        bitmapPattern_ = surface ? cairo_pattern_create_for_surface(surface) : nullptr;
        bitmapSurface_ = surface;
    }
    return bitmapPattern_;
}

}  // namespace tirna
