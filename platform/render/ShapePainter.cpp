/*
 * Paints a shape's parts in order, each as a cairo path that is filled and then stroked. Fill and
 * stroke sources live in fills_ and strokes_, two vectors that run parallel to the parts, where a
 * null entry means that part has nothing of that kind to paint. paint rebuilds both vectors
 * (release, then rebuild) whenever the content version or the part count no longer matches. It
 * then reuses them on later calls, so an unchanged shape creates no new patterns. The destructor
 * and each rebuild destroy the old patterns first.
 */
#include "platform/render/ShapePainter.h"

#include <cairo.h>

#include <algorithm>

namespace tirna {
namespace {

// Picks one 8-bit channel and scales it to 0..1; for example, rgb 0x3366CC with shift 8 gives 0x66
// / 255 = 0.4.
double channel(std::uint32_t rgb, int shift) { return static_cast<double>((rgb >> shift) & 0xFFu) / 255.0; }

// The caller owns the returned pattern; alpha is clamped so that out-of-range opacities never
// reach cairo.
cairo_pattern_t* solid(std::uint32_t rgb, double alpha) {
    return cairo_pattern_create_rgba(channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), std::clamp(alpha, 0.0, 1.0));
}

void addStops(cairo_pattern_t* pattern, const std::vector<ShapeData::GradientStop>& stops) {
    for (const auto& stop : stops) {
        cairo_pattern_add_color_stop_rgba(pattern, std::clamp(stop.offset, 0.0, 1.0), channel(stop.color, 16),
                                          channel(stop.color, 8), channel(stop.color, 0),
                                          std::clamp(stop.alpha, 0.0, 1.0));
    }
}

// Null for Kind::None, and for any kind the switch does not list; paint treats null as no fill for
// that part.
cairo_pattern_t* fillPattern(const ShapeData::Fill& fill) {
    using Kind = ShapeData::Fill::Kind;
    switch (fill.kind) {
        case Kind::None: return nullptr;
        case Kind::Solid: return solid(fill.color, fill.alpha);
        case Kind::LinearGradient: {
            cairo_pattern_t* p = cairo_pattern_create_linear(fill.x1, fill.y1, fill.x2, fill.y2);
            addStops(p, fill.stops);
            return p;
        }
        case Kind::RadialGradient: {
            // The focal point is where offset 0 sits; the outer circle is the gradient's circle.
            cairo_pattern_t* p =
                cairo_pattern_create_radial(fill.fx, fill.fy, 0, fill.cx, fill.cy, std::max(fill.r, 0.0));
            addStops(p, fill.stops);
            return p;
        }
    }
    return nullptr;
}

// The ellipse as four cubic arcs, so that no save/scale/restore of the context is needed.
void appendEllipse(cairo_t* cr, double x, double y, double w, double h) {
    constexpr double k = 0.5522847498307936;  // 4/3 * (sqrt(2) - 1)
    double rx = w / 2;
    double ry = h / 2;
    double cx = x + rx;
    double cy = y + ry;
    cairo_move_to(cr, cx + rx, cy);
    cairo_curve_to(cr, cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    cairo_curve_to(cr, cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    cairo_curve_to(cr, cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    cairo_curve_to(cr, cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
    cairo_close_path(cr);
}

// The radius is clamped to half the shorter side so the corner arcs never overlap: w 40, h 10,
// radius 8 gives r 5, turning the short sides into half circles.
void appendRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    constexpr double pi = 3.14159265358979323846;
    // A new sub-path keeps cairo_arc from drawing a line from whatever current point an earlier
    // part left.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

}  // namespace

ShapePainter::~ShapePainter() { release(); }

// Marks the cache as unbuilt, so the next paint rebuilds it even if the version has not changed.
void ShapePainter::release() {
    for (cairo_pattern_t* p : fills_) {
        if (p) cairo_pattern_destroy(p);
    }
    for (cairo_pattern_t* p : strokes_) {
        if (p) cairo_pattern_destroy(p);
    }
    fills_.clear();
    strokes_.clear();
    built_ = false;
}

// Entry i of each vector belongs to parts[i]; a stroke gets a pattern only when enabled, and a
// solid stroke ignores any fill kind.
void ShapePainter::rebuild(const std::vector<ShapeData>& parts) {
    release();
    fills_.reserve(parts.size());
    strokes_.reserve(parts.size());
    for (const ShapeData& part : parts) {
        fills_.push_back(fillPattern(part.fill));
        strokes_.push_back(part.stroke.enabled() ? solid(part.stroke.color, part.stroke.alpha) : nullptr);
    }
    built_ = true;
}

// Rects, rounded rects and ellipses with a zero or negative width or height add nothing; a Path's
// commands are added exactly as stored.
void ShapePainter::appendPath(cairo_t* cr, const ShapeData& part) {
    using Kind = ShapeData::Kind;
    switch (part.kind) {
        case Kind::Rect:
            if (part.width > 0 && part.height > 0) cairo_rectangle(cr, part.x, part.y, part.width, part.height);
            break;
        case Kind::RoundedRect:
            if (part.width > 0 && part.height > 0)
                appendRoundedRect(cr, part.x, part.y, part.width, part.height, part.cornerRadius);
            break;
        case Kind::Ellipse:
            if (part.width > 0 && part.height > 0) appendEllipse(cr, part.x, part.y, part.width, part.height);
            break;
        case Kind::Path:
            for (const PathCommand& c : part.path) {
                switch (c.op) {
                    case PathCommand::Op::MoveTo: cairo_move_to(cr, c.x1, c.y1); break;
                    case PathCommand::Op::LineTo: cairo_line_to(cr, c.x1, c.y1); break;
                    case PathCommand::Op::CubicTo: cairo_curve_to(cr, c.x1, c.y1, c.x2, c.y2, c.x, c.y); break;
                    case PathCommand::Op::Close: cairo_close_path(cr); break;
                }
            }
            break;
    }
}

void ShapePainter::paint(cairo_t* cr, const std::vector<ShapeData>& parts, std::uint64_t version, double alpha) {
    // The part count is checked as well as the version, because paint indexes fills_ and strokes_
    // by part and they must line up.
    if (!built_ || version != version_ || fills_.size() != parts.size()) {
        rebuild(parts);
        version_ = version;
    }
    const bool faded = alpha < 1.0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ShapeData& part = parts[i];
        if (!fills_[i] && !strokes_[i]) continue;
        // Clears any path the caller or the previous part left, so each part fills only its own
        // geometry.
        cairo_new_path(cr);
        appendPath(cr, part);
        if (fills_[i]) {
            // Unfaded parts use the cached pattern. Faded solid fills fold alpha into a plain
            // colour, which needs no pattern. Faded gradients clip to the path and paint through
            // the clip with alpha; save and restore drop that clip again, and because cairo does
            // not save the path, clip_preserve keeps the path for the stroke.
            if (!faded) {
                cairo_set_source(cr, fills_[i]);
                cairo_fill_preserve(cr);
            } else if (part.fill.kind == ShapeData::Fill::Kind::Solid) {
                cairo_set_source_rgba(cr, channel(part.fill.color, 16), channel(part.fill.color, 8),
                                      channel(part.fill.color, 0), std::clamp(part.fill.alpha, 0.0, 1.0) * alpha);
                cairo_fill_preserve(cr);
            } else {
                cairo_save(cr);
                cairo_clip_preserve(cr);
                cairo_set_source(cr, fills_[i]);
                cairo_paint_with_alpha(cr, alpha);
                cairo_restore(cr);
            }
        }
        // Strokes the path the fill preserved, with round joins and caps. When faded, the colour
        // is rebuilt with alpha multiplied in, the same way as a faded solid fill.
        if (strokes_[i]) {
            if (faded) {
                cairo_set_source_rgba(cr, channel(part.stroke.color, 16), channel(part.stroke.color, 8),
                                      channel(part.stroke.color, 0), std::clamp(part.stroke.alpha, 0.0, 1.0) * alpha);
            } else {
                cairo_set_source(cr, strokes_[i]);
            }
            cairo_set_line_width(cr, part.stroke.width);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }
    // A fill with no stroke leaves its path in place through fill_preserve; this clears it for the
    // caller.
    cairo_new_path(cr);
}

}  // namespace tirna
