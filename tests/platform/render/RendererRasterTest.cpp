// How the renderer keeps and paints rasters: through small turns and growth, not for moves
// under half a pixel, sharp again once the content rests, only where it shows for content larger
// than the window, and nothing under an opaque raster. Pictures are compared with a fresh
// renderer drawing the same state.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>

#include "platform/render/RenderRecord.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace tirna::test {
namespace {

ShapePtr ring() {
    ShapeData part = ShapeData::ellipse(-15, -15, 30, 30);
    part.fill = ShapeData::Fill::radial(0, 0, 15, {{0, 0xFFFFFF, 1}, {1, 0x0000FF, 0.6}});
    part.stroke = ShapeData::Stroke{2, 0xFF0000, 1};
    return Shape::make(part);
}

const RenderRecord& recordOf(const DisplayObject& object) {
    return static_cast<const RenderRecord&>(*object.renderData);
}

// Pixels where some channel differs by more than `by` between two renders.
int differing(const RenderStage& a, const RenderStage& b, int by = 0) {
    int count = 0;
    for (int y = 0; y < a.renderer.height(); ++y) {
        for (int x = 0; x < a.renderer.width(); ++x) {
            std::uint32_t p = a.pixel(x, y);
            std::uint32_t q = b.pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
                if (std::abs(d) > by) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

// Stale pixels behind the renderer's back, where the next render must paint everything anew.
void scribble(RenderStage& s, const Rect& where) {
    const Rect window{0, 0, static_cast<double>(s.renderer.width()), static_cast<double>(s.renderer.height())};
    const Rect area = where.intersected(window);
    cairo_surface_t* surface = s.renderer.surface();
    cairo_surface_flush(surface);
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                     static_cast<std::ptrdiff_t>(y) * s.renderer.stride());
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x) row[x] = 0xFF123456u;
    }
    cairo_surface_mark_dirty(surface);
}

// The same picture drawn from scratch: `build` adds the content to the stage it is given.
int differingFromFresh(const RenderStage& s, const std::function<void(Stage&)>& build, int by = 0) {
    RenderStage fresh(s.renderer.width(), s.renderer.height(), s.renderer.background());
    build(*fresh.stage);
    fresh.render();
    return differing(s, fresh, by);
}

TEST(RendererRaster, MovesUnderHalfAPixelAreNotRepainted) {
    RenderStage s(100, 60);
    auto shape = filledRect(0, 0, 20, 20, 0xFF0000);
    shape->setX(10);
    s.stage->addChild(shape);
    s.render();
    shape->setX(10.2);
    EXPECT_FALSE(s.render());
    shape->setX(10.45);
    EXPECT_FALSE(s.render());
    EXPECT_EQ(s.pixel(10, 5), 0xFFFF0000u);
    shape->setX(10.6);
    ASSERT_TRUE(s.render());
    EXPECT_EQ(s.pixel(10, 5), 0xFF000000u);
    EXPECT_EQ(s.pixel(30, 5), 0xFFFF0000u);
}

TEST(RendererRaster, SmallTurnsPaintTheRasterThroughTheTransformUntilItRestsSharp) {
    RenderStage s(100, 100);
    auto shape = ring();
    shape->setX(50);
    shape->setY(50);
    // Keeps the renders coming while the ring rests.
    auto ticker = filledRect(0, 0, 4, 4, 0x00FF00);
    s.stage->addChild(shape);
    s.stage->addChild(ticker);
    s.render();
    const Matrix made = recordOf(*shape).raster.matrix();

    auto build = [](Stage& stage) {
        auto copy = ring();
        copy->setX(50);
        copy->setY(50);
        copy->setRotation(12);
        copy->setScaleX(1.1);
        stage.addChild(copy);
        auto still = filledRect(0, 0, 4, 4, 0x00FF00);
        stage.addChild(still);
    };
    shape->setRotation(12);
    shape->setScaleX(1.1);
    ASSERT_TRUE(s.render());
    EXPECT_EQ(recordOf(*shape).raster.matrix(), made);
    EXPECT_FALSE(recordOf(*shape).placement.shifted());
    // Resampled: the edges soften a little, nothing moves.
    EXPECT_LE(differingFromFresh(s, build, 48), 30);

    for (std::uint64_t i = 0; i < Renderer::kRestRenders; ++i) {
        ticker->setY(static_cast<double>((i + 1) % 2) * 50);
        ASSERT_TRUE(s.render());
    }
    ticker->setY(0);
    s.render();
    EXPECT_NE(recordOf(*shape).raster.matrix(), made);
    EXPECT_TRUE(recordOf(*shape).placement.shifted());
    EXPECT_EQ(differingFromFresh(s, build), 0);
}

TEST(RendererRaster, SmallContentBackAtAnEarlierScaleTakesTheRasterItHadThen) {
    RenderStage s(200, 200);
    auto shape = ring();
    shape->setX(50);
    shape->setY(50);
    s.stage->addChild(shape);
    s.render();
    const Matrix first = recordOf(*shape).raster.matrix();
    shape->setScaleX(3);
    shape->setScaleY(3);
    s.render();
    ASSERT_NE(recordOf(*shape).raster.matrix(), first);

    // Back to scale 1, moved by whole pixels: the first raster, placed as a fresh one would be.
    shape->setScaleX(1);
    shape->setScaleY(1);
    shape->setX(57);
    s.render();
    EXPECT_EQ(recordOf(*shape).raster.matrix(), first);
    EXPECT_TRUE(recordOf(*shape).placement.shifted());
    auto atScale1 = [](Stage& stage) {
        auto copy = ring();
        copy->setX(57);
        copy->setY(50);
        stage.addChild(copy);
    };
    EXPECT_EQ(differingFromFresh(s, atScale1), 0);

    // A spare of older content is never shown.
    shape->setScaleX(3);
    shape->setScaleY(3);
    s.render();
    ShapeData green = ShapeData::ellipse(-15, -15, 30, 30);
    green.fill = ShapeData::Fill::solid(0x00FF00);
    shape->setParts({green});
    s.render();
    shape->setScaleX(1);
    shape->setScaleY(1);
    s.render();
    EXPECT_EQ(differingFromFresh(s,
                                 [&](Stage& stage) {
                                     auto copy = Shape::make(green);
                                     copy->setX(57);
                                     copy->setY(50);
                                     stage.addChild(copy);
                                 }),
              0);

    // Large content keeps no spare: its memory would wait for a scale that may never come back.
    auto large = filledRect(0, 0, 150, 150, 0x0000FF);
    s.stage->addChild(large);
    s.render();
    large->setScaleX(0.3);
    s.render();
    EXPECT_EQ(recordOf(*large).spare.area(), 0);
}

TEST(RendererRaster, ContentLargerThanTheWindowIsRasteredWhereItShows) {
    RenderStage s(80, 60);
    auto build = [](Stage& stage, double x) {
        ShapeData sky = ShapeData::rect(0, 0, 400, 300);
        sky.fill = ShapeData::Fill::linear(0, 0, 400, 300, {{0, 0x102040, 1}, {1, 0xE0A060, 1}});
        auto shape = Shape::make(sky);
        shape->setX(x);
        stage.addChild(shape);
        return shape;
    };
    auto back = build(*s.stage, -100);
    s.render();
    ASSERT_TRUE(recordOf(*back).cached);
    EXPECT_EQ(recordOf(*back).raster.box(), (Rect{0, 0, 80, 60}));
    EXPECT_EQ(differingFromFresh(s, [&](Stage& stage) { build(stage, -100); }), 0);

    // What was outside the raster comes into view: it is rastered again, not moved.
    back->setX(-93);
    ASSERT_TRUE(s.render());
    EXPECT_EQ(differingFromFresh(s, [&](Stage& stage) { build(stage, -93); }), 0);
    s.renderer.resize(120, 90);
    s.stage->setSize(120, 90);
    ASSERT_TRUE(s.render());
    EXPECT_EQ(recordOf(*back).raster.box(), (Rect{0, 0, 120, 90}));
    EXPECT_EQ(differingFromFresh(s, [&](Stage& stage) { build(stage, -93); }), 0);
}

TEST(RendererRaster, OpaqueRastersHideWhatIsBelowThemAndShowWhatIsAbove) {
    // A green background colour would show wherever a repaint skipped too much.
    RenderStage s(80, 60, 0x00FF00);
    auto below = filledRect(0, 0, 10, 10, 0xFF00FF, 0.5);
    // Larger than the window, like a background: rastered where it shows, opaque all over.
    auto cover = filledRect(-10, -10, 100, 80, 0x203040);
    auto above = filledRect(0, 0, 12, 12, 0xFFFF00, 0.5);
    s.stage->addChild(below);
    s.stage->addChild(cover);
    s.stage->addChild(above);
    s.render();
    // The last steps fade the cover: then it hides nothing.
    const std::pair<double, double> steps[] = {{4, 1}, {20, 1}, {56, 1}, {70, 1}, {30, 0.5}, {10, 0.5}};
    for (auto [x, coverAlpha] : steps) {
        SCOPED_TRACE(x);
        cover->setAlpha(coverAlpha);
        below->setX(x);
        below->setY(x / 2);
        above->setX(x + 1);
        above->setY(40);
        // Where the two land, each a damaged rectangle of its own: stale pixels to paint over.
        scribble(s, Rect{x, x / 2, 10, 10});
        scribble(s, Rect{x + 1, 40, 12, 12});
        ASSERT_TRUE(s.render());
        EXPECT_EQ(differingFromFresh(s,
                                     [&](Stage& stage) {
                                         auto b = filledRect(0, 0, 10, 10, 0xFF00FF, 0.5);
                                         b->setX(x);
                                         b->setY(x / 2);
                                         auto c = filledRect(-10, -10, 100, 80, 0x203040);
                                         c->setAlpha(coverAlpha);
                                         auto a = filledRect(0, 0, 12, 12, 0xFFFF00, 0.5);
                                         a->setX(x + 1);
                                         a->setY(40);
                                         stage.addChild(b);
                                         stage.addChild(c);
                                         stage.addChild(a);
                                     }),
                  0);
    }
}

}  // namespace
}  // namespace tirna::test
