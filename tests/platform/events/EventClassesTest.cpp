/*
 * Checks that the event classes register in the global class registry with their superclass links
 * and are usable by name: created from a name and argument list, type-tested, and read through
 * getMember, setMember and listFields.
 */
#include <gtest/gtest.h>

#include "platform/events/EventClasses.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/FullScreenEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TimerEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Failure.h"

namespace tirna {
namespace {

TEST(EventClasses, RegisteredWithSuperclassesAndTypeTests) {
    registerEventClasses();
    registerEventClasses();  // idempotent
    auto& reg = ClassRegistry::global();
    for (const char* name :
         {"EventDispatcher", "Event", "MouseEvent", "TimerEvent", "FullScreenEvent", "UncaughtErrorEvent"}) {
        ASSERT_NE(reg.find(name), nullptr) << name;
    }
    EXPECT_EQ(reg.find("MouseEvent")->superclass, reg.find("Event"));
    EXPECT_EQ(MouseEvent::classInfo(), reg.find("MouseEvent"));

    // The single argument is the type; bubbles is left to the mouse event's default.
    Value click = reg.create("MouseEvent", {Value("click")});
    auto e = click.as<MouseEvent>();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->bubbles());  // the mouse event's default
    EXPECT_TRUE(reg.isInstance(click, "Event"));
    EXPECT_FALSE(reg.isInstance(click, "TimerEvent"));
    EXPECT_EQ(e->className(), "MouseEvent");
}

TEST(EventClasses, ByNameReadsAndReadOnlyFields) {
    // The last two flags are read back by name below as fullScreen and interactive.
    auto fs = FullScreenEvent::make(Event::FULL_SCREEN, false, false, true, true);
    EXPECT_EQ(fs->getMember("type").toText().str(), "fullScreen");
    EXPECT_TRUE(fs->getMember("fullScreen").toBool());
    EXPECT_TRUE(fs->getMember("interactive").toBool());
    // An unknown name reads as null instead of failing.
    EXPECT_TRUE(fs->getMember("nobody").isNull());
    // type is read-only, so writing it by name fails.
    EXPECT_THROW(fs->setMember("type", Value("other")), Failure);

    auto err = UncaughtErrorEvent::make(UncaughtErrorEvent::UNCAUGHT_ERROR, true, true, Value("bad"));
    EXPECT_EQ(err->getMember("error").toText().str(), "bad");
    std::vector<std::string> fields;
    err->listFields(fields);
    ASSERT_FALSE(fields.empty());
    // The listed fields begin with the subclass's own error field and end with eventPhase.
    EXPECT_EQ(fields.front(), "error");
    EXPECT_EQ(fields.back(), "eventPhase");
}

}  // namespace
}  // namespace tirna
