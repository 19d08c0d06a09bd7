#pragma once
// Reads one part of a layer's "shape" list: its geometry (rect, roundedRect, ellipse, path), its
// fill (a colour, or a solid, linear or radial fill with gradient stops) and its stroke.

#include "platform/display/ShapeData.h"

namespace tirna {

class FieldReader;

class ShapePartReader {
public:
    static ShapeData read(const FieldReader& part);
};

}  // namespace tirna
