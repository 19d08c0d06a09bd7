/*
 * Tests EventDispatcher on its own: listener order by priority and then by registration, bubbling
 * through eventParent with its phases, stopPropagation and stopImmediatePropagation,
 * preventDefault on cancelable events, re-dispatching an event object, listener failures, nested
 * dispatches, and the event text forms. Node supplies a bubbling parent by raw pointer, and Chain
 * builds and owns a leaf, mid and top line of Nodes, with a recorder that logs listener tag,
 * current target, target and phase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/events/MouseEvent.h"
#include "platform/runtime/Failure.h"

namespace tirna {
namespace {

// A dispatcher with an explicit bubbling parent, standing in for a display object.
class Node : public EventDispatcher {
public:
    // parent is not owned; the Chain's shared pointers keep every parent alive for the whole test.
    explicit Node(std::string name, Node* up = nullptr) : id(std::move(name)), parent(up) {}
    // Bubbling follows this pointer, ending when it is null.
    EventDispatcher* eventParent() const override { return parent; }
    std::string id;
    Node* parent;
};

std::string idOf(const std::shared_ptr<EventDispatcher>& d) {
    auto n = std::dynamic_pointer_cast<Node>(d);
    // "-" stands for a null dispatcher or one that is not a Node.
    return n ? n->id : "-";
}

struct Chain {
    std::shared_ptr<Node> top = std::make_shared<Node>("top");
    // Members initialize in declaration order, so top already exists when mid takes its address,
    // and mid exists when leaf does.
    std::shared_ptr<Node> mid = std::make_shared<Node>("mid", top.get());
    std::shared_ptr<Node> leaf = std::make_shared<Node>("leaf", mid.get());
    std::vector<std::string> log;

    CallablePtr recorder(const std::string& tag) {
        return Callable::of(tag, [this, tag](const Value& v) {
            auto e = v.as<Event>();
            log.push_back(tag + "@" + idOf(e->currentTarget()) + " target=" + idOf(e->target()) +
                          " phase=" + std::to_string(static_cast<int>(e->eventPhase())));
        });
    }
};

TEST(EventDispatcher, BubblesFromTargetUpWithCurrentTargetAndPhase) {
    Chain c;
    c.top->addEventListener("ping", c.recorder("t"));
    c.mid->addEventListener("ping", c.recorder("m"));
    c.leaf->addEventListener("ping", c.recorder("l"));

    // The second argument makes the event bubble.
    auto e = Event::make("ping", true);
    EXPECT_TRUE(c.leaf->dispatchEvent(e));
    EXPECT_EQ(c.log, (std::vector<std::string>{"l@leaf target=leaf phase=2", "m@mid target=leaf phase=3",
                                               "t@top target=leaf phase=3"}));
    // Once dispatch ends, currentTarget is cleared and the phase returns to None.
    EXPECT_EQ(e->currentTarget(), nullptr);
    EXPECT_EQ(e->eventPhase(), EventPhase::None);

    c.log.clear();
    c.leaf->dispatchEvent(Event::make("ping", false));
    // A non-bubbling event reaches only its target.
    EXPECT_EQ(c.log, (std::vector<std::string>{"l@leaf target=leaf phase=2"}));
}

TEST(EventDispatcher, PriorityThenRegistrationOrderAndDuplicatesIgnored) {
    auto d = EventDispatcher::make();
    std::string order;
    auto a = Callable::of("a", [&](const Value&) { order += "a"; });
    auto b = Callable::of("b", [&](const Value&) { order += "b"; });
    auto c = Callable::of("c", [&](const Value&) { order += "c"; });
    auto hi = Callable::of("hi", [&](const Value&) { order += "H"; });
    d->addEventListener("x", a);
    d->addEventListener("x", b);
    d->addEventListener("x", hi, 5);
    d->addEventListener("x", c);
    d->addEventListener("x", a, 10);  // already there: ignored, keeps priority 0
    d->dispatchEvent(Event::make("x"));
    // Priority 5 runs first, then the priority-0 listeners in the order they were added; the
    // second add of a did not move it.
    EXPECT_EQ(order, "Habc");

    d->removeEventListener("x", b);
    order.clear();
    d->dispatchEvent(Event::make("x"));
    EXPECT_EQ(order, "Hac");
    EXPECT_TRUE(d->hasEventListener("x"));
    EXPECT_FALSE(d->hasEventListener("y"));
}

// second is removed while first runs, so it is skipped at once. late is added in the same call but
// runs only from the next dispatch.
TEST(EventDispatcher, RemovalDuringDispatchTakesEffectAtOnceAdditionWaits) {
    auto d = EventDispatcher::make();
    std::string order;
    CallablePtr second = Callable::of("second", [&](const Value&) { order += "2"; });
    CallablePtr late = Callable::of("late", [&](const Value&) { order += "L"; });
    d->addEventListener("x", Callable::of("first", [&](const Value&) {
                            order += "1";
                            d->removeEventListener("x", second);
                            d->addEventListener("x", late);
                        }));
    d->addEventListener("x", second);
    d->dispatchEvent(Event::make("x"));
    EXPECT_EQ(order, "1");
    order.clear();
    d->dispatchEvent(Event::make("x"));
    // Each run adds late again, which is ignored as a duplicate.
    EXPECT_EQ(order, "1L");
}

TEST(EventDispatcher, PreventDefaultOnlyOnCancelableEvents) {
    auto d = EventDispatcher::make();
    d->addEventListener("x", Callable::of("p", [](const Value& v) { v.as<Event>()->preventDefault(); }));
    auto cancelable = Event::make("x", false, true);
    // dispatchEvent returns false when a listener prevented the default.
    EXPECT_FALSE(d->dispatchEvent(cancelable));
    EXPECT_TRUE(cancelable->isDefaultPrevented());
    auto plain = Event::make("x", false, false);
    EXPECT_TRUE(d->dispatchEvent(plain));
    // preventDefault has no effect on an event that is not cancelable.
    EXPECT_FALSE(plain->isDefaultPrevented());
}

TEST(EventDispatcher, StopPropagationAndStopImmediatePropagation) {
    Chain c;
    c.leaf->addEventListener("x", Callable::of("stop", [](const Value& v) { v.as<Event>()->stopPropagation(); }));
    c.leaf->addEventListener("x", c.recorder("l2"));
    c.mid->addEventListener("x", c.recorder("m"));
    c.leaf->dispatchEvent(Event::make("x", true));
    // stopPropagation still lets the rest of the leaf's listeners run but keeps the event from
    // mid.
    EXPECT_EQ(c.log, (std::vector<std::string>{"l2@leaf target=leaf phase=2"}));

    Chain d;
    d.leaf->addEventListener("x",
                             Callable::of("stop", [](const Value& v) { v.as<Event>()->stopImmediatePropagation(); }));
    d.leaf->addEventListener("x", d.recorder("l2"));
    d.mid->addEventListener("x", d.recorder("m"));
    d.leaf->dispatchEvent(Event::make("x", true));
    // stopImmediatePropagation also skips the leaf's remaining listener.
    EXPECT_TRUE(d.log.empty());
}

TEST(EventDispatcher, AnEventObjectCanBeDispatchedAgain) {
    Chain c;
    c.mid->addEventListener("x", Callable::of("m", [](const Value& v) {
                                auto e = v.as<Event>();
                                e->preventDefault();
                                e->stopPropagation();
                            }));
    c.top->addEventListener("x", c.recorder("t"));
    auto e = Event::make("x", true, true);
    // The false result comes from mid's preventDefault, and its stopPropagation keeps top's
    // listener from running.
    EXPECT_FALSE(c.leaf->dispatchEvent(e));
    EXPECT_TRUE(c.log.empty());
    // Dispatched again from the top: the earlier stop and prevent-default are gone.
    EXPECT_TRUE(c.top->dispatchEvent(e));
    EXPECT_EQ(c.log, (std::vector<std::string>{"t@top target=top phase=2"}));
    // The new dispatch resets the target to where it started.
    EXPECT_EQ(e->target(), c.top);
}

TEST(EventDispatcher, AFailureInAListenerLeavesDispatchAndTheDispatcherStaysUsable) {
    auto d = EventDispatcher::make();
    int after = 0;
    d->addEventListener("x", Callable::of("boom", [](const Value&) { fail("boom"); }));
    d->addEventListener("x", Callable::of("after", [&](const Value&) { ++after; }));
    try {
        d->dispatchEvent(Event::make("x"));
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.text().str(), "boom");
    }
    // The failure leaves dispatchEvent straight away, so the later listener never runs.
    EXPECT_EQ(after, 0);
    d->removeEventListener("x", nullptr);  // not registered: nothing happens
    auto e = Event::make("y");
    EXPECT_TRUE(d->dispatchEvent(e));
}

TEST(EventDispatcher, NestedDispatchesKeepTheirOwnState) {
    Chain c;
    c.mid->addEventListener(
        "outer", Callable::of("inner", [&](const Value&) { c.leaf->dispatchEvent(Event::make("inner", true)); }));
    c.top->addEventListener("inner", c.recorder("ti"));
    c.top->addEventListener("outer", c.recorder("to"));
    c.leaf->dispatchEvent(Event::make("outer", true));
    // The inner dispatch runs and logs to completion inside mid's outer listener; the outer event
    // then resumes with its own target and phase.
    EXPECT_EQ(c.log, (std::vector<std::string>{"ti@top target=leaf phase=3", "to@top target=leaf phase=3"}));
}

TEST(EventDispatcher, NullListenerAndNullEventAreFailures) {
    auto d = EventDispatcher::make();
    EXPECT_THROW(d->addEventListener("x", nullptr), Failure);
    EXPECT_THROW(d->dispatchEvent(nullptr), Failure);
}

TEST(Event, TextForms) {
    EXPECT_EQ(Event::make(Event::RESIZE)->toText().str(), "[Event type=\"resize\" bubbles=false cancelable=false]");
    EXPECT_EQ(MouseEvent::make(MouseEvent::CLICK, true, false, 1, 2, 3.5, 4)->toText().str(),
              "[MouseEvent type=\"click\" bubbles=true cancelable=false localX=1 localY=2 stageX=3.5 stageY=4]");
}

}  // namespace
}  // namespace tirna
