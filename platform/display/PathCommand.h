#pragma once
// One command of a parsed vector path, in absolute coordinates. The parser reduces every SVG
// command to these four: H/V become LineTo, S/Q/T/A become CubicTo.

namespace tirna {

struct PathCommand {
    enum class Op { MoveTo, LineTo, CubicTo, Close };
    Op op = Op::MoveTo;
    // MoveTo/LineTo: (x1, y1). CubicTo: control points (x1, y1), (x2, y2), end point (x, y).
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x = 0, y = 0;
    bool operator==(const PathCommand& other) const = default;
};

}  // namespace tirna
