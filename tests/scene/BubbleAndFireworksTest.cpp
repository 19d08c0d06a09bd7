#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/TextField.h"
#include "platform/timer/Timer.h"
#include "tests/scene/SceneTestSupport.h"

namespace tirna::test {
namespace {

// The bubble's visibility, its frame index, whether it plays, whether the timer runs.
struct State {
    bool visible;
    int frameIndex;
    bool playing;
    bool timer;
    bool operator==(const State&) const = default;
};

class BubbleTest : public IdleSceneTest {
protected:
    State state() const {
        return {scene->SerifBox->visible(), scene->SerifBox->currentFrame() - 1, scene->SerifBox->isPlaying(),
                scene->StageTimer->running()};
    }
};

void PrintTo(const State& s, std::ostream* os) {
    *os << "{visible " << s.visible << ", index " << s.frameIndex << ", playing " << s.playing << ", timer " << s.timer
        << "}";
}

TEST_F(BubbleTest, TheBubbleRisesHoldsAtSixtyPlaysOutAndHidesOnTheTimersTicks) {
    // Idle: the hidden bubble has played on to index 60 and stopped there; the timer runs.
    backend->runFor(2990);
    EXPECT_EQ(state(), (State{false, 60, false, true}));

    // A draw of 9 skips the tick: nothing logged, nothing drawn, the timer goes on.
    Random::script({9});
    backend->runFor(20);
    EXPECT_EQ(Random::scriptedLeft(), 0u);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(state(), (State{false, 60, false, true}));

    // 0 shows a bubble: the saying, the measured size, a random place in the last layout's size.
    Random::script({0, 1, 17, 23});
    backend->runFor(3000);
    std::vector<std::string> expected = titleLines("Serif Add");
    for (const auto& l : titleLines("getText : serif")) expected.push_back(l);
    expected.insert(expected.end(), {"Main:437: c:2", "Main:437: MaxIndex:2", "Main:437: GetIndex:1",
                                     "Main:437: ///Lovely night.", "Main:437: SerifTxtBox.text add <- Lovely night.)",
                                     "Main:437: txtBox Serif", "Main:437: :::200,100", "Main:437: :::300,607"});
    EXPECT_EQ(takeLog(), expected);
    EXPECT_EQ(scene->SerifTxtBox->text(), Text("Lovely night."));
    EXPECT_EQ(scene->SerifBox->x(), 17);
    EXPECT_EQ(scene->SerifBox->y(), 23);
    EXPECT_TRUE(scene->SerifBox->visible());
    EXPECT_FALSE(scene->StageTimer->running());

    // Rising for 60 frames, then held at index 60 with the timer started again.
    backend->runFor(1050);
    EXPECT_EQ(state(), (State{true, 60, false, true}));
    // A resize while it is shown leaves it where it is.
    resizeWindow(900, 400);
    EXPECT_EQ(scene->SerifBox->x(), 17);
    takeLog();

    // The next tick plays it out: no log, no draw; at its last frame it hides, still playing.
    backend->runFor(2900);
    EXPECT_EQ(state(), (State{true, 60, false, true}));
    Random::script({5});
    backend->runFor(40);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(Random::scriptedLeft(), 1u);
    EXPECT_TRUE(scene->SerifBox->isPlaying());
    backend->runFor(150);
    EXPECT_FALSE(scene->SerifBox->visible());
    // Hidden, it wraps to frame 1 and stops at index 60 again: idle.
    backend->runFor(1100);
    EXPECT_EQ(state(), (State{false, 60, false, true}));
}

TEST_F(BubbleTest, TheGateDecidesWhetherABubbleShowsAndTheLastLayoutsSizeWhere) {
    struct Case {
        int width;
        int height;
        std::vector<std::int32_t> draws;  // the gate, the saying, x, y
        std::string rangeLine;            // empty: the gate skips the tick
        double x;
        double y;
    };
    const Case cases[] = {
        {500, 707, {8, 0, 5, 5}, ":::300,607", 5, 5},
        {500, 707, {9}, "", 5, 5},  // left where the row above put it
        {900, 400, {0, 0, 650, 250}, ":::700,300", 650, 250},
        {201, 100, {0, 0, 5, 5}, ":::1,0", 0, 0},
        {150, 90, {0, 0, 5, 5}, ":::-50,-10", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gate " + std::to_string(c.draws.front()) + " " + c.rangeLine);
        resizeWindow(c.width, c.height);
        scene->SerifBox->setVisible(false);
        scene->StageTimer->start();
        takeLog();
        Random::script(c.draws);
        scene->onTimer(nullptr);
        const bool shows = !c.rangeLine.empty();
        EXPECT_EQ(scene->SerifBox->visible(), shows);
        EXPECT_EQ(scene->StageTimer->running(), !shows);
        const auto lines = takeLog();
        if (shows) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), "Main:437: " + c.rangeLine);
        } else {
            EXPECT_EQ(Random::scriptedLeft(), 0u);
            EXPECT_TRUE(lines.empty());
        }
        EXPECT_EQ(scene->SerifBox->x(), c.x);
        EXPECT_EQ(scene->SerifBox->y(), c.y);
    }
}

