/*
 * Checks when a raster drawn under one transform can be shown under another world transform, and
 * how two placements are compared. The Made fixture fills a 20 x 10 content box into a RasterCache
 * under a given matrix. RasterPlacement::forWorld is then asked to place that raster under other
 * matrices. The tests check whether a placement is served at all, whether it is shifted by whole
 * pixels, where the content's corner lands on the device, and that the placement's bounds cover
 * the world's content rectangle.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/CacheBudget.h"
#include "platform/render/RasterCache.h"
#include "platform/render/RasterPlacement.h"

namespace tirna {
namespace {

// A raster of a 20 x 10 content box made under `made`.
struct Made {
    explicit Made(const Matrix& made) : budget(std::make_shared<CacheBudget>()) {
        budget->setLimits(1 << 20, 1 << 20);
        Rect box = made.transformRect(Rect{0, 0, 20, 10});
        // Rounds the transformed box outward to whole pixels and adds one pixel on every side. For
        // example, x from 30.3 to 55.8 gives x 29 and width 56 - 30 + 2 = 28.
        box = Rect{std::floor(box.x) - 1, std::floor(box.y) - 1, std::ceil(box.right()) - std::floor(box.x) + 2,
                   std::ceil(box.bottom()) - std::floor(box.y) + 2};
        // The context draws in content coordinates: the 20 x 10 rectangle is filled at the origin,
        // and end() takes back the same context.
        cairo_t* cr = raster.begin(box, made, 1, budget);
        cairo_rectangle(cr, 0, 0, 20, 10);
        cairo_fill(cr);
        raster.end(cr);
    }
    std::shared_ptr<CacheBudget> budget;
    RasterCache raster;
};

TEST(RasterPlacement, ServesMovesByWholePixelsSmallChangesThroughTheTransformAndNothingMore) {
    const Matrix made = Matrix::fromTransform(30.3, 40.6, 1.5, 1.5, 10);
    struct Case {
        std::string name;
        Matrix world;
        bool served;
        bool shifted;
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Against the made scale of 1.5, ratios of 1.2 (1.8), 1.07 (1.6) and 0.52 (0.78) are served.
    // Ratios of 1.33 (2.0) and 0.47 (0.7) are refused. A zero scale and a NaN translation are
    // refused too.
    const Case cases[] = {
        {"the same", made, true, true},
        {"moved", Matrix::fromTransform(50.7, 20.2, 1.5, 1.5, 10), true, true},
        {"rotated a little", Matrix::fromTransform(30.3, 40.6, 1.5, 1.5, 25), true, false},
        {"grown a little", Matrix::fromTransform(30.3, 40.6, 1.8, 1.6, 10), true, false},
        {"shrunk to half", Matrix::fromTransform(30.3, 40.6, 0.78, 0.78, 10), true, false},
        {"grown too much", Matrix::fromTransform(30.3, 40.6, 2.0, 1.5, 10), false, false},
        {"shrunk too much", Matrix::fromTransform(30.3, 40.6, 0.7, 1.5, 10), false, false},
        {"flattened", Matrix::fromTransform(30.3, 40.6, 1.5, 0, 10), false, false},
        {"not a number", Matrix::fromTransform(kNaN, 40.6, 1.5, 1.5, 10), false, false},
    };
    Made m(made);
    const Rect& box = m.raster.box();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<RasterPlacement> placed = RasterPlacement::forWorld(m.raster, c.world);
        ASSERT_EQ(placed.has_value(), c.served);
        if (!placed) continue;
        EXPECT_EQ(placed->shifted(), c.shifted);
        // The content's corner lands where the world puts it: exactly, or within half a pixel
        // when moved by whole pixels.
        Point raster = made.transformPoint({20, 10});
        // toDevice maps raster pixels, counted from the raster box's corner, onto the device.
        Point lands = placed->toDevice().transformPoint({raster.x - box.x, raster.y - box.y});
        Point wanted = c.world.transformPoint({20, 10});
        // A shifted placement moves by whole pixels, so it may land up to half a pixel off;
        // otherwise the transform is exact.
        EXPECT_NEAR(lands.x, wanted.x, c.shifted ? 0.5 : 1e-9);
        EXPECT_NEAR(lands.y, wanted.y, c.shifted ? 0.5 : 1e-9);
        Rect covered = c.world.transformRect(Rect{0, 0, 20, 10});
        EXPECT_EQ(placed->bounds().intersected(covered), covered);
    }
}

TEST(RasterPlacement, NearMeansLessThanHalfAPixelAtEveryCorner) {
    Made m(Matrix::fromTransform(30, 40, 1, 1, 0));
    const Rect& box = m.raster.box();
    // Dereferences without a check: each world here must be served.
    auto at = [&](const Matrix& world) { return *RasterPlacement::forWorld(m.raster, world); };
    const RasterPlacement painted = at(Matrix::fromTransform(30, 40, 1, 1, 2));
    // 0.3 degrees turns a corner 22 pixels away by about 0.12 pixels; 2 degrees by 0.8.
    EXPECT_TRUE(painted.near(at(Matrix::fromTransform(30, 40, 1, 1, 2.3)), box.width, box.height));
    EXPECT_TRUE(painted.near(at(Matrix::fromTransform(30.4, 39.7, 1, 1, 2)), box.width, box.height));
    EXPECT_FALSE(painted.near(at(Matrix::fromTransform(30, 40, 1, 1, 4)), box.width, box.height));
    EXPECT_FALSE(painted.near(at(Matrix::fromTransform(30.6, 40, 1, 1, 2)), box.width, box.height));
    // Whole-pixel placements are near only when they are the same.
    EXPECT_TRUE(at(Matrix{1, 0, 0, 1, 30.2, 40}).near(at(Matrix{1, 0, 0, 1, 30.4, 40}), box.width, box.height));
    EXPECT_FALSE(at(Matrix{1, 0, 0, 1, 30.4, 40}).near(at(Matrix{1, 0, 0, 1, 30.6, 40}), box.width, box.height));
}

}  // namespace
}  // namespace tirna
