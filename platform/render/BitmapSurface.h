#pragma once
// The cairo surface over a BitmapData's pixels, made on first use and kept in the BitmapData's
// renderData, so every Bitmap that shows the same pixels shares one surface. The surface reads
// the BitmapData's own pixel vector (immutable), nothing is copied.

#include "platform/display/RenderData.h"
#include "platform/render/CairoPangoTypes.h"

namespace tirna {

class BitmapData;

class BitmapSurface : public RenderData {
public:
    explicit BitmapSurface(const BitmapData& data);
    ~BitmapSurface() override;

    // The surface of these pixels (null for an empty bitmap).
    static cairo_surface_t* of(const BitmapData& data);

private:
    cairo_surface_t* surface_ = nullptr;
};

}  // namespace tirna
