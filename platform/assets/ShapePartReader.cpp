/*
 * Turns one shape part, read through a FieldReader, into ShapeData. `read` takes the part's
 * "type", admits only that type's fields through `only`, and builds the geometry. It then reads
 * fill and stroke from the same reader, and those replace the `fill` and `stroke` fields of the
 * built data. Every check reports through the reader's `fail`. The lines after each check use the
 * value it guarded, so they rely on `fail` not returning. Path data that will not parse is
 * reported as a failure of this part.
 */
#include "platform/assets/ShapePartReader.h"

#include <nlohmann/json.hpp>

#include "platform/assets/FieldReader.h"
#include "platform/display/PathParser.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Quoting.h"

namespace tirna {

namespace {

using json = nlohmann::json;

// Path data is bounded where it is parsed; the file's other numbers must keep to the same range.
static_assert(PathParser::kMaxCoordinate == FieldReader::kMaxMagnitude);

// "stops" must be a non-empty array. Each stop gets its own nested reader, named by
// `numbered("stop", i)`, so that a message points to that stop; its alpha defaults to 1.
std::vector<ShapeData::GradientStop> readStops(const FieldReader& fill) {
    const json* stops = fill.optArray("stops");
    if (!stops) fill.fail("missing field \"stops\"");
    if (stops->empty()) fill.fail("field \"stops\" must hold at least one stop");
    std::vector<ShapeData::GradientStop> out;
    for (std::size_t i = 0; i < stops->size(); ++i) {
        const FieldReader s = fill.nested((*stops)[i], numbered("stop", i));
        s.only({"offset", "color", "alpha"});
        ShapeData::GradientStop stop;
        stop.offset = s.requiredNumber("offset");
        if (stop.offset < 0 || stop.offset > 1) s.fail("field \"offset\" must lie in 0..1");
        // Comparing each stop only with the one before suffices, because that one passed the same
        // check. Equal offsets such as 0.5, 0.5 are allowed.
        if (!out.empty() && stop.offset < out.back().offset) s.fail("offsets must not decrease");
        stop.color = s.colour("color");
        stop.alpha = s.number("alpha", 1);
        out.push_back(stop);
    }
    return out;
}

// A missing "fill" gives no fill. A string is a solid colour without alpha. An object picks its
// kind by "type", and each kind admits its own field list.
ShapeData::Fill readFill(const FieldReader& part) {
    const json* v = part.get("fill");
    if (!v) return ShapeData::Fill::none();
    if (v->is_string()) {  // shorthand for a solid colour
        const auto& text = v->get_ref<const std::string&>();
        auto c = FieldReader::parseColour(text);
        if (!c) part.badColour("fill", text);
        return ShapeData::Fill::solid(*c);
    }
    if (!v->is_object()) part.fail("field \"fill\" must be a colour or an object");
    const FieldReader f = part.nested(*v, "fill");
    const std::string type = f.text("type");
    if (type == "solid") {
        f.only({"type", "color", "alpha"});
        return ShapeData::Fill::solid(f.colour("color"), f.number("alpha", 1));
    }
    if (type == "linear") {
        f.only({"type", "x1", "y1", "x2", "y2", "stops"});
        return ShapeData::Fill::linear(f.requiredNumber("x1"), f.requiredNumber("y1"), f.requiredNumber("x2"),
                                       f.requiredNumber("y2"), readStops(f));
    }
    if (type == "radial") {
        f.only({"type", "cx", "cy", "r", "fx", "fy", "stops"});
        const double cx = f.requiredNumber("cx");
        const double cy = f.requiredNumber("cy");
        // The radius goes through `size`, while the centre coordinates only have to be numbers.
        // The focal point defaults to the centre: cx 10, cy 20 with no fx or fy gives fx 10, fy
        // 20.
        ShapeData::Fill fill = ShapeData::Fill::radial(cx, cy, f.size("r"), readStops(f));
        fill.fx = f.number("fx", cx);
        fill.fy = f.number("fy", cy);
        return fill;
    }
    f.fail("field \"type\" must be \"solid\", \"linear\" or \"radial\", not " + inQuotes(type));
}

// A missing "stroke" gives a default Stroke. When present, width defaults to 1.0 and alpha to 1.
ShapeData::Stroke readStroke(const FieldReader& part) {
    const json* v = part.get("stroke");
    if (!v) return ShapeData::Stroke{};
    const FieldReader s = part.nested(*v, "stroke");
    s.only({"width", "color", "alpha"});
    ShapeData::Stroke stroke;
    stroke.width = s.size("width", 1.0);
    stroke.color = s.colour("color");
    stroke.alpha = s.number("alpha", 1);
    return stroke;
}

}  // namespace

ShapeData ShapePartReader::read(const FieldReader& p) {
    const std::string type = p.text("type");
    ShapeData data;
    // Rect and ellipse share one field list. x and y default to 0, while width and height are
    // required sizes.
    if (type == "rect" || type == "ellipse") {
        p.only({"type", "x", "y", "width", "height", "fill", "stroke"});
        const double x = p.number("x", 0), y = p.number("y", 0);
        const double w = p.size("width"), h = p.size("height");
        data = type == "rect" ? ShapeData::rect(x, y, w, h) : ShapeData::ellipse(x, y, w, h);
    } else if (type == "roundedRect") {
        p.only({"type", "x", "y", "width", "height", "radius", "fill", "stroke"});
        data = ShapeData::roundedRect(p.number("x", 0), p.number("y", 0), p.size("width"), p.size("height"),
                                      p.size("radius"));
    } else if (type == "path") {
        p.only({"type", "d", "fill", "stroke"});
        const std::string d = p.text("d");
        // A Failure from parsing the path text is rethrown through the part's reader with a "bad
        // path data" prefix.
        try {
            data = ShapeData::pathFrom(d);
        } catch (const Failure& e) {
            p.fail("bad path data: " + e.text().written());
        }
    } else {
        p.fail("field \"type\" must be \"rect\", \"roundedRect\", \"ellipse\" or \"path\", not " + inQuotes(type));
    }
    data.fill = readFill(p);
    data.stroke = readStroke(p);
    return data;
}

}  // namespace tirna
