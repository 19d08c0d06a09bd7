#pragma once
// One vector primitive of a Shape: its geometry, fill and stroke. Colours are 0xRRGGBB with a
// separate alpha in 0..1. Coordinates are the shape's own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/PathCommand.h"
#include "platform/display/Rect.h"

namespace tirna {

class ShapeData {
public:
    enum class Kind { Rect, RoundedRect, Ellipse, Path };

    struct GradientStop {
        double offset = 0;  // 0..1
        std::uint32_t color = 0;
        double alpha = 1;
        bool operator==(const GradientStop&) const = default;
    };

    struct Fill {
        enum class Kind { None, Solid, LinearGradient, RadialGradient };
        Kind kind = Kind::None;
        std::uint32_t color = 0;  // Solid
        double alpha = 1;         // Solid
        std::vector<GradientStop> stops;
        // LinearGradient: from (x1, y1) to (x2, y2).
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // RadialGradient: centre (cx, cy), radius r, focal point (fx, fy).
        double cx = 0, cy = 0, r = 0, fx = 0, fy = 0;

        static Fill none() { return Fill{}; }
        static Fill solid(std::uint32_t color, double alpha = 1);
        static Fill linear(double x1, double y1, double x2, double y2, std::vector<GradientStop> stops);
        static Fill radial(double cx, double cy, double r, std::vector<GradientStop> stops);
        bool operator==(const Fill&) const = default;
    };

    struct Stroke {
        double width = 0;  // 0: no stroke
        std::uint32_t color = 0;
        double alpha = 1;
        bool enabled() const { return width > 0; }
        bool operator==(const Stroke&) const = default;
    };

    Kind kind = Kind::Rect;
    // Rect, RoundedRect, Ellipse: the box.
    double x = 0, y = 0, width = 0, height = 0;
    double cornerRadius = 0;        // RoundedRect
    std::vector<PathCommand> path;  // Path
    Fill fill;
    Stroke stroke;

    static ShapeData rect(double x, double y, double width, double height);
    static ShapeData roundedRect(double x, double y, double width, double height, double cornerRadius);
    static ShapeData ellipse(double x, double y, double width, double height);
    // Parses SVG path data; bad data is a failure (PathParser).
    static ShapeData pathFrom(std::string_view svgPathData);

    // The geometry's box, grown by half the stroke width. Curves count with their control
    // points, a conservative box. Empty geometry gives an empty rectangle.
    Rect bounds() const;

    bool operator==(const ShapeData&) const = default;
};

}  // namespace tirna
