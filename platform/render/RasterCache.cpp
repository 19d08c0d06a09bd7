#include "platform/render/RasterCache.h"

#include <cairo.h>

#include <cstddef>
#include <utility>

#include "platform/render/CacheBudget.h"

namespace tirna {

RasterCache::~RasterCache() { release(); }

cairo_t* RasterCache::begin(const Rect& deviceBox, const Matrix& m, std::uint64_t version,
                            const std::shared_ptr<CacheBudget>& budget) {
    valid_ = false;
    // Checked before the cast: a box from far-out coordinates or a huge scale does not fit an
    // int (or is not a number at all), and cairo makes no image surface that big anyway.
    if (!(deviceBox.width >= 1 && deviceBox.width <= kMaxSide) ||
        !(deviceBox.height >= 1 && deviceBox.height <= kMaxSide)) {
        return nullptr;
    }
    int w = static_cast<int>(deviceBox.width);
    int h = static_cast<int>(deviceBox.height);
    // A surface much larger than needed would hold budget for nothing; one that is too small
    // cannot be used. Either way a new one is made.
    std::int64_t need = std::int64_t{w} * h;
    std::int64_t have = area();
    if (!surface_ || w > capacityWidth_ || h > capacityHeight_ || have > 2 * need) {
        release();
        if (!budget->admits(need)) return nullptr;
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface_);
            surface_ = nullptr;
            return nullptr;
        }
        pixels_ = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_));
        stride_ = cairo_image_surface_get_stride(surface_) / 4;
        pattern_ = cairo_pattern_create_for_surface(surface_);
        cairo_pattern_set_filter(pattern_, CAIRO_FILTER_NEAREST);
        capacityWidth_ = w;
        capacityHeight_ = h;
        budget_ = budget;
        budget_->take(need);
    }
    box_ = deviceBox;
    matrix_ = m;
    version_ = version;

    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Only the used corner of a reused surface may show.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx - deviceBox.x, m.ty - deviceBox.y};
    cairo_set_matrix(cr, &cm);
    return cr;
}

void RasterCache::end(cairo_t* cr) {
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
    valid_ = true;
    opaque_ = Blit::classify(view(), tiles_);
}

void RasterCache::paint(cairo_t* cr, const Rect& placed, double alpha) const {
    cairo_matrix_t pm;
    cairo_matrix_init_translate(&pm, -placed.x, -placed.y);
    cairo_pattern_set_matrix(pattern_, &pm);
    cairo_set_source(cr, pattern_);
    if (alpha >= 1.0) {
        // A whole-pixel rectangle keeps cairo on its fast box path.
        cairo_rectangle(cr, placed.x, placed.y, placed.width, placed.height);
        cairo_fill(cr);
    } else {
        // The pattern does not extend, so this covers only the raster (the unused part of a
        // reused surface is transparent).
        cairo_paint_with_alpha(cr, alpha);
    }
}

void RasterCache::paintTransformed(cairo_t* cr, const Matrix& toDevice, double alpha) const {
    cairo_matrix_t pm{toDevice.a, toDevice.b, toDevice.c, toDevice.d, toDevice.tx, toDevice.ty};
    // The pattern maps the context's space to the raster's, the inverse of toDevice; the
    // caller placed only invertible transforms.
    if (cairo_matrix_invert(&pm) != CAIRO_STATUS_SUCCESS) return;
    cairo_pattern_set_matrix(pattern_, &pm);
    cairo_pattern_set_filter(pattern_, CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, pattern_);
    // The pattern does not extend: only the transformed raster is covered.
    cairo_paint_with_alpha(cr, alpha);
    cairo_pattern_set_filter(pattern_, CAIRO_FILTER_NEAREST);
}

PixelView RasterCache::view() const {
    if (!surface_) return PixelView{};
    return PixelView{pixels_, static_cast<int>(box_.width), static_cast<int>(box_.height), stride_,
                     tiles_.empty() ? nullptr : tiles_.data()};
}

void RasterCache::swap(RasterCache& other) noexcept {
    std::swap(surface_, other.surface_);
    std::swap(pixels_, other.pixels_);
    std::swap(stride_, other.stride_);
    std::swap(pattern_, other.pattern_);
    budget_.swap(other.budget_);
    std::swap(capacityWidth_, other.capacityWidth_);
    std::swap(capacityHeight_, other.capacityHeight_);
    std::swap(box_, other.box_);
    std::swap(matrix_, other.matrix_);
    std::swap(version_, other.version_);
    std::swap(valid_, other.valid_);
    std::swap(opaque_, other.opaque_);
    tiles_.swap(other.tiles_);
}

void RasterCache::release() {
    if (pattern_) cairo_pattern_destroy(pattern_);
    if (surface_) cairo_surface_destroy(surface_);
    if (budget_) budget_->give(area());
    pattern_ = nullptr;
    surface_ = nullptr;
    pixels_ = nullptr;
    stride_ = 0;
    budget_.reset();
    capacityWidth_ = 0;
    capacityHeight_ = 0;
    valid_ = false;
}

}  // namespace tirna
