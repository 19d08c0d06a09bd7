/*
 * Checks the resize layout of the two layers, myStage and myStage_P. For each window size, both
 * layers are scaled uniformly and centred horizontally against a 500 x 707 design. Each resize
 * logs framed titles for resize and updateBackground, then the size lines. Further tests check
 * that a repeated resize leaves the other children alone, and that a design extent of zero still
 * gives finite scales and positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/scene/SceneTestSupport.h"

namespace tirna::test {
namespace {

TEST_F(SceneTest, EveryResizeFitsBackgroundAndOverlayByTheSmallerSide) {
    // When width <= height the scale is width/500, otherwise height/707, and x is (width -
    // 500*scale)/2. For example, at 708 x 707 the height is smaller, so the scale is 1 and x =
    // (708-500)/2 = 104; at 707 x 707 the sides tie, so the scale is 707/500 = 1.414 and x is 0.
    struct Case {
        int width;
        int height;
        // par is the scale as the log prints it, to 15 significant digits, as in 600/707 shown as
        // 0.848656294200849.
        const char* par;
        double scale;
        double x;
    };
    // Design size 500 x 707.
    const Case cases[] = {
        {600, 600, "1.2", 1.2, 0},
        {500, 707, "1", 1, 0},
        {400, 900, "0.8", 0.8, 0},
        {1000, 707, "1", 1, 250},
        {800, 600, "0.848656294200849", 600.0 / 707, (800 - 500 * (600.0 / 707)) * 0.5},
        {1280, 720, "1.01838755304102", 720.0 / 707, (1280 - 500 * (720.0 / 707)) * 0.5},
        {707, 707, "1.414", 1.414, 0},
        {708, 707, "1", 1, 104},
        {0, 0, "0", 0, 0},
        {800, 0, "0", 0, 400},
        {0, 600, "0", 0, 0},
    };
    // A resize event comes only with a new size; the start size comes again after 600 x 600.
    startScene();
    // Held still so the firework's own log lines do not mix with the resize lines compared below.
    holdFireworkStill();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        takeLog();
        resizeWindow(c.width, c.height);
        std::vector<std::string> expected = titleLines("resize");
        for (const auto& l : titleLines("updateBackground")) expected.push_back(l);
        expected.insert(expected.end(), {"Main:437: Size", std::string("Main:437: par:") + c.par, "Main:437: posting"});
        EXPECT_EQ(takeLog(), expected);
        EXPECT_EQ(scene->myWidth, c.width);
        EXPECT_EQ(scene->myHeight, c.height);
        // Both layers get the same scale and x, and y is never moved.
        for (const auto& layer : {scene->myStage, scene->myStage_P}) {
            EXPECT_DOUBLE_EQ(layer->scaleX(), c.scale);
            EXPECT_DOUBLE_EQ(layer->scaleY(), c.scale);
            EXPECT_NEAR(layer->x(), c.x, 1e-9);
            EXPECT_EQ(layer->y(), 0);
        }
        EXPECT_EQ(scene->myStage_P->x(), scene->myStage->x());
    }
}

TEST_F(SceneTest, ResizeToTheSameSizeLaysOutAgainAndLeavesTheBubbleAndFireworkAlone) {
    startScene();
    holdFireworkStill();
    scene->SerifBox->setX(33);
    scene->getChildAt(2)->setX(44);
    takeLog();
    // A direct resize with no size change still writes nine lines: two three-line titles plus
    // Size, par and posting.
    scene->resize();
    EXPECT_EQ(takeLog().size(), 9u);
    resizeWindow(900, 300);
    // The bubble box and the child at index 2 keep the x values set above, and the scene itself is
    // never scaled or moved.
    EXPECT_EQ(scene->SerifBox->x(), 33);
    EXPECT_EQ(scene->SerifBox->scaleX(), 1);
    EXPECT_EQ(scene->getChildAt(2)->x(), 44);
    EXPECT_EQ(scene->x(), 0);
    EXPECT_EQ(scene->scaleX(), 1);
}

TEST_F(SceneTest, ADesignWithoutExtentScalesToNothingAndStaysFinite) {
    startScene();
    for (auto [w, h] : {std::pair{0, 707}, std::pair{500, 0}, std::pair{0, 0}}) {
        // Each zero design extent, alone and together, is tried with a landscape and a portrait
        // window, so both scale branches run.
        scene->myStage_width = w;
        scene->myStage_height = h;
        for (auto [ww, wh] : {std::pair{800, 600}, std::pair{600, 800}}) {
            resizeWindow(ww, wh);
            for (const auto& layer : {scene->myStage, scene->myStage_P}) {
                EXPECT_TRUE(std::isfinite(layer->scaleX()));
                EXPECT_TRUE(std::isfinite(layer->x()));
            }
        }
    }
    // Drawing such a frame is no failure either.
    backend->runFor(100);
}

}  // namespace
}  // namespace tirna::test
