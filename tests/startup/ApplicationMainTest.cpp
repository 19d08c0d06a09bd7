/*
 * Tests ApplicationMain as a registered class and through its start entry. The first group checks
 * the class record: its three statics and their arities, static writes that are all refused, and
 * construction by name giving an instance with no fields. The second runs start on bare stages to
 * see which container receives the document. The third runs start on a headless window's stage. It
 * checks the resize and full-screen events start dispatches, and how a Failure or standard
 * exception thrown in the document or the first layout is offered as an uncaught error, then
 * either rethrown or swallowed when a handler prevents the default.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/FullScreenEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/runtime/Callable.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/ValueList.h"
#include "startup/ApplicationMain.h"
#include "startup/ProjectSettings.h"
#include "tests/startup/StartupTestSupport.h"

namespace tirna::test {
namespace {

// ---- class record and by-name access ----

using ApplicationMainRecord = RegisteredClassesTest;

TEST_F(ApplicationMainRecord, RegisteredWithItsStaticsAndNothingElse) {
    const ClassRecord* record = ClassRegistry::global().find("ApplicationMain");
    ASSERT_TRUE(record);
    EXPECT_EQ(record, ApplicationMain::classInfo());
    EXPECT_EQ(record->superclass, nullptr);
    // Exactly these three statics, in this order, and no members.
    EXPECT_EQ(record->staticNames, (std::vector<std::string>{"main", "create", "start"}));
    EXPECT_TRUE(record->memberNames().empty());

    struct Entry {
        const char* name;
        int arity;
    };
    // main takes no argument, while create and start take one each.
    for (const Entry& e : {Entry{"main", 0}, Entry{"create", 1}, Entry{"start", 1}}) {
        SCOPED_TRACE(e.name);
        std::optional<Value> v = record->readStatic(e.name);
        ASSERT_TRUE(v);
        auto fn = v->as<Callable>();
        ASSERT_TRUE(fn);
        EXPECT_EQ(fn->arity(), e.arity);
    }
    // Names compare exactly and whole.
    for (const char* other : {"Main", "mai", "main ", "starts", "", "preloadCompleteListener"}) {
        EXPECT_FALSE(record->readStatic(other)) << other;
    }
    // Every write is refused, to existing statics and to unknown names alike.
    for (const char* name : {"main", "create", "start", "other"}) {
        EXPECT_FALSE(record->writeStatic(name, Value(1))) << name;
    }
    // Refused writes leave the statics working.
    EXPECT_TRUE(record->readStatic("main")->as<Callable>());
}

TEST_F(ApplicationMainRecord, ConstructionByNameGivesAnEmptyInstance) {
    const ClassRecord* record = ClassRegistry::global().find("ApplicationMain");
    ASSERT_TRUE(record);
    // Extra constructor arguments are ignored, and createEmpty gives the same kind of instance.
    const Value made[] = {
        ClassRegistry::global().create("ApplicationMain", {}),
        ClassRegistry::global().create("ApplicationMain", {Value(1), Value("ignored")}),
        record->createEmpty(),
    };
    for (const Value& v : made) {
        auto instance = v.as<ApplicationMain>();
        ASSERT_TRUE(instance);
        EXPECT_TRUE(record->test(v));
        EXPECT_EQ(instance->classRecord(), record);
        EXPECT_EQ(v.toText(), Text("ApplicationMain"));
        std::vector<std::string> fields;
        instance->listFields(fields);
        EXPECT_TRUE(fields.empty());
    }
    // Each construction gives a distinct object.
    EXPECT_NE(made[0].object(), made[1].object());
    // test accepts only instances. Null, an instance of another class and a string spelling the
    // class name are all rejected.
    EXPECT_FALSE(record->test(Value()));
    EXPECT_FALSE(record->test(Value(Sprite::make())));
    EXPECT_FALSE(record->test(Value("ApplicationMain")));
}

TEST_F(ApplicationMainRecord, StartEntryPassesAStageAndNullForAnythingElse) {
    DocumentStandIn document;
    auto start = ClassRegistry::global().find("ApplicationMain")->readStatic("start")->as<Callable>();
    ASSERT_TRUE(start);

    // Not a stage: start gets null, which must not fault and builds nothing.
    for (const Value& v : {Value(), Value(Sprite::make()), Value("stage"), Value(3), Value(ValueList::make())}) {
        EXPECT_NO_THROW(EXPECT_TRUE(start->call(v).isNull())) << v.textForm().str();
    }
    // A call with no argument is handled like a non-stage.
    EXPECT_NO_THROW(start->call());
    EXPECT_EQ(document.count(), 0);

    auto stage = Stage::make(100, 100);
    EXPECT_TRUE(start->call(Value(stage)).isNull());
    ASSERT_EQ(document.count(), 1);
    // The document's container sits on the very stage that was passed.
    EXPECT_EQ(document.containers[0]->stage(), stage.get());
}

// ---- start on a bare stage: where the document goes ----

TEST(ApplicationMainStart, DocumentGoesIntoTheFirstChildWhenItIsAContainer) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> children;
        int childrenAfter;
        int containerIndex;  // where the container of the document sits on the stage
        bool newClip;
    };
    // The stage's first child decides where the document goes. A container or a movie clip first
    // receives it at index 0. With no child, or a shape first, a new MovieClip is added after
    // whatever was there: index 0 with no child, index 2 in the shape case, which leaves three
    // children.
    const Case cases[] = {
        {"container first",
         [](Stage& s) {
             auto sprite = Sprite::make();
             sprite->addChild(Shape::make());
             s.addChild(sprite);
             s.addChild(Shape::make());
         },
         2, 0, false},
        {"movie clip first", [](Stage& s) { s.addChild(MovieClip::make()); }, 1, 0, false},
        {"no child", [](Stage&) {}, 1, 0, true},
        {"shape first",
         [](Stage& s) {
             s.addChild(Shape::make());
             s.addChild(Sprite::make());
         },
         3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentStandIn document;
        auto stage = Stage::make(100, 100);
        c.children(*stage);
        std::vector<std::shared_ptr<DisplayObject>> before = stage->children();

        ApplicationMain::start(stage);

        ASSERT_EQ(document.count(), 1);
        ASSERT_EQ(stage->numChildren(), c.childrenAfter);
        // What was on the stage stays where it was.
        for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(stage->getChildAt(static_cast<int>(i)), before[i]);
        auto container = document.containers[0];
        EXPECT_EQ(stage->getChildAt(c.containerIndex), container);
        if (c.newClip) {
            EXPECT_TRUE(std::dynamic_pointer_cast<MovieClip>(container));
            // A new clip holds only the document.
            EXPECT_EQ(container->numChildren(), 1) << "a new clip holds only the document";
        }
        // The document is the container's last child and is on the stage.
        EXPECT_EQ(container->getChildAt(container->numChildren() - 1), document.markers[0]);
        EXPECT_EQ(document.markers[0]->stage(), stage.get());
    }
}

TEST(ApplicationMainStart, NullStageDoesNothing) {
    DocumentStandIn document;
    // A null stage is accepted and builds nothing.
    EXPECT_NO_THROW(ApplicationMain::start(nullptr));
    EXPECT_EQ(document.count(), 0);
}

// ---- start on a headless window: events and failures ----

class ApplicationMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory reads the member, so open must set backend before the application is
        // created.
        Application::setBackendFactory([this] { return backend; });
    }

    // The program's own settings, with the window's full-screen flag as given.
    void open(bool fullscreen) {
        // open replaces the backend, the application and the stage, so each loop case starts on a
        // new window. events and log are not cleared here.
        backend = HeadlessBackend::make();
        KeyValuePtr settings = ProjectSettings::make();
        // Only the first window record's fullscreen flag is changed from the program's own
        // settings.
        settings->get("windows").as<ValueList>()->items[0].as<KeyValueObject>()->set("fullscreen", Value(fullscreen));
        app = Application::make();
        app->create(Value(settings));
        stage = app->windows().at(0)->stage();
        // These listeners are added before any the test adds, and they write event types into the
        // same log as the document, so the log shows the order of document, resize and fullScreen.
        for (const char* type : {Event::RESIZE, Event::FULL_SCREEN}) {
            stage->addEventListener(type, Callable::of("record", [this](const Value& v) {
                                        events.push_back(v.as<Event>());
                                        log.push_back(events.back()->type());
                                    }));
        }
    }

    FreshContext context;
    std::shared_ptr<HeadlessBackend> backend;
    ApplicationPtr app;
    std::shared_ptr<Stage> stage;
    std::vector<EventPtr> events;
    std::vector<std::string> log;
};

TEST_F(ApplicationMainWindowTest, ResizeAndFullScreenFollowTheDocument) {
    struct Case {
        bool recordFullscreen;
        std::optional<bool> systemFullscreen;  // the window's state changed after it opened
        std::vector<std::string> expected;
    };
    // A resize always follows the document. A fullScreen event follows only when the window is
    // full screen at the moment start runs.
    const Case cases[] = {
        {false, std::nullopt, {"document", "resize"}},
        {true, std::nullopt, {"document", "resize", "fullScreen"}},
        // The state at the moment start runs counts, not the record's.
        {false, true, {"document", "resize", "fullScreen"}},
        {true, false, {"document", "resize"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("record fullscreen ") + (c.recordFullscreen ? "true" : "false"));
        events.clear();
        log.clear();
        open(c.recordFullscreen);
        // Changes the window's state after it opened, so it differs from the record.
        if (c.systemFullscreen) backend->setFullscreen(*c.systemFullscreen);
        DocumentStandIn document([this](const std::shared_ptr<DisplayContainer>&) { log.push_back("document"); });

        ApplicationMain::start(stage);

        EXPECT_EQ(log, c.expected);
        // The platform's root display object is the container.
        ASSERT_EQ(document.count(), 1);
        EXPECT_EQ(document.containers[0], app->windows()[0]->rootObject());
        // The root object is the stage's only child, so start added no clip.
        EXPECT_EQ(stage->numChildren(), 1);
        for (const EventPtr& e : events) {
            SCOPED_TRACE(e->type());
            // The events start dispatches neither bubble nor can be cancelled, and they target the
            // stage.
            EXPECT_FALSE(e->bubbles());
            EXPECT_FALSE(e->cancelable());
            EXPECT_EQ(e->target(), stage);
            if (e->type() == Event::FULL_SCREEN) {
                auto fs = std::dynamic_pointer_cast<FullScreenEvent>(e);
                ASSERT_TRUE(fs);
                EXPECT_TRUE(fs->fullScreen());
                EXPECT_TRUE(fs->interactive());
            }
        }
    }
}

// Where the failure is thrown: in the document's construction or in the first layout.
enum class FailIn { Document, Resize };

struct FailureCase {
    const char* name;
    FailIn where;
    // A standard-library exception instead of the project's failure value.
    bool standard;
    std::vector<std::string> logged;
};

// logged is the log at the moment of the failure. In the resize cases it includes resize because
// the recording listener from open runs before the throwing layout listener.
const FailureCase kFailureCases[] = {
    {"document", FailIn::Document, false, {"document"}},
    {"resize listener", FailIn::Resize, false, {"document", "resize"}},
    {"document, standard exception", FailIn::Document, true, {"document"}},
    {"resize listener, standard exception", FailIn::Resize, true, {"document", "resize"}},
};

// Throws the case's kind of failure; a standard exception carries the text "boom".
[[noreturn]] void throwFor(const FailureCase& c, const Value& value) {
    // A standard exception carries only its text, which is why the rethrown Failure compared later
    // holds the string boom.
    if (c.standard) throw std::runtime_error("boom");
    throw Failure(value);
}

TEST_F(ApplicationMainWindowTest, FailureWithoutUncaughtErrorListenerLeavesStartWithTheSameValue) {
    for (const FailureCase& c : kFailureCases) {
        SCOPED_TRACE(c.name);
        log.clear();
        open(true);
        // A sprite value, so the rethrown Failure can be compared by identity.
        auto thrown = Value(Sprite::make());
        DocumentStandIn document([&](const std::shared_ptr<DisplayContainer>&) {
            log.push_back("document");
            if (c.where == FailIn::Document) throwFor(c, thrown);
        });
        if (c.where == FailIn::Resize) {
            stage->addEventListener(Event::RESIZE, Callable::of("layout", [&] { throwFor(c, thrown); }));
        }
        int offered = 0;
        // This listener counts offers but does not prevent the default, so the failure still
        // leaves start.
        stage->uncaughtErrorEvents()->addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                       Callable::of("count", [&] { ++offered; }));

        try {
            ApplicationMain::start(stage);
            ADD_FAILURE() << "start returned";
        } catch (const Failure& f) {
            // The same value, not a copy or a text; a standard exception's text.
            EXPECT_EQ(f.value(), c.standard ? Value("boom") : thrown);
        }
        // The failure is offered as an uncaught error once even though it is rethrown.
        EXPECT_EQ(offered, 1);
        // Although the window is full screen, no fullScreen entry appears, because start stops at
        // the failing step.
        EXPECT_EQ(log, c.logged);
    }
}

TEST_F(ApplicationMainWindowTest, PreventedUncaughtErrorLetsStartReturnAndSkipsTheRest) {
    for (const FailureCase& c : kFailureCases) {
        SCOPED_TRACE(c.name);
        log.clear();
        open(true);
        std::vector<std::shared_ptr<UncaughtErrorEvent>> caught;
        stage->uncaughtErrorEvents()->addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                       Callable::of("handler", [&](const Value& v) {
                                                           auto e = v.as<UncaughtErrorEvent>();
                                                           caught.push_back(e);
                                                           // Preventing the default is what lets start return
                                                           // instead of rethrowing.
                                                           e->preventDefault();
                                                       }));
        DocumentStandIn document([&](const std::shared_ptr<DisplayContainer>&) {
            log.push_back("document");
            if (c.where == FailIn::Document) throwFor(c, Value("boom"));
        });
        if (c.where == FailIn::Resize) {
            stage->addEventListener(Event::RESIZE, Callable::of("layout", [&] { throwFor(c, Value("boom")); }));
        }

        EXPECT_NO_THROW(ApplicationMain::start(stage));

        EXPECT_EQ(log, c.logged) << "nothing after the failing step";
        ASSERT_EQ(caught.size(), 1u);
        EXPECT_EQ(caught[0]->error(), Value("boom"));
        // Unlike the resize and full-screen events, the uncaught error event bubbles and can be
        // cancelled.
        EXPECT_TRUE(caught[0]->bubbles());
        EXPECT_TRUE(caught[0]->cancelable());
        // The partly built document stays where it was put.
        ASSERT_EQ(document.count(), 1);
        // The marker stays inside its container.
        EXPECT_EQ(document.markers[0]->parentContainer(), document.containers[0].get());
    }
}

}  // namespace
}  // namespace tirna::test
