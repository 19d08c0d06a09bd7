/*
 * Tests the geometry that the display objects rest on. It covers Matrix composition, inversion and
 * rectangle mapping; Rect union, intersection and containment; the path-data parser, which reduces
 * every command to move, line, cubic or close; the parser's failure messages; and ShapeData
 * bounds. Path cases pair input text with expected commands, and each coordinate is compared
 * within 1e-12.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/display/PathParser.h"
#include "platform/display/ShapeData.h"
#include "platform/runtime/Failure.h"

namespace tirna {
namespace {

using Op = PathCommand::Op;

// Rotation leaves rounding in the sides, so each field is compared within 1e-9.
void expectRectNear(const Rect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

TEST(Matrix, ComposeInvertAndTransform) {
    const Matrix parent = Matrix::fromTransform(100, 50, 2, 2, 0);
    const Matrix child = Matrix::fromTransform(10, 0, 1, 1, 90);
    const Matrix both = parent.multiply(child);  // child first, then parent
    const Point p = both.transformPoint({5, 0});
    EXPECT_DOUBLE_EQ(p.x, 120);  // (5,0) turned a quarter clockwise is (0,5); +10 -> (10,5); *2 +(100,50)
    EXPECT_DOUBLE_EQ(p.y, 60);
    // invert is dereferenced directly because a scale of 2 with no skew can be inverted.
    const Point back = both.invert()->transformPoint(p);
    EXPECT_NEAR(back.x, 5, 1e-12);
    EXPECT_NEAR(back.y, 0, 1e-12);
    // A zero x scale collapses the plane, so there is no inverse and the result tests false.
    EXPECT_FALSE(Matrix::fromTransform(0, 0, 0, 1, 0).invert());

    // A quarter turn of a 40 x 10 box at the origin covers x -10..0, y 0..40, exactly.
    EXPECT_EQ(Matrix::fromTransform(0, 0, 1, 1, 90).transformRect(Rect{0, 0, 40, 10}), (Rect{-10, 0, 10, 40}));
    // Turning the 10 x 10 square by 45 degrees puts its corners at (0,0), (7.07,7.07),
    // (-7.07,7.07) and (0,14.14), so both sides are 10 times root 2.
    expectRectNear(Matrix::fromTransform(0, 0, 1, 1, 45).transformRect(Rect{0, 0, 10, 10}), -7.0710678118654755, 0,
                   14.142135623730951, 14.142135623730951);
}

TEST(Rect, UnionIntersectContains) {
    const Rect a{0, 0, 10, 10};
    const Rect b{5, 5, 10, 10};
    // The union spans 0..15 on both axes, and the intersection is the overlap 5..10.
    EXPECT_EQ(a.united(b), (Rect{0, 0, 15, 15}));
    EXPECT_EQ(a.intersected(b), (Rect{5, 5, 5, 5}));
    EXPECT_TRUE(a.intersected(Rect{20, 20, 1, 1}).empty());
    // An empty Rect adds nothing to a union, on either side.
    EXPECT_EQ(a.united(Rect{}), a);
    EXPECT_EQ(Rect{}.united(b), b);
    EXPECT_TRUE(a.contains(0, 0));
    EXPECT_FALSE(a.contains(10, 5));  // right edge outside
    // An empty Rect contains no point, not even its own origin.
    EXPECT_FALSE(Rect{}.contains(0, 0));
}

struct PathCase {
    const char* data;
    std::vector<PathCommand> expected;
};

// Short builders make the expected lists read like path data; unset coordinates keep PathCommand's
// defaults on both sides of each comparison.
PathCommand M(double x, double y) { return {Op::MoveTo, x, y}; }
PathCommand L(double x, double y) { return {Op::LineTo, x, y}; }
PathCommand C(double x1, double y1, double x2, double y2, double x, double y) {
    return {Op::CubicTo, x1, y1, x2, y2, x, y};
}
PathCommand Z() { return {Op::Close}; }

TEST(PathParser, CommandsReduceToMoveLineCubicClose) {
    // Relative commands add to the current point: l5,5 from (10,20) gives (15,25), h10 gives
    // (25,25) and v-5 gives (25,20). S reflects the previous second control (3,4) about (5,6) to
    // give (7,8).
    const std::vector<PathCase> cases = {
        {"", {}},
        {"M10 20 L30 40", {M(10, 20), L(30, 40)}},
        {"m10,20 l5,5 h10 v-5 z", {M(10, 20), L(15, 25), L(25, 25), L(25, 20), Z()}},
        {"M0 0 10 0 10 10", {M(0, 0), L(10, 0), L(10, 10)}},  // implicit line-tos after a move
        {"m1 1 2 2", {M(1, 1), L(3, 3)}},
        {"M0,0C1,2 3,4 5,6S9,10 11,12", {M(0, 0), C(1, 2, 3, 4, 5, 6), C(7, 8, 9, 10, 11, 12)}},
        {"M0 0Q3 3 6 0T12 0", {M(0, 0), C(2, 2, 4, 2, 6, 0), C(8, -2, 10, -2, 12, 0)}},
        {"M-1.5.5e1 L1e-1-2", {M(-1.5, 5), L(0.1, -2)}},
        {"M0 0 L10 0 Z L0 10", {M(0, 0), L(10, 0), Z(), L(0, 10)}},
    };
    for (const auto& c : cases) {
        // Q's control (3,3) becomes cubic controls two thirds of the way from each end, (2,2) and
        // (4,2). T reflects (3,3) about (6,0) to (9,-3), which gives (8,-2) and (10,-2).
        // "-1.5.5e1" splits into -1.5 and 5, because a second point starts a new number.
        const auto got = PathParser::parse(c.data);
        ASSERT_EQ(got.size(), c.expected.size()) << c.data;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].op, c.expected[i].op) << c.data << " #" << i;
            // All six coordinates are compared, including slots the command does not use.
            for (auto [g, e] : {std::pair{got[i].x1, c.expected[i].x1},
                                {got[i].y1, c.expected[i].y1},
                                {got[i].x2, c.expected[i].x2},
                                {got[i].y2, c.expected[i].y2},
                                {got[i].x, c.expected[i].x},
                                {got[i].y, c.expected[i].y}}) {
                EXPECT_NEAR(g, e, 1e-12) << c.data << " #" << i;
            }
        }
    }
}

TEST(PathParser, ArcsBecomeQuarterTurnCubicsEndingExactly) {
    // A half circle of radius 10 from (0,0) to (20,0), clockwise on screen (sweep 1): through (10,-10).
    const auto got = PathParser::parse("M0 0 A10 10 0 0 1 20 0");
    // The move is followed by two cubics of a quarter turn each, and the last one must end on (20,
    // 0) exactly.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].x, 20);
    EXPECT_EQ(got[2].y, 0);
    EXPECT_NEAR(got[1].x, 10, 1e-9);
    EXPECT_NEAR(got[1].y, -10, 1e-9);
    // A radius of zero draws a line; the same point draws nothing.
    EXPECT_EQ(PathParser::parse("M0 0 a0 5 0 1 1 4 4").back(), L(4, 4));
    // An arc back to its own start adds nothing after the move.
    EXPECT_EQ(PathParser::parse("M3 3 A5 5 0 0 0 3 3").size(), 1u);
}

TEST(PathParser, BadDataFailsNamingThePosition) {
    // Positions count from 0 and point at the offending token: in "M 10" the missing number is
    // looked for at position 4, the end of the text, and in the arc case position 13 holds the
    // flag 2. A multi-byte character is quoted whole, while a control byte is quoted as an escape.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"L 10 10", "position 0: path data must begin with a moveto command"},
        {"M 10", "position 4: expected a number for 'M'"},
        {"M0 0 X 1", "position 5: unknown command 'X'"},
        {"M0 0 L 1 2 3", "position 12: expected a number for 'L'"},
        {"M0 0 A 1 1 0 2 0 5 5", "position 13: expected a flag (0 or 1) for 'A'"},
        {"M0 0 Z 5", "expected a command after 'Z'"},
        {"M0 0 L1 # 2", "position 8: expected a number for 'L'"},
        {"M0 0 # 2", "position 5: unexpected character '#'"},
        {"M0 0 \xc3\xa9", "position 5: unexpected character '\xc3\xa9'"},
        {"M0 0 \x1b[2J", "position 5: unexpected character '\\x1B'"},
        // every number and every point made stays within range, so no NaN is ever drawn
        {"M1e7 0", "position 1: number 1e7 for 'M' lies outside -1000000..1000000"},
        {"M0 0 L1e400 0", "position 6: number 1e400 for 'L' is beyond what a double holds"},
        {"M0 0 A1e100 1e100 0 0 0 1 0", "position 6: number 1e100 for 'A' lies outside -1000000..1000000"},
        {"M999999 0 l2 0", "position 11: 'l' makes a point outside -1000000..1000000"},
        {"m999999 0 2 0", "position 10: 'l' makes a point outside -1000000..1000000"},  // an implicit line-to
        {"M0 0 C0 0 0 0 1000000 0 S0 0 0 0", "position 25: 'S' makes a point outside -1000000..1000000"},
        {"M0 0 A1e-320 1e-320 0 0 0 1 0", "position 6: the arc 'A' with radii 1e-320 and 1e-320 has no finite curve"},
    };
    for (const auto& [data, message] : cases) {
        try {
            PathParser::parse(data);
            ADD_FAILURE() << "no failure for " << data;
        } catch (const Failure& f) {
            EXPECT_NE(f.text().str().find(message), std::string::npos) << f.text().str();
            // Every message must also begin with "Invalid path data".
            EXPECT_EQ(f.text().str().rfind("Invalid path data", 0), 0u);
        }
    }
}

TEST(PathParser, FailuresQuoteLongDataShort) {
    std::string data = "M0 0 L";
    while (data.size() < 1'000'000) data += "1 1 ";
    try {
        PathParser::parse(data + "#");
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        const std::string text = f.text().str();
        // The position is the full offset, 1000002, but the quoted data is cut short so that the
        // whole message stays under 200 characters.
        EXPECT_NE(text.find("position 1000002: unexpected character '#' in \"M0 0 L1 1 1 1"), std::string::npos)
            << text;
        EXPECT_LT(text.size(), 200u);
    }
}

TEST(PathParser, TinyArcRadiiGrowToSpanTheEndPoints) {
    // Radii that underflow when squared still scale up to the half circle through (0.5, -0.5).
    const auto got = PathParser::parse("M0 0 A1e-300 1e-300 0 0 1 1 0");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[1].x, 0.5, 1e-9);
    EXPECT_NEAR(got[1].y, -0.5, 1e-9);
}

TEST(ShapeData, BoundsIncludeHalfTheStrokeAndControlPoints) {
    ShapeData r = ShapeData::rect(10, 20, 30, 40);
    EXPECT_EQ(r.bounds(), (Rect{10, 20, 30, 40}));
    r.stroke = {4, 0xff0000, 1};
    // A stroke of width 4 adds 2 on each side: 10 - 2 gives 8, and 30 + 4 gives 34.
    EXPECT_EQ(r.bounds(), (Rect{8, 18, 34, 44}));
    EXPECT_EQ(ShapeData::ellipse(0, 0, -10, 6).bounds(), (Rect{-10, 0, 10, 6}));  // a negative side is normalised
    // Control points count: the controls reach y -10 although the curve itself only reaches -7.5
    // at t = 0.5.
    EXPECT_EQ(ShapeData::pathFrom("M0 0 C0 -10 20 -10 20 0").bounds(), (Rect{0, -10, 20, 10}));
    EXPECT_TRUE(ShapeData::pathFrom("").bounds().empty());
    ShapeData line = ShapeData::pathFrom("M0 5 H10");
    EXPECT_TRUE(line.bounds().empty());  // no area without a stroke
    line.stroke.width = 2;
    // A stroke of width 2 adds 1 around the line from x 0 to 10 at y 5, giving x -1..11 and y
    // 4..6.
    EXPECT_EQ(line.bounds(), (Rect{-1, 4, 12, 2}));
}

}  // namespace
}  // namespace tirna
