/*
 * Exercises the display list. It covers parenting and the added, removed and stage events, child
 * lookups and misuse, bounds through nested transforms, hit testing, the width and height setters,
 * when a render is requested, buttons that own their state objects without being containers, text
 * format merging, and the text form of objects. EventLog turns each delivered event into a "type
 * current<-target" line, so the event order can be compared as a plain list. named gives sprites a
 * label for those lines and for getChildByName.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/display/Button.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/runtime/Failure.h"
#include "tests/platform/display/DisplayTestSupport.h"

namespace tirna {
namespace {

using test::boxOfSize;

std::shared_ptr<Sprite> named(const std::string& name) {
    auto s = Sprite::make();
    s->setName(name);
    return s;
}

// Records "type current<-target" for a list of event types on several objects.
struct EventLog {
    // Holds one entry per delivered event, in delivery order across all watched objects.
    std::vector<std::string> lines;
    void watch(const std::shared_ptr<DisplayObject>& o, std::initializer_list<const char*> types) {
        for (const char* type : types) {
            // Adds one listener per type per object. The lambda captures this, so the log must
            // outlive every dispatch it watches.
            o->addEventListener(
                type, Callable::of("log", [this](const Value& v) {
                    auto e = v.as<Event>();
                    auto name = [](const std::shared_ptr<EventDispatcher>& d) {
                        auto obj = std::dynamic_pointer_cast<DisplayObject>(d);
                        // An object with an empty name prints as "stage", and anything that is not
                        // a DisplayObject prints as "?". In these tests only the stage is left
                        // unnamed.
                        return obj ? (obj->name().empty() ? std::string("stage") : obj->name()) : std::string("?");
                    };
                    // target is where the event began, and currentTarget is the object whose
                    // listener runs, so "added stage<-a" means the stage heard a's added event.
                    lines.push_back(e->type() + " " + name(e->currentTarget()) + "<-" + name(e->target()));
                }));
        }
    }
};

TEST(DisplayList, AddAndRemoveNotifyInOrderAndCarryTheStage) {
    auto stage = Stage::make(500, 400);
    auto a = named("a");
    auto b = named("b");
    auto c = boxOfSize(10, 10);
    c->setName("c");
    b->addChild(c);
    a->addChild(b);

    EventLog log;
    for (auto o : std::vector<std::shared_ptr<DisplayObject>>{stage, a, b, c}) {
        log.watch(o, {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE});
    }
    // Adding a sends added to a and then to its parent, the stage. addedToStage goes to a, b and c
    // in turn, each as its own target, parents before children.
    stage->addChild(a);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"added a<-a", "added stage<-a", "addedToStage a<-a",
                                                   "addedToStage b<-b", "addedToStage c<-c"}));
    EXPECT_EQ(c->stage(), stage.get());
    EXPECT_EQ(c->parent(), b.get());

    log.lines.clear();
    // Clearing the render flag and draining the dirty rectangles first means that whatever shows
    // after the removal comes from the removal alone.
    stage->clearNeedsRender();
    std::vector<Rect> dirty;
    stage->takeDirtyRects(dirty);
    // b moves to x 100 while still on the stage, which puts c at 100..110 in stage space; that
    // rectangle is the dirty one expected after removal.
    b->setX(100);
    stage->removeChild(a);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"removed a<-a", "removed stage<-a", "removedFromStage a<-a",
                                                   "removedFromStage b<-b", "removedFromStage c<-c"}));
    EXPECT_EQ(c->stage(), nullptr);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(stage->needsRender());
    stage->takeDirtyRects(dirty);
    EXPECT_EQ(dirty, (std::vector<Rect>{Rect{100, 0, 10, 10}}));  // where the removed tree was

    // Off the stage: "added" only.
    log.lines.clear();
    auto d = named("d");
    log.watch(d, {Event::ADDED, Event::ADDED_TO_STAGE});
    // a is off the stage, so only added fires, heard by d and then by a.
    a->addChild(d);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"added d<-d", "added a<-d"}));
}

TEST(DisplayList, ReparentingAndReordering) {
    auto p1 = named("p1");
    auto p2 = named("p2");
    auto x = named("x");
    auto y = named("y");
    p1->addChild(x);
    p1->addChild(y);
    EventLog log;
    log.watch(x, {Event::ADDED, Event::REMOVED});

    p1->addChild(x);  // already a child: moved on top, no events
    // Index 1 is the top of the two children.
    EXPECT_EQ(p1->getChildIndex(x.get()), 1);
    EXPECT_TRUE(log.lines.empty());

    p2->addChildAt(x, 0);  // taken from p1
    // Taking x from p1 removes it first and then adds it to p2, each step with its own event.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"removed x<-x", "added x<-x"}));
    EXPECT_EQ(p1->numChildren(), 1);
    EXPECT_EQ(x->parent(), p2.get());
    EXPECT_TRUE(p2->contains(x.get()));
    EXPECT_FALSE(p1->contains(x.get()));
}

TEST(DisplayList, AListenerThatMovesTheChildOnStageLeavesNoStaleStageEvent) {
    // An "added" or "removed" listener moves x to the other container on the same stage; the
    // move sends its own events, and the interrupted call must not add a stale one.
    struct Case {
        const char* movesOn;
        std::vector<std::string> expected;
    };
    // In both cases the move's removed and removedFromStage come before its added and
    // addedToStage; only the first line differs, which is the event that triggered the move.
    const Case cases[] = {
        {Event::REMOVED, {"removed x<-x", "removed x<-x", "removedFromStage x<-x", "added x<-x", "addedToStage x<-x"}},
        {Event::ADDED, {"added x<-x", "removed x<-x", "removedFromStage x<-x", "added x<-x", "addedToStage x<-x"}},
    };
    for (const Case& c : cases) {
        auto stage = Stage::make(100, 100);
        auto from = named("from");
        auto to = named("to");
        stage->addChild(from);
        stage->addChild(to);
        auto x = named("x");
        // In the removal case x starts inside from; in the added case it starts with no parent.
        const bool onRemoval = std::string(c.movesOn) == Event::REMOVED;
        if (onRemoval) from->addChild(x);
        EventLog log;
        log.watch(x, {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE});
        bool moved = false;
        x->addEventListener(c.movesOn, Callable::of("move", [&](const Value&) {
                                // std::exchange lets only the first call move x, so the events of
                                // the move itself do not trigger another move.
                                if (!std::exchange(moved, true)) to->addChild(x);
                            }));
        if (onRemoval) {
            from->removeChild(x);
        } else {
            from->addChild(x);
        }
        EXPECT_EQ(log.lines, c.expected) << c.movesOn;
        EXPECT_EQ(x->parent(), to.get()) << c.movesOn;
        EXPECT_EQ(x->stage(), stage.get()) << c.movesOn;
        // Either way, from ends empty and x sits in to, still on the same stage.
        EXPECT_EQ(from->numChildren(), 0) << c.movesOn;
    }
}

TEST(DisplayList, LookupsAndMisuse) {
    auto p = named("p");
    auto first = named("twin");
    auto second = named("twin");
    p->addChild(first);
    p->addChild(second);
    // With duplicate names the first child, index 0, is returned; matching is case-sensitive.
    EXPECT_EQ(p->getChildByName("twin"), first);
    EXPECT_EQ(p->getChildByName("Twin"), nullptr);
    EXPECT_EQ(p->getChildAt(1), second);
    // Indices out of range read as null rather than failing, unlike removeChildAt below.
    EXPECT_EQ(p->getChildAt(2), nullptr);
    EXPECT_EQ(p->getChildAt(-1), nullptr);
    // An object is not its own child, yet contains counts the object itself.
    EXPECT_EQ(p->getChildIndex(p.get()), -1);
    EXPECT_TRUE(p->contains(p.get()));

    EXPECT_THROW(p->addChild(nullptr), Failure);
    EXPECT_THROW(p->addChild(p), Failure);
    // first is p's child, so putting p under first would form a cycle.
    EXPECT_THROW(first->addChild(p), Failure);  // an ancestor
    // p has two children, so index 5 lies past the end.
    EXPECT_THROW(p->addChildAt(named("z"), 5), Failure);
    EXPECT_THROW(p->removeChild(named("stranger")), Failure);
    EXPECT_THROW(p->removeChildAt(2), Failure);
    EXPECT_THROW(p->addChild(Stage::make()), Failure);
    // Removes the bottom child, returns it and leaves one child.
    EXPECT_EQ(p->removeChildAt(0), first);
    EXPECT_EQ(p->numChildren(), 1);
}

TEST(DisplayList, BoundsOfNestedScaledRotatedAndHiddenChildren) {
    auto root = Sprite::make();
    auto scaled = Sprite::make();
    scaled->setX(10);
    scaled->setY(20);
    scaled->setScaleX(2);
    scaled->setScaleY(3);
    scaled->addChild(boxOfSize(10, 5));
    root->addChild(scaled);
    // The 10 x 5 box scaled by 2 and 3 becomes 20 x 15, placed at (10, 20).
    EXPECT_EQ(scaled->boundsIn(root.get()), (Rect{10, 20, 20, 15}));
    EXPECT_DOUBLE_EQ(scaled->width(), 20);
    EXPECT_DOUBLE_EQ(scaled->height(), 15);

    auto turned = boxOfSize(40, 10, 100, 0);
    turned->setRotation(90);
    root->addChild(turned);
    // The 40 x 10 box at x 100, turned a quarter clockwise, covers x 90..100 and y 0..40.
    EXPECT_EQ(turned->boundsIn(root.get()), (Rect{90, 0, 10, 40}));
    // The union of scaled (x 10..30, y 20..35) and turned (x 90..100, y 0..40) runs from x 10 to
    // 100 and from y 0 to 40.
    EXPECT_EQ(root->localBounds(), (Rect{10, 0, 90, 40}));

    auto hidden = boxOfSize(1000, 1000, -500, -500);
    hidden->setVisible(false);
    root->addChild(hidden);
    EXPECT_EQ(root->localBounds(), (Rect{10, 0, 90, 40}));  // hidden children add nothing
    EXPECT_DOUBLE_EQ(hidden->width(), 1000);                // but a hidden object keeps its own size

    // Bounds in another object's space and back through points.
    const Rect inScaled = turned->boundsIn(scaled.get());
    // turned's rectangle {90, 0, 10, 40} in root space is shifted by (-10, -20) and divided by
    // scales 2 and 3: x 40, y -20/3, width 5, height 40/3.
    EXPECT_DOUBLE_EQ(inScaled.x, 40);
    EXPECT_DOUBLE_EQ(inScaled.y, -20.0 / 3);
    EXPECT_DOUBLE_EQ(inScaled.width, 5);
    EXPECT_DOUBLE_EQ(inScaled.height, 40.0 / 3);
    // (40, 0) turned a quarter gives (0, 40), and adding x 100 gives (100, 40); root is
    // untransformed, so this is root space too.
    const Point g = turned->localToGlobal({40, 0});  // the far end of the turned box
    EXPECT_DOUBLE_EQ(g.x, 100);
    EXPECT_DOUBLE_EQ(g.y, 40);
    const Point l = turned->globalToLocal(g);
    // The rotation leaves rounding behind, so the round trip is checked as near rather than equal.
    EXPECT_NEAR(l.x, 40, 1e-12);
    EXPECT_NEAR(l.y, 0, 1e-12);
}

TEST(DisplayList, HitTestPointUsesEachObjectsInverseMatrix) {
    auto stage = Stage::make(200, 200);
    auto turned = boxOfSize(40, 10, 100, 0);
    turned->setRotation(45);
    stage->addChild(turned);
    // Relative to the box's origin (100, 0), this point maps back to about (3.5, 3.5), which lies
    // inside the 40 x 10 box.
    EXPECT_TRUE(turned->hitTestPoint(100, 5));  // inside the rotated box
    // Inside the axis-aligned bounds, outside the rotated geometry.
    EXPECT_TRUE(turned->boundsIn(nullptr).contains(125, 5));
    // (25, 5) maps back to about (21.2, -14.1), which is above the box.
    EXPECT_FALSE(turned->hitTestPoint(125, 5));
}

TEST(DisplayList, SetWidthAndHeightScale) {
    auto b = boxOfSize(40, 10);
    // 80 / 40 gives scaleX 2, and then 5 / 10 gives scaleY 0.5.
    b->setWidth(80);
    EXPECT_DOUBLE_EQ(b->scaleX(), 2);
    b->setHeight(5);
    EXPECT_DOUBLE_EQ(b->scaleY(), 0.5);
    b->setScaleX(-1);
    // 20 / 40 gives a size of 0.5, and the sign of the earlier -1 is kept.
    b->setWidth(20);
    EXPECT_DOUBLE_EQ(b->scaleX(), -0.5);  // the flip stays
    EXPECT_DOUBLE_EQ(b->width(), 20);

    auto tilted = boxOfSize(40, 10);
    tilted->setRotation(30);
    // On a turned object width is measured on the rotated bounds, and setting it must give that
    // measured width back.
    tilted->setWidth(50);
    EXPECT_NEAR(tilted->width(), 50, 1e-9);

    auto empty = Sprite::make();
    // An empty sprite has zero width, so no scale can reach 100 and scaleX stays at 1.
    empty->setWidth(100);
    EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
}

TEST(DisplayList, ARenderIsAskedForOnlyByRealChangesOnTheStage) {
    auto stage = Stage::make(100, 100);
    auto off = boxOfSize(5, 5);
    auto tf = TextField::make();
    stage->addChild(tf);
    stage->clearNeedsRender();

    off->setX(3);  // not on the stage
    // tf's x and visible already hold these values, so neither call is a change.
    tf->setX(0);   // unchanged
    tf->setVisible(true);
    EXPECT_FALSE(stage->needsRender());

    const auto version = tf->contentVersion();
    // New text raises contentVersion and asks for a render. The same text again does neither, so
    // the version moves by one in all.
    tf->setText(Text("hello"));
    EXPECT_TRUE(stage->needsRender());
    EXPECT_GT(tf->contentVersion(), version);
    stage->clearNeedsRender();
    tf->setText(Text("hello"));
    EXPECT_FALSE(stage->needsRender());
    EXPECT_EQ(tf->contentVersion(), version + 1);

    // Setting the current size changes nothing; widening to 300 asks for a render.
    stage->setSize(100, 100);
    EXPECT_FALSE(stage->needsRender());
    stage->setSize(300, 100);
    EXPECT_TRUE(stage->needsRender());
    EXPECT_EQ(stage->stageWidth(), 300);
}

TEST(DisplayList, ButtonStatesHaveTheButtonAsParentButItIsNoContainer) {
    auto stage = Stage::make(100, 100);
    auto up = boxOfSize(10, 10);
    auto over = boxOfSize(20, 10);
    auto down = boxOfSize(30, 10);
    auto hit = boxOfSize(50, 50);
    auto holder = Sprite::make();
    holder->addChild(up);  // taken out of its container by the button
    auto button = Button::make(up, over, down, hit);
    EXPECT_EQ(holder->numChildren(), 0);
    EXPECT_EQ(up->parent(), button.get());
    // The state's parent is the button, but the button is no DisplayContainer, so parentContainer
    // gives null.
    EXPECT_EQ(up->parentContainer(), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<DisplayContainer>(std::shared_ptr<DisplayObject>(button)), nullptr);

    stage->addChild(button);
    // State objects join the stage with the button, the hit state included.
    EXPECT_EQ(hit->stage(), stage.get());
    EXPECT_DOUBLE_EQ(button->width(), 10);  // the up state shows
    button->setCurrentState(Button::State::Down);
    EXPECT_DOUBLE_EQ(button->width(), 30);
    EXPECT_EQ(button->currentStateObject(), down);
    // (45, 45) lies outside the 30 x 10 down state but inside the 50 x 50 hit state.
    EXPECT_TRUE(button->hitTestPoint(45, 45));  // the hit state decides

    holder->addChild(down);  // a container takes a state object away from the button
    EXPECT_EQ(button->downState(), nullptr);
    EXPECT_EQ(down->parent(), holder.get());
    EXPECT_EQ(down->stage(), nullptr);
    // With its shown state taken away, the button has nothing to measure.
    EXPECT_DOUBLE_EQ(button->width(), 0);
}

TEST(DisplayList, TextFormatsMergeFieldOverDefault) {
    auto tf = TextField::make();
    TextFormat font;
    font.font = "Mushin";
    tf->setTextFormat(font);
    TextFormat big;
    big.size = 30;
    tf->setTextFormat(big);  // the font stays in force
    tf->setText(Text("later text"));
    EXPECT_EQ(tf->textFormat().font, "Mushin");
    EXPECT_EQ(tf->textFormat().size, 30);

    TextFormat def;
    def.color = 0xff0000;
    def.size = 8;
    tf->setDefaultTextFormat(def);
    // The default format fills what the field format leaves unset: the colour comes from the
    // default, while size 30 from the field format overrides 8.
    EXPECT_EQ(tf->textFormat().color, 0xff0000u);
    EXPECT_EQ(tf->textFormat().size, 30);  // the field format wins
    // contentBounds is the field's whole box, not the extent of its text.
    EXPECT_EQ(tf->contentBounds(), (Rect{0, 0, tf->boxWidth(), tf->boxHeight()}));
}

TEST(DisplayList, TextFormIsTheShortClassName) {
    // toText gives "[object " plus the short class name.
    EXPECT_EQ(Sprite::make()->toText().str(), "[object Sprite]");
    EXPECT_EQ(Button::make()->toText().str(), "[object Button]");
    EXPECT_EQ(Value(MovieClip::make()).toText().str(), "[object MovieClip]");
}

}  // namespace
}  // namespace tirna
