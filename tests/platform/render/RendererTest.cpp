/*
 * Runs the Renderer end to end through RenderStage and reads back the premultiplied ARGB pixels it
 * stores. The tests cover how alpha and nested transforms combine, how a group fades, which
 * objects are skipped, buttons and clipped text, and damage after moves, removal and reordering.
 * They also cover cached rasters under translation and scale, geometry far out of range, resize
 * and background changes, and the drawn bounds a record reports. Results are compared with fixed
 * colours or with a fresh renderer drawing the same state. poke() and covered() tell which areas a
 * render repainted.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <functional>

#include "platform/display/Button.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/render/RenderRecord.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace tirna::test {
namespace {

TEST(Renderer, HalfTransparentRectOverBlack) {
    RenderStage s;
    s.stage->addChild(filledRect(10, 10, 20, 20, 0xFF0000, 0.5));
    ASSERT_TRUE(s.render());
    std::uint32_t inside = s.pixel(20, 20);
    EXPECT_EQ(inside >> 24, 0xFFu);
    // Half of 255 red over black leaves about 128 in the red channel, with the pixel still opaque.
    EXPECT_NEAR(static_cast<int>((inside >> 16) & 0xFF), 128, 1);
    EXPECT_EQ(inside & 0xFFFFu, 0u);
    // The rectangle covers pixels 10 to 29, so 9 and 30 fall just outside it.
    for (auto [x, y] : {std::pair{9, 20}, {30, 20}, {20, 9}, {20, 30}, {0, 0}, {63, 63}}) {
        EXPECT_EQ(s.pixel(x, y), kBlack) << x << "," << y;
    }
}

TEST(Renderer, NestedScaleRotationAndAlphaMultiply) {
    // A 10x5 rect in a child scaled by 2, inside a sprite at (40, 10) rotated 90 degrees
    // clockwise: (x, y) -> (40 - y, 10 + x), so it covers x 30..40, y 10..30.
    RenderStage s;
    auto outer = Sprite::make();
    outer->setX(40);
    outer->setY(10);
    outer->setRotation(90);
    auto inner = filledRect(0, 0, 10, 5, 0xFF0000);
    inner->setScaleX(2);
    inner->setScaleY(2);
    outer->addChild(inner);
    s.stage->addChild(outer);
    s.render();
    EXPECT_EQ(s.pixel(35, 20), kRed);
    EXPECT_EQ(s.pixel(31, 11), kRed);
    EXPECT_EQ(s.pixel(38, 28), kRed);
    // Each probe lies outside the mapped area of x 30..40 and y 10..30.
    for (auto [x, y] : {std::pair{35, 8}, {35, 32}, {28, 20}, {42, 20}, {45, 15}}) {
        EXPECT_EQ(s.pixel(x, y), kBlack) << x << "," << y;
    }

    // Alpha multiplies down the tree: 0.5 * 0.5 of red over black.
    outer->setAlpha(0.5);
    inner->setAlpha(0.5);
    s.render();
    // 0.5 * 0.5 = 0.25 of 255 gives about 64.
    EXPECT_NEAR(static_cast<int>((s.pixel(35, 20) >> 16) & 0xFF), 64, 1);
}

TEST(Renderer, GroupKeepsOverlappingChildrenFromShowingThrough) {
    // Two overlapping opaque children under a half-transparent parent: the overlap must look
    // like the rest (the parent fades as one), not darker or mixed.
    RenderStage s;
    auto parent = Sprite::make();
    parent->addChild(filledRect(10, 10, 20, 20, 0xFF0000));
    parent->addChild(filledRect(20, 10, 20, 20, 0x0000FF));
    parent->setAlpha(0.5);
    s.stage->addChild(parent);
    s.render();
    // In the overlap, the blue child (added last) hides the red one inside the group before the
    // fade. So x 25 equals the blue-only x 35, with half of 255 in blue and no red. Fading each
    // child alone would let the red show through.
    EXPECT_EQ(s.pixel(25, 20), s.pixel(35, 20));
    EXPECT_NEAR(static_cast<int>(s.pixel(35, 20) & 0xFF), 128, 1);
    EXPECT_EQ((s.pixel(25, 20) >> 16) & 0xFF, 0u);
}

TEST(Renderer, HiddenZeroAlphaAndButtonHitStateAreNotDrawn) {
    struct Case {
        const char* name;
        std::function<DisplayObjectPtr()> make;
    };
    const Case cases[] = {
        {"hidden object",
         [] {
             auto s = filledRect(0, 0, 64, 64, 0xFF0000);
             s->setVisible(false);
             return s;
         }},
        {"child of a hidden sprite",
         [] {
             auto p = Sprite::make();
             p->addChild(filledRect(0, 0, 64, 64, 0xFF0000));
             p->setVisible(false);
             return p;
         }},
        {"alpha 0",
         [] {
             auto s = filledRect(0, 0, 64, 64, 0xFF0000);
             s->setAlpha(0);
             return s;
         }},
        {"button hit state",
         [] { return Button::make(nullptr, nullptr, nullptr, filledRect(0, 0, 64, 64, 0xFF0000)); }},
    };
    for (const Case& c : cases) {
        RenderStage s;
        s.stage->addChild(c.make());
        s.render();
        EXPECT_EQ(s.pixel(32, 32), kBlack) << c.name;
    }
}

TEST(Renderer, ButtonDrawsItsCurrentStateOnly) {
    RenderStage s;
    auto button = Button::make(filledRect(0, 0, 32, 32, 0xFF0000), filledRect(0, 0, 32, 32, 0x00FF00),
                               filledRect(0, 0, 32, 32, 0x0000FF), filledRect(0, 0, 32, 32, 0xFFFFFF));
    s.stage->addChild(button);
    s.render();
    EXPECT_EQ(s.pixel(16, 16), kRed);
    button->setCurrentState(Button::State::Down);
    EXPECT_TRUE(s.render());
    // Down shows the third state, the blue one.
    EXPECT_EQ(s.pixel(16, 16), 0xFF0000FFu);
}

TEST(Renderer, TextDrawsInsideItsBoxOnly) {
    RenderStage s(120, 60);
    auto field = TextField::make();
    field->setX(10);
    field->setY(10);
    field->setBox(60, 20);
    TextFormat format;
    format.size = 30;  // taller than the box: the box clips it
    format.color = 0xFFFFFF;
    field->setDefaultTextFormat(format);
    field->setText("WWWWWWWWWW");
    s.stage->addChild(field);
    s.render();
    // Counts inked pixels inside the box x 10..69, y 10..29. The first inked pixel outside it
    // fails the test and stops the scan.
    int inside = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 120; ++x) {
            bool inBox = x >= 10 && x < 70 && y >= 10 && y < 30;
            if (s.pixel(x, y) != kBlack) {
                if (inBox) {
                    ++inside;
                } else {
                    ADD_FAILURE() << "text outside its box at " << x << "," << y;
                    return;
                }
            }
        }
    }
    // More than 50 inked pixels show that the text really drew.
    EXPECT_GT(inside, 50);

    // The null text shows nothing.
    field->setText(Text());
    s.render();
    EXPECT_EQ(s.pixel(20, 20), kBlack);
    for (int x = 10; x < 70; ++x) ASSERT_EQ(s.pixel(x, 25), kBlack) << x;
}

TEST(Renderer, NoChangeMeansNoRender) {
    RenderStage s;
    s.stage->addChild(filledRect(10, 10, 20, 20, 0xFF0000));
    EXPECT_TRUE(s.render());
    // The first render damages one rectangle; a render with no change returns false and leaves no
    // damage.
    EXPECT_EQ(s.renderer.damage().size(), 1u);
    EXPECT_FALSE(s.render());
    EXPECT_TRUE(s.renderer.damage().empty());
    // A render request that changes nothing visible still damages nothing.
    s.stage->invalidate();
    EXPECT_FALSE(s.render());
    EXPECT_TRUE(s.renderer.damage().empty());
}

// Marks a pixel behind the renderer's back: it survives only where nothing was repainted.
void poke(RenderStage& s, int x, int y) {
    cairo_surface_t* surface = s.renderer.surface();
    // The flush lets pending cairo drawing land before the write. mark_dirty then tells cairo the
    // memory changed outside it.
    cairo_surface_flush(surface);
    auto* row = cairo_image_surface_get_data(surface) + static_cast<std::ptrdiff_t>(y) * s.renderer.stride();
    reinterpret_cast<std::uint32_t*>(row)[x] = 0xFF123456u;
    cairo_surface_mark_dirty(surface);
}

// Needs one damage rectangle that holds all of r; pieces spread over several rectangles do not
// count.
bool covered(const std::vector<Rect>& damage, const Rect& r) {
    for (const Rect& d : damage) {
        if (d.intersected(r) == r) return true;
    }
    return false;
}

TEST(Renderer, MovingDamagesOnlyOldAndNewArea) {
    RenderStage s(200, 100);
    auto still = filledRect(150, 50, 20, 20, 0x00FF00);
    auto moving = filledRect(0, 0, 20, 20, 0xFF0000);
    moving->setX(10);
    moving->setY(10);
    s.stage->addChild(still);
    s.stage->addChild(moving);
    s.render();
    // Both marks lie away from the moving shape, so they must survive the next render.
    poke(s, 190, 90);
    poke(s, 160, 60);  // on the still shape

    moving->setX(15);
    ASSERT_TRUE(s.render());
    Rect oldArea{10, 10, 20, 20};
    Rect newArea{15, 10, 20, 20};
    // The damage may reach two pixels past the old and new areas together.
    Rect both = oldArea.united(newArea).inflated(2);
    for (const Rect& d : s.renderer.damage()) {
        EXPECT_EQ(d.intersected(both), d) << "damage beyond the moved shape: " << d.x << "," << d.y;
    }
    EXPECT_TRUE(covered(s.renderer.damage(), oldArea.united(newArea)));
    EXPECT_EQ(s.pixel(190, 90), 0xFF123456u);
    EXPECT_EQ(s.pixel(160, 60), 0xFF123456u);
    // x 12 was inside only the old area.
    EXPECT_EQ(s.pixel(12, 20), kBlack);  // uncovered by the move
    EXPECT_EQ(s.pixel(32, 20), kRed);

    // Far moves give separate rectangles rather than one spanning the gap.
    moving->setX(100);
    ASSERT_TRUE(s.render());
    EXPECT_EQ(s.renderer.damage().size(), 2u);
    EXPECT_EQ(s.pixel(20, 20), kBlack);
    EXPECT_EQ(s.pixel(110, 20), kRed);
}

TEST(Renderer, RemovalAndHidingRepaintTheOldArea) {
    struct Case {
        const char* name;
        std::function<void(Stage&, const ShapePtr&)> change;
    };
    const Case cases[] = {
        {"removed", [](Stage& st, const ShapePtr& sh) { st.removeChild(sh); }},
        {"hidden", [](Stage&, const ShapePtr& sh) { sh->setVisible(false); }},
        {"removed and destroyed",
         [](Stage& st, const ShapePtr& sh) {
             st.removeChild(sh);
             sh->renderData.reset();  // as when the last reference goes
         }},
    };
    for (const Case& c : cases) {
        RenderStage s;
        auto shape = filledRect(10, 10, 20, 20, 0xFF0000);
        s.stage->addChild(shape);
        s.render();
        ASSERT_EQ(s.pixel(20, 20), kRed);
        c.change(*s.stage, shape);
        EXPECT_TRUE(s.render()) << c.name;
        EXPECT_EQ(s.pixel(20, 20), kBlack) << c.name;
        EXPECT_TRUE(covered(s.renderer.damage(), Rect{10, 10, 20, 20})) << c.name;
    }
}

TEST(Renderer, ReorderingRepaints) {
    RenderStage s;
    auto red = filledRect(10, 10, 20, 20, 0xFF0000);
    auto blue = filledRect(10, 10, 20, 20, 0x0000FF);
    s.stage->addChild(red);
    s.stage->addChild(blue);
    s.render();
    EXPECT_EQ(s.pixel(20, 20), 0xFF0000FFu);
    s.stage->addChild(red);  // already a child: moves it on top
    EXPECT_TRUE(s.render());
    EXPECT_EQ(s.pixel(20, 20), kRed);
}

TEST(Renderer, CachedContentFollowsTranslationAndScale) {
    // The raster is reused for moves and redone when the scale changes; either way the pixels
    // must match a fresh render of the same state.
    RenderStage s(100, 100);
    ShapeData ring = ShapeData::ellipse(0, 0, 30, 30);
    ring.fill = ShapeData::Fill::radial(15, 15, 15, {{0, 0xFFFFFF, 1}, {1, 0x0000FF, 1}});
    ring.stroke = ShapeData::Stroke{2, 0xFF0000, 1};
    auto shape = Shape::make(ring);
    s.stage->addChild(shape);
    s.render();
    // The first two steps only translate. Then the scale changes, the shape moves at that scale,
    // and the scale changes again.
    for (auto [x, scale] : {std::pair{20.0, 1.0}, {40.0, 1.0}, {40.0, 1.5}, {10.0, 1.5}, {10.0, 2.0}}) {
        shape->setX(x);
        shape->setScaleX(scale);
        shape->setScaleY(scale);
        s.render();
        RenderStage fresh(100, 100);
        auto copy = Shape::make(ring);
        copy->setX(x);
        copy->setScaleX(scale);
        copy->setScaleY(scale);
        fresh.stage->addChild(copy);
        fresh.render();
        int differing = 0;
        for (int y = 0; y < 100; ++y) {
            for (int px = 0; px < 100; ++px) differing += s.pixel(px, y) != fresh.pixel(px, y);
        }
        EXPECT_EQ(differing, 0) << "x " << x << " scale " << scale;
    }
}

TEST(Renderer, OutOfRangeGeometryAndTextAreRasteredOnlyWhereTheyShow) {
    // Far past what a raster or pango's int lengths hold: the renderer must not cast these nor
    // raster more than the window of them, and keeps drawing what it can.
    RenderStage s(64, 64);
    auto huge = filledRect(0, 0, 1, 1, 0xFF0000);
    // A scale of 1e12 turns the 1 x 1 rectangle into something far larger than any raster.
    huge->setScaleX(1e12);
    huge->setScaleY(1e12);
    s.stage->addChild(huge);
    auto field = TextField::make();
    field->setBox(1e300, 1e300);
    field->setWordWrap(true);
    TextFormat format;
    format.size = 1e300;
    format.leading = -1e300;
    field->setDefaultTextFormat(format);
    field->setText("W");
    s.stage->addChild(field);
    auto small = filledRect(40, 40, 10, 10, 0x0000FF);
    s.stage->addChild(small);
    s.render();
    // The small shape drawn after the huge content still appears.
    EXPECT_EQ(s.pixel(45, 45), 0xFF0000FFu);
    Rect drawn;
    ASSERT_TRUE(huge->renderData->lastDrawnBounds(drawn));
    for (const auto& object : {DisplayObjectPtr(huge), DisplayObjectPtr(field)}) {
        const auto& record = static_cast<RenderRecord&>(*object->renderData);
        // Only a cached record has a raster, and it must be clipped to the 64 x 64 window.
        if (record.cached) {
            EXPECT_EQ(record.raster.box(), (Rect{0, 0, 64, 64}));
        }
    }
}

TEST(Renderer, ResizeAndBackgroundRepaintEverything) {
    RenderStage s(40, 40, 0x000000);
    s.stage->addChild(filledRect(60, 10, 10, 10, 0xFF0000));  // outside until the window grows
    s.render();
    s.renderer.setBackground(0x00FF00);
    // Changing only the background still counts as a change to render.
    EXPECT_TRUE(s.render());
    EXPECT_EQ(s.pixel(39, 39), 0xFF00FF00u);
    s.renderer.resize(80, 50);
    EXPECT_TRUE(s.render());
    EXPECT_EQ(s.renderer.width(), 80);
    // The newly exposed corner takes the background colour, and the shape at x 60 now shows.
    EXPECT_EQ(s.pixel(79, 49), 0xFF00FF00u);
    EXPECT_EQ(s.pixel(65, 15), kRed);
}

TEST(Renderer, RecordTellsTheStageWhereItWasDrawn) {
    RenderStage s;
    auto shape = filledRect(10, 10, 20, 20, 0xFF0000);
    s.stage->addChild(shape);
    s.render();
    Rect drawn;
    ASSERT_TRUE(shape->renderData->lastDrawnBounds(drawn));
    EXPECT_EQ(drawn.intersected(Rect{10, 10, 20, 20}), (Rect{10, 10, 20, 20}));
    shape->setVisible(false);
    s.render();
    // A hidden object reports no drawn bounds, and becoming visible again must trigger a render.
    EXPECT_FALSE(shape->renderData->lastDrawnBounds(drawn));
    shape->setVisible(true);
    EXPECT_TRUE(s.render());
    EXPECT_EQ(s.pixel(20, 20), kRed);
    EXPECT_TRUE(shape->renderData->lastDrawnBounds(drawn));
}

// The inked area of a white text field on black: columns and rows that hold any ink.
struct Ink {
    // The starting values lie beyond any pixel, so the first inked pixel sets all four; a right of
    // -1 means nothing was inked.
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};

Ink inkOf(const RenderStage& s, int w, int h) {
    Ink ink;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (s.pixel(x, y) == kBlack) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

TEST(Renderer, TextAlignmentAndWordWrap) {
    struct Case {
        const char* name;
        TextAlign align;
        bool wrap;
        // Expected ink span as a share of the 200-pixel box: [from, to].
        double from, to;
        bool twoLinesOrMore;
    };
    const Case cases[] = {
        {"left", TextAlign::Left, false, 0.0, 0.4, false},
        {"center", TextAlign::Center, false, 0.3, 0.7, false},
        {"right", TextAlign::Right, false, 0.6, 1.0, false},
        {"wrapped", TextAlign::Left, true, 0.0, 1.0, true},
    };
    for (const Case& c : cases) {
        RenderStage s(200, 100);
        auto field = TextField::make();
        field->setBox(200, 100);
        field->setWordWrap(c.wrap);
        TextFormat format;
        format.size = 16;
        format.color = 0xFFFFFF;
        format.align = c.align;
        field->setDefaultTextFormat(format);
        field->setText(c.wrap ? "many short words that cannot fit on one line of this box" : "short");
        s.stage->addChild(field);
        s.render();
        Ink ink = inkOf(s, 200, 100);
        ASSERT_GE(ink.right, 0) << c.name;
        // The limits are fractions of 200 pixels: centered text must lie within 60..140.
        EXPECT_GE(ink.left, c.from * 200) << c.name;
        EXPECT_LE(ink.right, c.to * 200) << c.name;
        // At size 16, ink taller than 30 pixels is taken to mean more than one line.
        EXPECT_EQ(ink.bottom - ink.top > 30, c.twoLinesOrMore) << c.name;
    }
}

}  // namespace
}  // namespace tirna::test
