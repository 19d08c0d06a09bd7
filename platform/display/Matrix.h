#pragma once
// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.

#include <optional>

#include "platform/display/Point.h"
#include "platform/display/Rect.h"

namespace tirna {

struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static Matrix identity() { return Matrix{}; }
    // Scale, then rotate (degrees, clockwise on screen since y points down), then translate.
    // Multiples of 90 degrees give exact zeros and ones.
    static Matrix fromTransform(double x, double y, double scaleX, double scaleY, double rotationDegrees);

    // The transform that applies `inner` first and then this one: outer.multiply(inner).
    Matrix multiply(const Matrix& inner) const;
    // The inverse; none when the transform is singular (a zero scale, for one).
    std::optional<Matrix> invert() const;
    Point transformPoint(Point p) const;
    // The bounding box of the transformed corners; an empty rectangle stays empty (all zero).
    Rect transformRect(const Rect& r) const;

    bool operator==(const Matrix& other) const = default;
};

}  // namespace tirna
