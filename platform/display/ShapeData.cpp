/*
 * Builds ShapeData values through static factories that set the kind and the fields that kind
 * reads, and computes a shape's box for layout. The Fill factories do the same for solid and
 * gradient fills. Path shapes take their commands from PathParser at construction. bounds() walks
 * those commands for a path and uses the stored box for every other kind, then accounts for the
 * stroke.
 */
#include "platform/display/ShapeData.h"

#include <algorithm>

#include "platform/display/PathParser.h"

namespace tirna {

ShapeData::Fill ShapeData::Fill::solid(std::uint32_t color, double alpha) {
    Fill f;
    f.kind = Kind::Solid;
    f.color = color;
    f.alpha = alpha;
    return f;
}

ShapeData::Fill ShapeData::Fill::linear(double x1, double y1, double x2, double y2, std::vector<GradientStop> stops) {
    Fill f;
    f.kind = Kind::LinearGradient;
    f.x1 = x1, f.y1 = y1, f.x2 = x2, f.y2 = y2;
    f.stops = std::move(stops);
    return f;
}

ShapeData::Fill ShapeData::Fill::radial(double cx, double cy, double r, std::vector<GradientStop> stops) {
    Fill f;
    f.kind = Kind::RadialGradient;
    // The focal point starts on the centre; a caller that wants an off-centre focus sets fx and fy
    // afterwards.
    f.cx = f.fx = cx;
    f.cy = f.fy = cy;
    f.r = r;
    f.stops = std::move(stops);
    return f;
}

ShapeData ShapeData::rect(double x, double y, double width, double height) {
    ShapeData s;
    s.kind = Kind::Rect;
    s.x = x, s.y = y, s.width = width, s.height = height;
    return s;
}

ShapeData ShapeData::roundedRect(double x, double y, double width, double height, double cornerRadius) {
    // roundedRect and ellipse reuse rect for the box and then overwrite kind, so all three box
    // kinds fill x, y, width and height the same way.
    ShapeData s = rect(x, y, width, height);
    s.kind = Kind::RoundedRect;
    s.cornerRadius = cornerRadius;
    return s;
}

ShapeData ShapeData::ellipse(double x, double y, double width, double height) {
    ShapeData s = rect(x, y, width, height);
    s.kind = Kind::Ellipse;
    return s;
}

ShapeData ShapeData::pathFrom(std::string_view svgPathData) {
    ShapeData s;
    s.kind = Kind::Path;
    s.path = PathParser::parse(svgPathData);
    return s;
}

Rect ShapeData::bounds() const {
    double l = 0, t = 0, r = 0, b = 0;
    if (kind == Kind::Path) {
        bool any = false;
        // The first point seeds all four edges, so the starting zeros never widen the box: points
        // (5, 5) and (8, 9) give l=5, r=8, t=5, b=9, not a box from the origin.
        auto take = [&](double px, double py) {
            if (!any) {
                l = r = px, t = b = py;
                any = true;
                return;
            }
            l = std::min(l, px), r = std::max(r, px);
            t = std::min(t, py), b = std::max(b, py);
        };
        for (const PathCommand& c : path) {
            switch (c.op) {
                case PathCommand::Op::MoveTo:
                // MoveTo and LineTo keep their point in x1, y1; a CubicTo adds both control points
                // and its end point x, y, so the box may be larger than the curve itself.
                case PathCommand::Op::LineTo: take(c.x1, c.y1); break;
                case PathCommand::Op::CubicTo:
                    take(c.x1, c.y1);
                    take(c.x2, c.y2);
                    take(c.x, c.y);
                    break;
                case PathCommand::Op::Close: break;
            }
        }
        // A path with no points (empty, or Close only) gives the default Rect before any stroke is
        // added.
        if (!any) return Rect{};
    } else {
        // min and max normalise a negative size: x=10, width=-4 gives l=6, r=10, a box 4 wide.
        l = std::min(x, x + width), r = std::max(x, x + width);
        t = std::min(y, y + height), b = std::max(y, y + height);
    }
    Rect box{l, t, r - l, b - t};
    // A stroked box is grown even when its area is zero, so a horizontal line still gets height
    // from its stroke; only an unstroked box that Rect reports empty collapses to the default
    // Rect.
    if (stroke.enabled()) return box.inflated(stroke.width / 2);
    return box.empty() ? Rect{} : box;
}

}  // namespace tirna
