/*
 * Does affine 2D matrix maths: a, b, c and d hold the linear part, and tx and ty the translation.
 * A point (x, y) maps to (a x + c y + tx, b x + d y + ty). fromTransform scales, then rotates,
 * then translates, with exact quarter turns. multiply composes the matrices so that the argument
 * applies first. invert and transformRect serve the bounds and hit tests.
 */
#include "platform/display/Matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tirna {

namespace {

// Exact values on the quarter turns, so that a rotation of 90 degrees keeps bounds exact.
void cosSin(double degrees, double& c, double& s) {
    // fmod keeps the sign of its input, so negative angles are shifted up; -90 becomes 270, which
    // gives c 0 and s -1.
    double r = std::fmod(degrees, 360.0);
    if (r < 0) r += 360.0;
    if (r == 0) {
        c = 1, s = 0;
    } else if (r == 90) {
        c = 0, s = 1;
    } else if (r == 180) {
        c = -1, s = 0;
    } else if (r == 270) {
        c = 0, s = -1;
    } else {
        const double rad = r * std::numbers::pi / 180.0;
        c = std::cos(rad);
        s = std::sin(rad);
    }
}

}  // namespace

Matrix Matrix::fromTransform(double x, double y, double scaleX, double scaleY, double rotationDegrees) {
    double c = 1;
    double s = 0;
    if (rotationDegrees != 0) cosSin(rotationDegrees, c, s);
    // The columns are the scaled axes after rotation, so the scale applies before the rotation.
    return Matrix{scaleX * c, scaleX * s, -scaleY * s, scaleY * c, x, y};
}

Matrix Matrix::multiply(const Matrix& m) const {
    return Matrix{a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
                  b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

std::optional<Matrix> Matrix::invert() const {
    const double det = a * d - b * c;
    // A zero or non-finite determinant gives no inverse; the callers then fall back to an empty
    // rect or the origin.
    if (det == 0 || !std::isfinite(det)) return std::nullopt;
    return Matrix{d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Point Matrix::transformPoint(Point p) const { return Point{a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

Rect Matrix::transformRect(const Rect& r) const {
    // An empty rect stays empty instead of collapsing to a point.
    if (r.empty()) return Rect{};
    const Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}), transformPoint({r.x, r.bottom()}),
                        transformPoint({r.right(), r.bottom()})};
    // The four corners are transformed and their axis-aligned box is kept. A 100 by 50 rect at the
    // origin rotated 90 degrees spans x from -50 to 0 and y from 0 to 100.
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (const Point& q : p) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        rr = std::max(rr, q.x);
        bb = std::max(bb, q.y);
    }
    return Rect{l, t, rr - l, bb - t};
}

}  // namespace tirna
