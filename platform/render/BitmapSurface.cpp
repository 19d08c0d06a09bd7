#include "platform/render/BitmapSurface.h"

#include <cairo.h>

#include "platform/display/BitmapData.h"

namespace tirna {

BitmapSurface::BitmapSurface(const BitmapData& data) {
    if (data.width() <= 0 || data.height() <= 0) return;
    // The pixels are never written through the surface; cairo's API just has no const variant.
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(data.pixels().data()));
    surface_ =
        cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_ARGB32, data.width(), data.height(), data.width() * 4);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
}

BitmapSurface::~BitmapSurface() {
    if (surface_) {
        // The BitmapData's pixels may be gone already (they are destroyed before its
        // renderData); finishing detaches cairo from them for good.
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
    }
}

cairo_surface_t* BitmapSurface::of(const BitmapData& data) {
    if (!data.renderData) data.renderData = std::make_unique<BitmapSurface>(data);
    return static_cast<BitmapSurface*>(data.renderData.get())->surface_;
}

}  // namespace tirna
