/*
 * Tests MovieClip timelines and the stage ticks that drive them. It covers frame counting, play
 * and stop, go-to calls and the frame scripts they run, tweened layer children, timeline
 * validation, and how the stage ticks every clip in its tree. TimelineCase drives one clip with a
 * short text of operations, then compares the script log, the final frame and the playing flag.
 * TickFixture builds clips whose every frame script logs a tag and its index, so the log shows
 * which clips stepped and in what order. Frame scripts are indexed from 0, while currentFrame and
 * go-to numbers count from 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/Button.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/runtime/Failure.h"

namespace tirna {
namespace {

// A one-frame clip comes from the argument-free make; any other length gets its own Timeline.
std::shared_ptr<MovieClip> clipOf(int frames) {
    if (frames == 1) return MovieClip::make();
    return MovieClip::make(std::make_shared<Timeline>(frames));
}

struct TimelineCase {
    const char* name;
    int frames;
    std::map<int, std::string> scripts;  // frame index -> tag
    // The operations are split on whitespace, and the number after gp: or gs: is read with stoi.
    const char* ops;                     // tick, play, stop, gp:N (gotoAndPlay), gs:N (gotoAndStop)
    const char* log;
    int frame;
    bool playing;
};

// In the first case four ticks from frame 1 visit 2, 3, 1 and 2. Entering 3 runs index 2's "c" and
// wrapping to 1 runs "a", so the log is "c a" and the clip ends on 2. In the clamping case gs:99
// lands on 3 and runs "c", and gp:-4 lands on 1, runs "a" and plays.
TEST(MovieClip, TimelineSemantics) {
    // clang-format off
    const std::vector<TimelineCase> cases = {
        {"plays from creation, wraps, runs scripts on entering", 3, {{0, "a"}, {2, "c"}}, "tick tick tick tick", "c a", 2, true},
        {"a go-to runs the target's script at once, the current frame too", 3, {{0, "a"}}, "gs:1 gs:1 tick", "a a", 1, false},
        {"gotoAndPlay keeps playing from the target", 4, {{2, "c"}}, "gp:3 tick", "c", 4, true},
        {"play on a playing clip changes nothing", 3, {}, "tick play tick", "", 3, true},
        {"stop holds the current frame", 3, {{1, "b"}}, "tick stop tick tick", "b", 2, false},
        {"play after stop goes on from there", 3, {{2, "c"}}, "stop tick play tick tick", "c", 3, true},
        {"frame numbers are clamped", 3, {{0, "a"}, {2, "c"}}, "gs:99 gp:-4", "c a", 1, true},
        {"a clip of one frame does not play or move", 1, {{0, "a"}}, "tick play tick", "", 1, true},
        {"a clip of one frame still runs its script on a go-to", 1, {{0, "a"}}, "gs:1", "a", 1, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto clip = clipOf(c.frames);
        std::string log;
        for (const auto& [index, tag] : c.scripts) {
            // The tag is copied into each script and the log is shared by reference, so scripts
            // append their tags to one string with a space between.
            clip->addFrameScript(index,
                                 Callable::of(tag, [&log, tag = tag] { log += (log.empty() ? "" : " ") + tag; }));
        }
        std::istringstream ops(c.ops);
        // Words that match no operation are ignored.
        for (std::string op; ops >> op;) {
            if (op == "tick") clip->advanceFrame();
            if (op == "play") clip->play();
            if (op == "stop") clip->stop();
            if (op.rfind("gp:", 0) == 0) clip->gotoAndPlay(std::stoi(op.substr(3)));
            if (op.rfind("gs:", 0) == 0) clip->gotoAndStop(std::stoi(op.substr(3)));
        }
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_EQ(clip->currentFrame(), c.frame) << c.name;
        EXPECT_EQ(clip->isPlaying(), c.playing) << c.name;
    }
}

TEST(MovieClip, FrameScriptSlots) {
    auto clip = clipOf(3);
    std::string log;
    auto script = [&log](const char* tag) { return Callable::of(tag, [&log, tag] { log += tag; }); };
    clip->addFrameScript(1, script("first"));
    clip->addFrameScript(1, script("second"));  // replaces
    // Indices outside 0..2 are not stored, as frameScript's null answers below show.
    clip->addFrameScript(-1, script("negative"));
    clip->addFrameScript(3, script("beyond"));
    // Going to frame 2 runs index 1, where the replacement "second" now sits.
    clip->gotoAndStop(2);
    EXPECT_EQ(log, "second");
    EXPECT_EQ(clip->frameScript(-1), nullptr);
    EXPECT_EQ(clip->frameScript(3), nullptr);
    clip->addFrameScript(1, nullptr);  // removes
    // With index 1 cleared, the same go-to adds nothing to the log.
    clip->gotoAndStop(2);
    EXPECT_EQ(log, "second");
}

TEST(MovieClip, GoTosFromScriptsNestAndRunawayRecursionFails) {
    auto clip = clipOf(4);
    std::string log;
    // The firework's pattern: frame index 1 sends the clip back to frame 1, whose script hides it.
    clip->addFrameScript(0, Callable::of("hide", [&] { log += "h"; }));
    clip->addFrameScript(1, Callable::of("back", [&] {
                             log += "b";
                             clip->gotoAndPlay(1);
                         }));
    // The tick to frame 2 runs "back", whose go-to to frame 1 runs "hide" inside it, so the log is
    // "bh" and the clip ends on 1.
    clip->advanceFrame();
    EXPECT_EQ(log, "bh");
    EXPECT_EQ(clip->currentFrame(), 1);

    auto loop = clipOf(2);
    loop->addFrameScript(0, Callable::of("self", [&] { loop->gotoAndPlay(1); }));
    try {
        // Index 0's script goes to frame 1, which runs the same script again; past 64 levels of
        // nesting this fails.
        loop->gotoAndPlay(1);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_NE(f.text().str().find("nested more than 64"), std::string::npos);
    }
    loop->addFrameScript(0, nullptr);
    // The failure does not leave the clip stuck: without the script, a go-to works again.
    loop->gotoAndStop(2);  // usable again afterwards
    EXPECT_EQ(loop->currentFrame(), 2);
}

// In "ball", keys at frames 1 and 5 form a tween, and the key at 10 repeats frame 5. "late" spans
// frames 4 to 6 with a single key.
std::shared_ptr<Timeline> tweenTimeline() {
    auto tl = std::make_shared<Timeline>(10);
    tl->addLayer(
        "ball", [] { return Shape::make(ShapeData::ellipse(0, 0, 4, 4)); }, 1, 10,
        {Timeline::key(1, 0, 0), Timeline::key(5, 100, 40, 2, 1, 90, 0.5), Timeline::key(10, 100, 40, 2, 1, 90, 0.5)});
    tl->addLayer("late", [] { return Shape::make(ShapeData::rect(0, 0, 4, 4)); }, 4, 6, {Timeline::key(4, 7, 8)});
    return tl;
}

TEST(MovieClip, LayerChildrenAreTweenedAndShownOverTheirSpan) {
    auto clip = MovieClip::make(tweenTimeline());
    ASSERT_EQ(clip->numChildren(), 2);
    auto ball = clip->getChildByName("ball");
    auto late = clip->getChildByName("late");
    ASSERT_TRUE(ball && late);
    EXPECT_EQ(clip->getChildAt(0), ball);  // layer order, bottom first
    EXPECT_TRUE(clip->isPlaying());

    struct At {
        int frame;
        double x, y, scaleX, rotation, alpha;
        bool lateVisible;
    };
    // Frame 3 is halfway from key 1 to key 5, so x is 50, y 20, scaleX 1.5, rotation 45 and alpha
    // 0.75. Frame 4 is three quarters of the way. Frame 7 lies past late's span, so late is
    // hidden.
    const std::vector<At> expected = {
        {1, 0, 0, 1, 0, 1, false},      {3, 50, 20, 1.5, 45, 0.75, false}, {4, 75, 30, 1.75, 67.5, 0.625, true},
        {5, 100, 40, 2, 90, 0.5, true}, {7, 100, 40, 2, 90, 0.5, false},
    };
    EXPECT_DOUBLE_EQ(late->x(), 7);  // a single keyframe sets its properties once, at build
    for (const At& at : expected) {
        clip->gotoAndStop(at.frame);
        EXPECT_DOUBLE_EQ(ball->x(), at.x) << at.frame;
        EXPECT_DOUBLE_EQ(ball->y(), at.y) << at.frame;
        EXPECT_DOUBLE_EQ(ball->scaleX(), at.scaleX) << at.frame;
        EXPECT_DOUBLE_EQ(ball->rotation(), at.rotation) << at.frame;
        EXPECT_DOUBLE_EQ(ball->alpha(), at.alpha) << at.frame;
        EXPECT_EQ(late->visible(), at.lateVisible) << at.frame;
    }
}

// Keys 5 and 10 hold equal values and late has a single key, so ticks inside those stretches leave
// code's values alone.
TEST(MovieClip, CodeChangesSurviveWhereTheTimelineHoldsStill) {
    auto clip = MovieClip::make(tweenTimeline());
    auto ball = clip->getChildByName("ball");
    auto late = clip->getChildByName("late");
    clip->gotoAndPlay(6);
    ball->setX(999);          // the timeline holds x from frame 5 to 10
    late->setVisible(false);  // inside its span
    late->setX(-3);
    for (int f = 7; f <= 10; ++f) clip->advanceFrame();
    EXPECT_DOUBLE_EQ(ball->x(), 999);
    EXPECT_DOUBLE_EQ(late->x(), -3);
    clip->advanceFrame();  // wraps to 1, where the tween starts again
    EXPECT_DOUBLE_EQ(ball->x(), 0);
    clip->gotoAndStop(4);  // entering the span shows the layer again
    EXPECT_TRUE(late->visible());
    // The layer is shown again, but x keeps the code's -3.
    EXPECT_DOUBLE_EQ(late->x(), -3);
}

// A search that starts where the last one ended finds what a fresh search finds, wherever the
// frames go (on, back, far ahead, to the ends) and whatever the hint holds.
TEST(Timeline, AStateFoundFromAHintIsTheStateFoundAfresh) {
    // Frame 4 lies between the keys at frames 2 and 5, the keys at index 0 and 1, so its segment
    // is 0.
    const std::vector<Timeline::Keyframe> keys = {Timeline::key(2, 0, 0), Timeline::key(5, 30, 0),
                                                  Timeline::key(6, 40, 0), Timeline::key(20, 180, 0, 2),
                                                  Timeline::key(30, 0, 10, 1, 1, 90, 0)};
    // The builder is null because only stateAt is called.
    Timeline::Layer layer{"l", nullptr, 1, 40, keys};
    std::size_t segment = 0;
    // The order mixes single steps, a jump back from 31 to 3, a jump ahead from 3 to 25, and both
    // ends, 1 and 40.
    for (int frame : {1, 2, 3, 4, 5, 6, 7, 19, 20, 21, 29, 30, 31, 3, 25, 1, 40, 5, 6}) {
        EXPECT_EQ(layer.stateAt(frame, segment), layer.stateAt(frame)) << frame;
    }
    // Hints past the end, up to 999, must still give the fresh answer and come back as 0.
    for (std::size_t stale : {std::size_t{3}, std::size_t{4}, std::size_t{999}}) {
        segment = stale;
        EXPECT_EQ(layer.stateAt(4, segment), layer.stateAt(4)) << stale;
        EXPECT_EQ(segment, 0u);  // keys 2 and 5 hold frame 4
    }
}

TEST(MovieClip, ATweenHoldsStillBeforeItsFirstAndAfterItsLastKeyframe) {
    auto tl = std::make_shared<Timeline>(10);
    tl->addLayer("b", [] { return Shape::make(); }, 1, 10, {Timeline::key(3, 30, 0), Timeline::key(6, 60, 0)});
    auto clip = MovieClip::make(tl);
    auto b = clip->getChildByName("b");
    struct Step {
        int frame;
        double setBefore;  // NaN: leave x alone
        double x;
    };
    // NaN marks "leave x alone" and is detected with isnan, since NaN compares unequal even to
    // itself.
    const double keep = std::nan("");
    const std::vector<Step> steps = {
        {2, -1, -1},    // frames 1 to 2 both hold the first keyframe: code's x stays
        {8, keep, 60},  // jumping across the whole tween lands on the last keyframe
        {10, -2, -2},   // 8 to 10 both hold the last keyframe
        {3, keep, 30},  // back across the tween to the first keyframe
        {4, keep, 40},
    };
    for (const Step& step : steps) {
        if (!std::isnan(step.setBefore)) b->setX(step.setBefore);
        clip->gotoAndStop(step.frame);
        EXPECT_DOUBLE_EQ(b->x(), step.x) << "frame " << step.frame;
    }
}

TEST(MovieClip, BadTimelinesFailNamingTheLayer) {
    auto tl = std::make_shared<Timeline>(5);
    tl->addLayer(
        "wide", [] { return Shape::make(); }, 2, 6);
    try {
        MovieClip::make(tl);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_NE(f.text().str().find("\"wide\""), std::string::npos) << f.text().str();
    }
    auto unordered = std::make_shared<Timeline>(5);
    // Keys at frame 3 and then frame 2 are out of order.
    unordered->addLayer("u", [] { return Shape::make(); }, 1, 5, {Timeline::key(3, 0, 0), Timeline::key(2, 0, 0)});
    EXPECT_THROW(MovieClip::make(unordered), Failure);
}

// Frame ticks through the stage.
struct TickFixture {
    std::shared_ptr<Stage> stage = Stage::make(100, 100);
    std::vector<std::string> log;
    std::shared_ptr<MovieClip> logging(const std::string& tag, int frames = 3) {
        auto clip = clipOf(frames);
        clip->setName(tag);
        for (int i = 0; i < frames; ++i) {
            // Script i logs tag + i, so a tick from frame 1 to 2 logs "P1".
            clip->addFrameScript(i, Callable::of(tag, [this, tag, i] { log.push_back(tag + std::to_string(i)); }));
        }
        return clip;
    }
};

TEST(StageFrames, ParentsBeforeChildrenInDisplayListOrder) {
    TickFixture t;
    auto parent = t.logging("P");
    auto child = t.logging("C");
    auto sibling = t.logging("S");
    auto hidden = t.logging("H");
    hidden->setVisible(false);  // hidden clips still play
    parent->addChild(child);
    t.stage->addChild(parent);
    t.stage->addChild(sibling);
    t.stage->addChild(hidden);
    auto stopped = t.logging("X");
    stopped->stop();
    t.stage->addChild(stopped);
    // One tick runs parents before children in list order: P, then C inside it, then S and H. The
    // stopped X logs nothing.
    t.stage->advanceFrame();
    EXPECT_EQ(t.log, (std::vector<std::string>{"P1", "C1", "S1", "H1"}));
}

// P's script removes D and adds N mid-tick. D is skipped in this tick, and N waits for the next
// one, where it logs N1 after P2.
TEST(StageFrames, ChildrenAddedDuringATickWaitRemovedOnesAreSkipped) {
    TickFixture t;
    auto parent = t.logging("P");
    auto doomed = t.logging("D");
    auto newcomer = t.logging("N");
    t.stage->addChild(parent);
    t.stage->addChild(doomed);
    parent->addFrameScript(1, Callable::of("change", [&] {
                               t.log.push_back("P1");
                               t.stage->removeChild(doomed);
                               t.stage->addChild(newcomer);
                           }));
    t.stage->advanceFrame();
    EXPECT_EQ(t.log, (std::vector<std::string>{"P1"}));
    t.stage->advanceFrame();
    EXPECT_EQ(t.log, (std::vector<std::string>{"P1", "P2", "N1"}));
}

// Only the state on show ticks: U while up, then O after the switch. The down and hit states never
// log.
TEST(StageFrames, OnlyTheShownStateOfAButtonPlays) {
    TickFixture t;
    auto up = t.logging("U");
    auto over = t.logging("O");
    auto button = Button::make(up, over, t.logging("D"), t.logging("T"));
    t.stage->addChild(button);
    t.stage->advanceFrame();
    button->setCurrentState(Button::State::Over);
    t.stage->advanceFrame();
    EXPECT_EQ(t.log, (std::vector<std::string>{"U1", "O1"}));
}

// The stage keeps the clips it found between ticks; every kind of change to the tree in between
// must show in the next tick (and a clip taken off and destroyed must not be touched).
TEST(StageFrames, EachTickSeesTheTreeAsItIsNow) {
    TickFixture t;
    auto a = t.logging("A", 10);
    auto b = t.logging("B", 10);
    auto holder = Sprite::make();
    t.stage->addChild(a);
    t.stage->addChild(holder);
    holder->addChild(b);
    auto tick = [&] {
        t.log.clear();
        t.stage->advanceFrame();
        std::string order;
        for (const auto& entry : t.log) order += entry.substr(0, 1);
        return order;
    };
    EXPECT_EQ(tick(), "AB");
    // Index 0 moves holder below a, so B now ticks first.
    t.stage->addChildAt(holder, 0);  // reorder
    EXPECT_EQ(tick(), "BA");
    auto deep = t.logging("C", 10);
    b->addChild(deep);  // below a clip already known
    // C joined under b after b was already known, and it must still tick right after its parent.
    EXPECT_EQ(tick(), "BCA");
    {
        // The copy keeps holder alive through the removal; then every reference the test holds is
        // dropped.
        auto gone = holder;
        t.stage->removeChild(gone);
        holder.reset();
        b.reset();
        deep.reset();
    }  // the subtree is destroyed
    EXPECT_EQ(tick(), "A");
    auto up = t.logging("U", 10);
    // The down and hit states are null; only the up state, U, ticks.
    auto button = Button::make(up, t.logging("O", 10), nullptr, nullptr);
    a->addChild(button);
    EXPECT_EQ(tick(), "AU");
    // Replacing the up state makes N tick where U did.
    button->setUpState(t.logging("N", 10));  // the shown state replaced
    EXPECT_EQ(tick(), "AN");
}

TEST(StageFrames, AFailingScriptGoesToTheUncaughtErrorHandling) {
    TickFixture t;
    auto root = MovieClip::make();
    t.stage->addChild(root);
    t.stage->setRoot(root);
    auto bad = t.logging("B");
    // This replaces index 1's logging script, so B logs nothing, and the same holds for O below.
    bad->addFrameScript(1, Callable::of("bad", [] { fail("script broke"); }));
    t.stage->addChild(bad);
    auto odd = t.logging("O");
    odd->addFrameScript(1, Callable::of("odd", [] { throw std::out_of_range("index 7"); }));
    t.stage->addChild(odd);
    t.stage->addChild(t.logging("G"));
    std::vector<std::string> errors;
    // The handler on root collects each error's text and prevents the default. A Failure from fail
    // and a std::out_of_range both arrive, and G's tick still runs.
    root->uncaughtErrorEvents()->addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                  Callable::of("h", [&](const Value& v) {
                                                      auto e = v.as<UncaughtErrorEvent>();
                                                      errors.push_back(e->error().toText().str());
                                                      e->preventDefault();
                                                  }));
    t.stage->advanceFrame();
    EXPECT_EQ(errors, (std::vector<std::string>{"script broke", "index 7"}));
    EXPECT_EQ(t.log, (std::vector<std::string>{"G1"}));  // the other clips went on

    // This stage has no root set and no handler, so the failure leaves advanceFrame.
    auto other = Stage::make();
    auto broken = t.logging("Z");
    broken->addFrameScript(1, Callable::of("bad", [] { fail("unhandled"); }));
    other->addChild(broken);
    EXPECT_THROW(other->advanceFrame(), Failure);  // nobody prevented it
    other->advanceFrame();                         // the stage ticks again afterwards
    // The failing tick moved Z to frame 2, and the next tick moved it to 3.
    EXPECT_EQ(broken->currentFrame(), 3);
}

}  // namespace
}  // namespace tirna
