/*
 * Decides where a cached raster lands under a new world transform, and records that as a map from
 * raster pixels to window pixels plus the whole-pixel rectangle it covers. forWorld tries a
 * whole-pixel shift when scale and rotation are unchanged, and otherwise a transformed paint
 * limited by the stretch band. near compares two placements at the raster's corners.
 */
#include "platform/render/RasterPlacement.h"

#include <cmath>

#include "platform/render/RasterCache.h"

namespace tirna {
namespace {

bool sameLinear(const Matrix& a, const Matrix& b) { return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d; }

// Both singular values of the linear part inside [low, high]: no direction is shrunk or
// stretched past the band. Written so that NaN fails.
bool stretchWithin(const Matrix& m, double low, double high) {
    // e is the sum of both squared singular values and det is their product, so the clamped
    // formula yields both values. Example: a = 2, d = 0.5 gives e = 4.25, det = 1 and root = 3.75,
    // so largest is 2 and smallest is 0.5.
    double e = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
    double det = m.a * m.d - m.b * m.c;
    double root = std::sqrt(std::max(e * e - 4 * det * det, 0.0));
    double largest = std::sqrt((e + root) / 2);
    double smallest = std::sqrt(std::max((e - root) / 2, 0.0));
    return smallest >= low && largest <= high;
}

}  // namespace

RasterPlacement::RasterPlacement(const Matrix& toDevice, double width, double height, bool shifted)
    : toDevice_(toDevice), shifted_(shifted) {
    Rect r = toDevice.transformRect(Rect{0, 0, width, height});
    // Flooring the start and ceiling the end counts partly covered pixels. Example: x from 2.3 to
    // 10.6 gives x 2 and width 9.
    double x0 = std::floor(r.x);
    double y0 = std::floor(r.y);
    bounds_ = Rect{x0, y0, std::ceil(r.right()) - x0, std::ceil(r.bottom()) - y0};
}

RasterPlacement RasterPlacement::exact(const RasterCache& raster) {
    const Rect& box = raster.box();
    return RasterPlacement(Matrix{1, 0, 0, 1, box.x, box.y}, box.width, box.height, true);
}

std::optional<RasterPlacement> RasterPlacement::forWorld(const RasterCache& raster, const Matrix& world) {
    const Rect& box = raster.box();
    const Matrix& made = raster.matrix();
    if (sameLinear(world, made)) {
        // Rounding keeps the paint a plain copy. Example: a 3.4-pixel move lands 3 pixels over, so
        // the raster is off by at most half a pixel.
        double dx = std::round(world.tx - made.tx);
        double dy = std::round(world.ty - made.ty);
        if (!std::isfinite(dx) || !std::isfinite(dy)) return std::nullopt;
        return RasterPlacement(Matrix{1, 0, 0, 1, box.x + dx, box.y + dy}, box.width, box.height, true);
    }
    std::optional<Matrix> inverse = made.invert();
    if (!inverse) return std::nullopt;
    Matrix relative = world.multiply(*inverse);
    if (!stretchWithin(relative, kMinStretch, kMaxStretch) || !std::isfinite(relative.tx) ||
        !std::isfinite(relative.ty)) {
        return std::nullopt;
    }
    // The raster's first pixel sits at the box origin in the space it was made in. The offset
    // applies first, and relative then carries that space to world.
    return RasterPlacement(relative.multiply(Matrix{1, 0, 0, 1, box.x, box.y}), box.width, box.height, false);
}

bool RasterPlacement::near(const RasterPlacement& other, double width, double height) const {
    // Both maps are affine, so agreement at the four corners bounds how far any raster pixel
    // between them moved.
    const Point corners[4] = {{0, 0}, {width, 0}, {0, height}, {width, height}};
    for (const Point& p : corners) {
        Point a = toDevice_.transformPoint(p);
        Point b = other.toDevice_.transformPoint(p);
        // Written so that NaN is not near.
        if (!(std::abs(a.x - b.x) < kTolerance && std::abs(a.y - b.y) < kTolerance)) return false;
    }
    return true;
}

}  // namespace tirna
