#pragma once
// Small builders shared by the display tests.

#include <memory>

#include "platform/display/Shape.h"
#include "platform/display/ShapeData.h"

namespace tirna::test {

// A w x h rectangle shape placed at (x, y) in its parent: the size comes first, as most tests
// leave the place at 0.
inline std::shared_ptr<Shape> boxOfSize(double w, double h, double x = 0, double y = 0) {
    auto s = Shape::make(ShapeData::rect(0, 0, w, h));
    s->setX(x);
    s->setY(y);
    return s;
}

}  // namespace tirna::test
