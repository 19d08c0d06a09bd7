#include "platform/display/PathParser.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "platform/runtime/Failure.h"
#include "platform/runtime/Quoting.h"

namespace tirna {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool inRange(double v) { return std::fabs(v) <= PathParser::kMaxCoordinate; }  // false for NaN

std::string range() {
    const std::string bound = std::to_string(static_cast<long long>(PathParser::kMaxCoordinate));
    return "-" + bound + ".." + bound;
}

// The shortest text that reads back as `v`.
std::string written(double v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

class Reader {
public:
    explicit Reader(std::string_view data) : s_(data) {}

    bool atEnd() {
        while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
        return pos_ >= s_.size();
    }
    char peek() const { return s_[pos_]; }
    std::size_t position() const { return pos_; }
    void skip() { ++pos_; }
    bool numberAhead() {
        skipSeparators();
        if (pos_ >= s_.size()) return false;
        const char c = s_[pos_];
        return isDigit(c) || c == '+' || c == '-' || c == '.';
    }

    double number(char command) {
        skipSeparators();
        const std::size_t start = pos_;
        if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
        bool digits = false;
        while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_, digits = true;
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_, digits = true;
        }
        if (!digits) {
            pos_ = start;
            error(std::string("expected a number for '") + command + "'");
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            std::size_t e = pos_ + 1;
            if (e < s_.size() && (s_[e] == '+' || s_[e] == '-')) ++e;
            if (e < s_.size() && isDigit(s_[e])) {
                while (e < s_.size() && isDigit(s_[e])) ++e;
                pos_ = e;
            }
        }
        std::size_t from = start;
        if (s_[from] == '+') ++from;
        double value = 0;
        auto [end, ec] = std::from_chars(s_.data() + from, s_.data() + pos_, value);
        if (ec != std::errc() || end != s_.data() + pos_ || !inRange(value)) {
            const std::string found = "number " + shown(s_.substr(start, pos_ - start)) + " for '" + command + "'";
            const bool held = ec == std::errc() && end == s_.data() + pos_;
            pos_ = start;
            error(found + (held ? " lies outside " + range() : " is beyond what a double holds"));
        }
        return value;
    }

    bool flag(char command) {
        skipSeparators();
        if (pos_ < s_.size() && (s_[pos_] == '0' || s_[pos_] == '1')) return s_[pos_++] == '1';
        error(std::string("expected a flag (0 or 1) for '") + command + "'");
    }

    [[noreturn]] void error(const std::string& what) const { errorAt(pos_, what); }
    [[noreturn]] void errorAt(std::size_t position, const std::string& what) const {
        fail("Invalid path data at position " + std::to_string(position) + ": " + what + " in " + inQuotes(s_));
    }

private:
    void skipSeparators() {
        while (pos_ < s_.size() && (isSpace(s_[pos_]) || s_[pos_] == ',')) ++pos_;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

PathCommand moveTo(double x, double y) { return PathCommand{PathCommand::Op::MoveTo, x, y}; }
PathCommand lineTo(double x, double y) { return PathCommand{PathCommand::Op::LineTo, x, y}; }
PathCommand cubicTo(double x1, double y1, double x2, double y2, double x, double y) {
    return PathCommand{PathCommand::Op::CubicTo, x1, y1, x2, y2, x, y};
}

double angleBetween(double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// An elliptical arc as cubic curves of at most a quarter turn each (endpoint to centre
// parameterisation as SVG defines it). False, with nothing added, when the arithmetic leaves
// the finite numbers: radii so tiny beside the distance between the end points that the factor
// which grows them to span it overflows.
bool arcToCubics(std::vector<PathCommand>& out, double x1, double y1, double rx, double ry, double rotation,
                 bool largeArc, bool sweep, double x2, double y2) {
    if (x1 == x2 && y1 == y2) return true;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        out.push_back(lineTo(x2, y2));
        return true;
    }
    const double phi = rotation * std::numbers::pi / 180.0;
    const double cp = std::cos(phi);
    const double sp = std::sin(phi);
    const double dx = (x1 - x2) / 2;
    const double dy = (y1 - y2) / 2;
    const double x1p = cp * dx + sp * dy;
    const double y1p = -sp * dx + cp * dy;
    // Radii too small to span the end points grow until they do. Dividing before squaring
    // keeps tiny radii from underflowing to 0 and making 0/0.
    const double grow = std::hypot(x1p / rx, y1p / ry);
    if (grow > 1) {
        rx *= grow;
        ry *= grow;
    }
    const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
    if (largeArc == sweep) coef = -coef;
    const double cxp = coef * rx * y1p / ry;
    const double cyp = -coef * ry * x1p / rx;
    const double cx = cp * cxp - sp * cyp + (x1 + x2) / 2;
    const double cy = sp * cxp + cp * cyp + (y1 + y2) / 2;
    const double theta1 = angleBetween(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
    double dtheta = angleBetween((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
    if (!sweep && dtheta > 0) dtheta -= 2 * std::numbers::pi;
    if (sweep && dtheta < 0) dtheta += 2 * std::numbers::pi;
    for (double v : {rx, ry, cx, cy, theta1, dtheta}) {
        if (!std::isfinite(v)) return false;
    }

    const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(dtheta) / (std::numbers::pi / 2) - 1e-9)));
    const double delta = dtheta / segments;
    const double t = 4.0 / 3.0 * std::tan(delta / 4);
    auto map = [&](double u, double v, double& ox, double& oy) {
        ox = cx + rx * cp * u - ry * sp * v;
        oy = cy + rx * sp * u + ry * cp * v;
    };
    for (int i = 0; i < segments; ++i) {
        const double a1 = theta1 + i * delta;
        const double a2 = a1 + delta;
        const double c1 = std::cos(a1), s1 = std::sin(a1), c2 = std::cos(a2), s2 = std::sin(a2);
        PathCommand cmd{PathCommand::Op::CubicTo};
        map(c1 - t * s1, s1 + t * c1, cmd.x1, cmd.y1);
        map(c2 + t * s2, s2 - t * c2, cmd.x2, cmd.y2);
        if (i == segments - 1) {
            cmd.x = x2, cmd.y = y2;  // land exactly on the given end point
        } else {
            map(c2, s2, cmd.x, cmd.y);
        }
        out.push_back(cmd);
    }
    return true;
}

// The commands of one path's data, read a command letter and its arguments at a time.
class PathBuilder {
public:
    explicit PathBuilder(std::string_view data) : data_(data), r_(data) {}

    std::vector<PathCommand> build();

private:
    void readCommand();
    char segment(std::size_t arguments);
    void move();
    void line();
    void cubic(bool smooth);
    void quadratic(bool smooth);
    void arc(std::size_t arguments);
    void checkRange(char issued, std::size_t arguments, std::size_t made) const;

    // The next coordinate pair, made absolute.
    void readPoint(double& x, double& y) {
        x = r_.number(command_) + ox_;
        y = r_.number(command_) + oy_;
    }
    // The first control point of a smooth curve: the last one mirrored through the current point
    // when the previous segment was a curve of the same kind, else the current point.
    void reflectedControl(char kind, double& x, double& y) const {
        x = lastCurve_ == kind ? 2 * cx_ - ctrlX_ : cx_;
        y = lastCurve_ == kind ? 2 * cy_ - ctrlY_ : cy_;
    }

    std::string_view data_;
    Reader r_;
    std::vector<PathCommand> out_;
    char command_ = 0;
    double ox_ = 0, oy_ = 0;          // what the command's coordinates are relative to
    double cx_ = 0, cy_ = 0;          // current point
    double startX_ = 0, startY_ = 0;  // start of the subpath
    double ctrlX_ = 0, ctrlY_ = 0;    // last control point, for S and T
    char lastCurve_ = 0;              // 'C' after C/S, 'Q' after Q/T
};

std::vector<PathCommand> PathBuilder::build() {
    while (!r_.atEnd()) {
        readCommand();
        const char issued = command_;  // a move turns command_ into a line-to for what follows
        const std::size_t arguments = r_.position();
        const std::size_t made = out_.size();
        lastCurve_ = segment(arguments);
        checkRange(issued, arguments, made);
    }
    return std::move(out_);
}

// A command letter, or the arguments of the last command once more.
void PathBuilder::readCommand() {
    const char c = r_.peek();
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        if (!std::strchr("MmLlHhVvCcSsQqTtAaZz", c)) r_.error(std::string("unknown command '") + c + "'");
        if (out_.empty() && c != 'M' && c != 'm') r_.error("path data must begin with a moveto command ('M' or 'm')");
        command_ = c;
        r_.skip();
    } else if (command_ == 0) {
        r_.error("path data must begin with a moveto command ('M' or 'm')");
    } else if (command_ == 'Z' || command_ == 'z') {
        r_.error("expected a command after 'Z'");
    } else if (!r_.numberAhead()) {
        r_.error("unexpected character '" + shown(firstCharacter(data_.substr(r_.position()))) + "'");
    }
}

// One command's arguments, made into commands. Gives the kind of curve drawn ('C', 'Q' or 0),
// which a smooth curve after it mirrors.
char PathBuilder::segment(std::size_t arguments) {
    const bool rel = command_ >= 'a' && command_ <= 'z';
    ox_ = rel ? cx_ : 0;
    oy_ = rel ? cy_ : 0;
    // The letter's case says only whether the coordinates are relative, which the origin holds now.
    const char kind = rel ? static_cast<char>(command_ - 'a' + 'A') : command_;
    switch (kind) {
        case 'M': move(); return 0;
        case 'L':
        case 'H':
        case 'V': line(); return 0;
        case 'C':
        case 'S': cubic(kind == 'S'); return 'C';
        case 'Q':
        case 'T': quadratic(kind == 'T'); return 'Q';
        case 'A': arc(arguments); return 0;
        case 'Z':
            out_.push_back(PathCommand{PathCommand::Op::Close});
            cx_ = startX_, cy_ = startY_;
            return 0;
        default: return 0;
    }
}

void PathBuilder::move() {
    double x, y;
    readPoint(x, y);
    out_.push_back(moveTo(x, y));
    cx_ = startX_ = x;
    cy_ = startY_ = y;
    command_ = command_ == 'm' ? 'l' : 'L';  // further pairs are line-tos
}

void PathBuilder::line() {
    if (command_ == 'H' || command_ == 'h') {
        cx_ = r_.number(command_) + ox_;
    } else if (command_ == 'V' || command_ == 'v') {
        cy_ = r_.number(command_) + oy_;
    } else {
        double x, y;
        readPoint(x, y);
        cx_ = x, cy_ = y;
    }
    out_.push_back(lineTo(cx_, cy_));
}

void PathBuilder::cubic(bool smooth) {
    double x1, y1, x2, y2, x, y;
    if (smooth) {
        reflectedControl('C', x1, y1);
    } else {
        readPoint(x1, y1);
    }
    readPoint(x2, y2);
    readPoint(x, y);
    out_.push_back(cubicTo(x1, y1, x2, y2, x, y));
    ctrlX_ = x2, ctrlY_ = y2;
    cx_ = x, cy_ = y;
}

// Drawn as the cubic curve that traces the same quadratic one.
void PathBuilder::quadratic(bool smooth) {
    double qx, qy, x, y;
    if (smooth) {
        reflectedControl('Q', qx, qy);
    } else {
        readPoint(qx, qy);
    }
    readPoint(x, y);
    out_.push_back(cubicTo(cx_ + 2.0 / 3.0 * (qx - cx_), cy_ + 2.0 / 3.0 * (qy - cy_), x + 2.0 / 3.0 * (qx - x),
                           y + 2.0 / 3.0 * (qy - y), x, y));
    ctrlX_ = qx, ctrlY_ = qy;
    cx_ = x, cy_ = y;
}

void PathBuilder::arc(std::size_t arguments) {
    const double rx = r_.number(command_);
    const double ry = r_.number(command_);
    const double rotation = r_.number(command_);
    const bool largeArc = r_.flag(command_);
    const bool sweep = r_.flag(command_);
    double x, y;
    readPoint(x, y);
    if (!arcToCubics(out_, cx_, cy_, rx, ry, rotation, largeArc, sweep, x, y)) {
        r_.errorAt(arguments, "the arc '" + std::string(1, command_) + "' with radii " + written(rx) + " and " +
                                  written(ry) + " has no finite curve");
    }
    cx_ = x, cy_ = y;
}

// Every point the command made, control points too, lies in range.
void PathBuilder::checkRange(char issued, std::size_t arguments, std::size_t made) const {
    for (std::size_t i = made; i < out_.size(); ++i) {
        const PathCommand& m = out_[i];
        if (!(inRange(m.x1) && inRange(m.y1) && inRange(m.x2) && inRange(m.y2) && inRange(m.x) && inRange(m.y))) {
            r_.errorAt(arguments, std::string("'") + issued + "' makes a point outside " + range());
        }
    }
}

}  // namespace

std::vector<PathCommand> PathParser::parse(std::string_view data) { return PathBuilder(data).build(); }

}  // namespace tirna
