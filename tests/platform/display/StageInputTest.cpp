/*
 * Tests how the stage turns pointer presses, moves and releases into mouse events on a small
 * display tree. Each test builds a Scene, attaches recorder listeners that log the event type,
 * current target and target, drives the stage's pointer calls, and then checks the log, the
 * button's state or what hitTarget returns. Hit testing is checked against visibility,
 * mouseChildren, mouseEnabled, rotation and a button's hit state. The last tests send listener
 * failures to the uncaught-error listeners: preventDefault swallows a failure, and otherwise it is
 * thrown out of the pointer call.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/Button.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/runtime/Failure.h"
#include "tests/platform/display/DisplayTestSupport.h"

namespace tirna {
namespace {

using test::boxOfSize;

// stage > root (the platform's root clip) > scene (a sprite over a full-size background
// shape) > column (a clip) > button at (10, 10): up 100x40, hit 100x40.
struct Scene {
    // A 300x300 stage, so every point used below lies on it.
    std::shared_ptr<Stage> stage = Stage::make(300, 300);
    std::shared_ptr<MovieClip> root = MovieClip::make();
    std::shared_ptr<Sprite> scene = Sprite::make();
    std::shared_ptr<MovieClip> column = MovieClip::make();
    std::shared_ptr<Button> button;
    std::vector<std::string> log;

    Scene() {
        stage->addChild(root);
        // The root is both a child of the stage and its registered root; the uncaught-error test
        // relies on both returning the same uncaughtErrorEvents dispatcher.
        stage->setRoot(root);
        root->addChild(scene);
        scene->setName("scene");
        // The full-size background means any point the button does not cover still hits the scene
        // rather than the bare stage.
        scene->addChild(boxOfSize(300, 300));
        scene->addChild(column);
        button = Button::make(boxOfSize(100, 40), boxOfSize(100, 40), boxOfSize(100, 40), boxOfSize(100, 40));
        button->setName("button");
        // With the 100x40 hit state at (10, 10), the button covers stage x 10..110 and y 10..50,
        // so (50, 30) hits it and (200, 200) misses it.
        button->setX(10);
        button->setY(10);
        column->addChild(button);
    }

    // Each entry reads "tag:type currentTarget<-target"; a dispatcher that is not a display object
    // shows as "?".
    CallablePtr recorder(const std::string& tag) {
        return Callable::of(tag, [this, tag](const Value& v) {
            auto e = v.as<MouseEvent>();
            auto name = [](const std::shared_ptr<EventDispatcher>& d) {
                auto o = std::dynamic_pointer_cast<DisplayObject>(d);
                return o ? o->name() : std::string("?");
            };
            log.push_back(tag + ":" + e->type() + " " + name(e->currentTarget()) + "<-" + name(e->target()));
        });
    }
    // A click needs the press and the release at the same point; the test further down shows split
    // targets give no click.
    void click(double x, double y) {
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }
};

TEST(StageInput, AClickReachesTheButtonThenItsAncestorsInOneDispatch) {
    Scene s;
    s.button->addEventListener(MouseEvent::CLICK, s.recorder("b"));
    s.scene->addEventListener(MouseEvent::CLICK, s.recorder("s"));
    s.scene->addEventListener(MouseEvent::MOUSE_DOWN, s.recorder("s"));
    s.click(50, 30);
    // Only the scene listens for mouseDown, so that entry comes first; the single click dispatch
    // then reaches the button as target and bubbles to the scene.
    EXPECT_EQ(s.log, (std::vector<std::string>{"s:mouseDown scene<-button", "b:click button<-button",
                                               "s:click scene<-button"}));
    s.log.clear();
    s.click(200, 200);  // the background shape gives its hit to the scene
    EXPECT_EQ(s.log, (std::vector<std::string>{"s:mouseDown scene<-scene", "s:click scene<-scene"}));
}

TEST(StageInput, HiddenObjectsAndTheirChildrenGetNoClicks) {
    Scene s;
    s.button->addEventListener(MouseEvent::CLICK, s.recorder("b"));
    s.scene->addEventListener(MouseEvent::CLICK, s.recorder("s"));
    // Hiding the column hides the button inside it, so (50, 30) falls through to the scene's
    // background.
    s.column->setVisible(false);
    s.click(50, 30);
    EXPECT_EQ(s.log, (std::vector<std::string>{"s:click scene<-scene"}));
    s.scene->setVisible(false);
    // With the scene hidden as well, nothing but the stage is left under the point.
    EXPECT_EQ(s.stage->hitTarget(50, 30), s.stage.get());  // an empty spot hits the stage
}

TEST(StageInput, AButtonHitTestsWithItsHitStateOnly) {
    Scene s;
    // The fourth state is the hit state: 100x20 offset to (0, 50). At x = 150 it covers x 150..250
    // and y 50..70, while the 10x10 up state covers only x 150..160 and y 0..10.
    auto small = Button::make(boxOfSize(10, 10), boxOfSize(10, 10), boxOfSize(10, 10), boxOfSize(100, 20, 0, 50));
    small->setX(150);
    s.column->addChild(small);
    EXPECT_EQ(s.stage->hitTarget(200, 60), small.get());  // outside the up state, inside the hit state
    EXPECT_NE(s.stage->hitTarget(155, 5), small.get());   // on the up state, outside the hit state
    // Built from one state only; the test expects even its own graphic at (255, 5) not to make it
    // the hit target.
    auto noHit = Button::make(boxOfSize(10, 10));
    noHit->setX(250);
    s.column->addChild(noHit);
    EXPECT_NE(s.stage->hitTarget(255, 5), noHit.get());
}

TEST(StageInput, ButtonStatesFollowThePointer) {
    Scene s;
    using St = Button::State;
    struct Move {
        const char* op;
        double x, y;
        St state;
    };
    // Pressing on the button gives Down, dragging off gives Up, and coming back gives Down again.
    // A press that starts on the background keeps the button Up even when the pointer moves over
    // it; the release there returns it to Over.
    const std::vector<Move> moves = {
        {"move", 50, 30, St::Over}, {"down", 50, 30, St::Down}, {"move", 200, 200, St::Up},
        {"move", 50, 30, St::Down}, {"up", 50, 30, St::Over},   {"move", 200, 200, St::Up},
        {"down", 200, 200, St::Up}, {"move", 50, 30, St::Up},   {"up", 50, 30, St::Over},
    };
    for (const Move& m : moves) {
        if (std::string(m.op) == "move") s.stage->pointerMove(m.x, m.y);
        if (std::string(m.op) == "down") s.stage->pointerDown(m.x, m.y);
        if (std::string(m.op) == "up") s.stage->pointerUp(m.x, m.y);
        EXPECT_EQ(s.button->currentState(), m.state) << m.op << " " << m.x << "," << m.y;
    }
}

TEST(StageInput, PressAndReleaseOverDifferentObjectsIsNoClick) {
    Scene s;
    s.button->addEventListener(MouseEvent::CLICK, s.recorder("b"));
    s.scene->addEventListener(MouseEvent::CLICK, s.recorder("s"));
    s.stage->pointerDown(50, 30);
    // The press targets the button and the release targets the scene, so neither gets a click.
    s.stage->pointerUp(200, 200);
    EXPECT_TRUE(s.log.empty());
}

TEST(StageInput, PointerTargetsRespectMouseChildrenMouseEnabledAndTransforms) {
    Scene s;
    auto text = TextField::make();
    text->setBox(40, 20);
    text->setX(200);
    text->setY(100);
    text->setRotation(90);  // covers x 180..200, y 100..140
    s.scene->addChild(text);
    EXPECT_EQ(s.stage->hitTarget(190, 130), text.get());
    // (210, 110) lies right of the rotated box's x range 180..200, so the hit goes to the scene
    // below.
    EXPECT_EQ(s.stage->hitTarget(210, 110), s.scene.get());

    s.column->setMouseChildren(false);
    // With mouseChildren off, a hit on the button is credited to the column that holds it.
    EXPECT_EQ(s.stage->hitTarget(50, 30), s.column.get());
    s.column->setMouseChildren(true);
    s.button->setMouseEnabled(false);  // passed through to what lies below
    EXPECT_EQ(s.stage->hitTarget(50, 30), s.scene.get());
}

TEST(StageInput, AFailureInAClickListenerGoesToUncaughtErrorHandling) {
    Scene s;
    int sceneClicks = 0;
    s.button->addEventListener(MouseEvent::CLICK, Callable::of("bad", [](const Value&) { fail("Invalid Cast"); }));
    s.scene->addEventListener(MouseEvent::CLICK, Callable::of("s", [&](const Value&) { ++sceneClicks; }));
    std::vector<std::string> seen;
    bool prevent = true;
    s.root->uncaughtErrorEvents()->addEventListener(
        UncaughtErrorEvent::UNCAUGHT_ERROR, Callable::of("h", [&](const Value& v) {
            auto e = v.as<UncaughtErrorEvent>();
            // A "(flags?)" suffix in the log would mean the uncaught-error event is not both
            // bubbling and cancelable.
            seen.push_back(e->error().toText().str() + (e->bubbles() && e->cancelable() ? "" : " (flags?)"));
            if (prevent) e->preventDefault();
        }));
    EXPECT_EQ(s.stage->uncaughtErrorEvents(), s.root->uncaughtErrorEvents());

    s.click(50, 30);  // swallowed; the rest of that click's delivery is dropped
    EXPECT_EQ(seen, (std::vector<std::string>{"Invalid Cast"}));
    // The failure ended the click dispatch at the button, so the scene's listener never ran.
    EXPECT_EQ(sceneClicks, 0);

    // Without preventDefault, the same failure leaves pointerUp as a Failure carrying the same
    // text.
    prevent = false;
    s.stage->pointerDown(50, 30);
    try {
        s.stage->pointerUp(50, 30);
        FAIL() << "the failure was not thrown on";
    } catch (const Failure& f) {
        EXPECT_EQ(f.text().str(), "Invalid Cast");
    }
    // The handler still saw the second failure before it was thrown on.
    EXPECT_EQ(seen.size(), 2u);

    // Any other exception takes the same way, its text as the failure value.
    prevent = true;
    s.scene->addEventListener(MouseEvent::MOUSE_DOWN,
                              Callable::of("odd", [](const Value&) { throw std::out_of_range("index 7"); }));
    // prevent is true again, so pointerDown returns normally after the handler has logged the
    // exception's text.
    s.stage->pointerDown(50, 30);
    EXPECT_EQ(seen.back(), "index 7");
}

TEST(StageInput, HandleErrorByName) {
    Scene s;
    // The error hook is reached by name as a one-argument callable. It throws while no listener
    // prevents the default, and returns once one does.
    Value handler = s.stage->getMember("__handleError");
    auto callable = handler.as<Callable>();
    ASSERT_TRUE(callable);
    EXPECT_EQ(callable->arity(), 1);
    EXPECT_THROW(callable->call(Value("boom")), Failure);
    s.stage->uncaughtErrorEvents()->addEventListener(
        UncaughtErrorEvent::UNCAUGHT_ERROR, Callable::of("p", [](const Value& v) { v.as<Event>()->preventDefault(); }));
    EXPECT_NO_THROW(callable->call(Value("boom")));
}

}  // namespace
}  // namespace tirna