TEST_F(BubbleTest, AfterADialogueTheFirstTickComesAFullDelayAfterItCloses) {
    backend->runFor(1500);
    Random::script({0});
    click(50, 30);
    EXPECT_EQ(state(), (State{false, 0, false, false}));
    backend->runFor(500);
    click(250, 400);  // line 0 again, then the closing click
    click(250, 400);
    const double closedAt = backend->now();
    EXPECT_TRUE(scene->StageTimer->running());
    EXPECT_DOUBLE_EQ(scene->StageTimer->nextTick(), closedAt + 3000);
}

TEST_F(SceneTest, TheFireworksGatesPlaceReplayOrRestartTheBurst) {
    startScene();
    scene->StageTimer->stop();
    auto clip = std::dynamic_pointer_cast<MovieClip>(scene->getChildAt(2));
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->totalFrames(), 24);
    takeLog();

    // Frame index 1: 8 sends it back to frame 1, hidden; 7 places and shows it.
    clip->setVisible(true);
    Random::script({8});
    clip->gotoAndPlay(2);
    EXPECT_FALSE(clip->visible());
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(takeLog().empty());

    Random::script({7, 499, 706});
    clip->gotoAndPlay(2);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Main:437: add:0/500,707"}));
    EXPECT_TRUE(clip->visible());
    EXPECT_EQ(clip->name(), "f0");
    EXPECT_EQ(clip->x(), 499);
    EXPECT_EQ(clip->y(), 706);

    // The window's size is read afresh at every burst.
    resizeWindow(800, 600);
    takeLog();
    Random::script({0, 10, 20});
    clip->gotoAndPlay(2);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Main:437: add:0/800,600"}));

    // Last frame: 7 replays the tail from frame number 14; 8 lets it wrap to frame 1, hidden.
    Random::script({7});
    clip->gotoAndPlay(24);
    EXPECT_EQ(clip->currentFrame(), 14);
    EXPECT_TRUE(clip->visible());
    Random::script({8});
    clip->gotoAndPlay(24);
    EXPECT_EQ(clip->currentFrame(), 24);
    clip->advanceFrame();
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->visible());
}

TEST_F(SceneTest, TheTitlePlaysOnceAndStaysHiddenThroughResizesAndClicks) {
    startScene();
    auto title = std::dynamic_pointer_cast<MovieClip>(scene->myStage_P->getChildAt(3));
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->visible());
    EXPECT_TRUE(title->isPlaying());
    backend->runFor(200);
    EXPECT_FALSE(title->visible());
    EXPECT_FALSE(title->isPlaying());
    EXPECT_EQ(title->currentFrame(), 5);
    resizeWindow(1280, 720);
    click(250, 400);
    Random::script({0});
    click(40, 20);
    backend->runFor(5000);
    EXPECT_FALSE(title->visible());
    EXPECT_FALSE(title->isPlaying());
}

}  // namespace
}  // namespace tirna::test
