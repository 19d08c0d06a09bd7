/*
 * Drives Application on the headless backend through HeadlessAppTest: each test builds settings,
 * starts an application, then steps or runs the backend's clock and checks windows, stages,
 * events, rendering and exit codes. Resizes, clicks, close requests and time are fed to the
 * backend by hand, and results are read back as pixels, titles, counters and logs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/AppClasses.h"
#include "platform/app/NativeWindow.h"
#include "platform/display/Button.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Failure.h"
#include "platform/timer/FrameScheduler.h"
#include "platform/timer/ManualClock.h"
#include "platform/timer/Timer.h"
#include "tests/platform/app/AppTestSupport.h"
#include "tests/support/FailureText.h"

namespace tirna::test {
namespace {

// Rows are stride bytes apart and pixels 4 bytes wide; memcpy avoids an unaligned read. The tests
// compare against 0xFF000000 ORed with an RGB colour, so the top byte is the opaque alpha.
std::uint32_t pixelAt(Renderer& r, int x, int y) {
    std::uint32_t p;
    std::memcpy(&p, r.pixels() + static_cast<std::ptrdiff_t>(y) * r.stride() + x * 4, 4);
    return p;
}

using ApplicationTest = HeadlessAppTest;

// The second record has no background key, and its expected 0xFFFFFF shows white as the default.
TEST_F(ApplicationTest, OpensOneWindowWithAStagePerRecordInOrder) {
    start(projectSettings({windowRecord(500, 707, "Tirna", 0), windowRecord(320, 200, "Second")}));

    ASSERT_EQ(app->windows().size(), 2u);
    EXPECT_EQ(Application::current(), app);
    struct Expected {
        int width, height;
        const char* title;
        std::uint32_t background;
    };
    const Expected expected[] = {{500, 707, "Tirna", 0x000000}, {320, 200, "Second", 0xFFFFFF}};
    backend->step();
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Window& w = window(i);
        const auto& stage = w.stage();
        ASSERT_TRUE(stage);
        EXPECT_EQ(stage->window(), &w);
        EXPECT_EQ(w.application(), app.get());
        EXPECT_EQ(w.width(), expected[i].width);
        EXPECT_EQ(w.height(), expected[i].height);
        EXPECT_EQ(stage->stageWidth(), expected[i].width);
        EXPECT_EQ(stage->stageHeight(), expected[i].height);
        EXPECT_EQ(w.title(), expected[i].title);
        EXPECT_EQ(backend->nativeTitle(&w), expected[i].title);
        EXPECT_EQ(w.attributes().background, expected[i].background);
        // The platform's root display object is the stage's first child.
        ASSERT_EQ(stage->numChildren(), 1);
        EXPECT_EQ(stage->getChildAt(0), w.rootObject());
        EXPECT_EQ(stage->rootObject(), w.rootObject());
        EXPECT_TRUE(std::dynamic_pointer_cast<MovieClip>(stage->getChildAt(0)));
        // The frame shows the window's background, opaque.
        EXPECT_EQ(pixelAt(backend->renderer(&w), 3, 3), 0xFF000000u | expected[i].background);
    }
}

TEST_F(ApplicationTest, FrameRateAndSettingsWithoutWindows) {
    // No fps key still gives 60, and with no windows exec has nothing to run.
    start(projectSettings({}, std::nullopt));
    EXPECT_EQ(app->frameRate(), 60);
    EXPECT_TRUE(app->windows().empty());
    EXPECT_EQ(app->exec(), 0);  // nothing to run

    start(projectSettings({}, 25));
    EXPECT_EQ(app->frameRate(), 25);

    // Failures are read through failureText; the message names the key and repeats the value as
    // given.
    auto bad = projectSettings({});
    bad->set("fps", "fast");
    EXPECT_EQ(failureText([&] { start(bad); }), "Invalid value for fps: fast");

    auto badWidth = projectSettings({windowRecord(0, 10, "x")});
    EXPECT_EQ(failureText([&] { start(badWidth); }), "Invalid value for width: 0");
}

TEST_F(ApplicationTest, ResizeReachesTheStageOnEverySizeChange) {
    startOne(200, 100);
    auto stage = window().stage();
    std::vector<std::string> seen;
    // The listener marks any resize event that bubbles or can be cancelled, so the expected list
    // shows that neither flag is set.
    stage->addEventListener(Event::RESIZE, Callable::of("onResize", [&](const Value& e) {
                                auto event = e.as<Event>();
                                seen.push_back(std::to_string(stage->stageWidth()) + "x" +
                                               std::to_string(stage->stageHeight()) +
                                               (event->bubbles() || event->cancelable() ? " flags!" : ""));
                            }));

    backend->resize(640, 480);
    backend->step();
    backend->resize(640, 480);  // the same size again: no change, no event
    backend->step();
    // Two changes before one step give two events, each with its own size, so size changes are not
    // merged per frame.
    backend->resize(641, 480);
    backend->resize(641, 481);
    backend->step();

    EXPECT_EQ(seen, (std::vector<std::string>{"640x480", "641x480", "641x481"}));
    EXPECT_EQ(window().width(), 641);
    EXPECT_EQ(window().height(), 481);
    EXPECT_EQ(backend->renderer().width(), 641);
    EXPECT_EQ(backend->renderer().height(), 481);

    // Any exception from a resize listener, not only a Failure, is offered as an uncaught error.
    stage->addEventListener(Event::RESIZE, Callable::of("bad", [] { throw std::length_error("too wide"); }));
    std::vector<std::string> offered;
    stage->uncaughtErrorEvents()->addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                   Callable::of("onError", [&](const Value& e) {
                                                       auto event = e.as<UncaughtErrorEvent>();
                                                       offered.push_back(event->error().toText().str());
                                                       event->preventDefault();
                                                   }));
    // The handler prevents the default after recording the exception's what() text.
    backend->resize(300, 200);
    backend->step();
    EXPECT_EQ(offered, std::vector<std::string>{"too wide"});
}

TEST_F(ApplicationTest, TitleFullScreenAndRecordByName) {
    startOne();
    Window& w = window();
    // Setting the title directly or by member name updates the native title at once, with no step
    // needed.
    w.setTitle("Tirna-dunemoka");
    EXPECT_EQ(backend->nativeTitle(), "Tirna-dunemoka");
    w.setMember("title", Value("By name"));
    EXPECT_EQ(backend->nativeTitle(), "By name");
    EXPECT_EQ(w.getMember("title").toText().str(), "By name");

    EXPECT_FALSE(w.fullscreen());
    // The full-screen state is read from the backend, so a change there shows at once in the
    // window and its member.
    backend->setFullscreen(true);
    EXPECT_TRUE(w.fullscreen());
    EXPECT_TRUE(w.getMember("fullscreen").toBool());

    EXPECT_EQ(w.getMember("width").toInt(), 200);
    EXPECT_TRUE(w.getMember("resizable").toBool());  // an attribute of the window record
    EXPECT_EQ(w.getMember("stage").object(), w.stage());
}

TEST_F(ApplicationTest, TimersRunBeforeTheFrameTickOfTheSameMoment) {
    // Fps 50 gives a 20 ms frame period; the clip's frame scripts and a 40 ms timer share this
    // clock.
    start(projectSettings({windowRecord(100, 100, "t", 0)}, 50));  // a frame every 20 ms
    std::vector<std::string> log;
    auto now = [&] { return std::to_string(static_cast<int>(backend->now())); };

    auto timeline = std::make_shared<Timeline>(3);
    auto clip = MovieClip::make(timeline);
    for (int i = 0; i < 3; ++i) {
        clip->addFrameScript(
            i, Callable::of("frame", [&, i] { log.push_back("frame" + std::to_string(i) + "@" + now()); }));
    }
    window().rootObject()->addChild(clip);
    auto timer = Timer::make(40);
    timer->addEventListener("timer", Callable::of("onTimer", [&] { log.push_back("timer@" + now()); }));
    timer->start();

    // Ticks at 0, 20 and 40 move the three-frame clip to frames 1, 2 and back to 0; at 40 the
    // timer and the tick fall due together and the timer runs first.
    backend->runFor(45);
    EXPECT_EQ(log, (std::vector<std::string>{"frame1@0", "frame2@20", "timer@40", "frame0@40"}));
    EXPECT_EQ(backend->now(), 45);
}

TEST_F(ApplicationTest, AFrameScriptMayDriveTheLoopAndCloseAWindow) {
    // The script runs inside the walk over the windows and starts a walk of its own, after
    // closing the window the outer walk reaches next.
    start(projectSettings({windowRecord(100, 100, "A", 0), windowRecord(100, 100, "B", 0)}));
    auto nesting = MovieClip::make(std::make_shared<Timeline>(3));
    nesting->addFrameScript(1, Callable::of("nest", [&] {
                                window(1).close();
                                backend->step();
                            }));
    window(0).rootObject()->addChild(nesting);
    auto other = MovieClip::make(std::make_shared<Timeline>(3));
    window(1).rootObject()->addChild(other);
    // In one step, window A's tick runs the script, which closes B and steps again inside; the
    // outer walk then skips B, so the other clip never advances.
    backend->step();
    EXPECT_EQ(app->windows().size(), 1u);
    EXPECT_EQ(other->currentFrame(), 1);  // its window closed before its tick
    // Three more frames bring the three-frame clip round to where it was, so the loop survived the
    // nested step.
    backend->run(3);
    EXPECT_EQ(nesting->currentFrame(), 1);  // the loop went on: 2, 3, 1
}

TEST_F(ApplicationTest, OnlyAChangedStageIsRenderedAgain) {
    startOne();
    ShapeData square = ShapeData::rect(0, 0, 10, 10);
    square.fill = ShapeData::Fill::solid(0xFF0000);
    auto shape = Shape::make(square);
    window().rootObject()->addChild(shape);
    // Five frames after adding the shape produce one render, since nothing changes after the first
    // draw.
    backend->run(5);
    EXPECT_EQ(backend->renderCount(), 1);
    // Moving the shape marks the stage changed, so the next frames render once more; the red
    // square then covers x 30 to 40, and its old place shows the black background.
    shape->setX(30);
    backend->run(5);
    EXPECT_EQ(backend->renderCount(), 2);
    EXPECT_EQ(pixelAt(backend->renderer(), 35, 5), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(backend->renderer(), 5, 5), 0xFF000000u);

    // The file is removed before and after, so a file left by an earlier run cannot satisfy the
    // size check.
    const std::string png = std::string(TIRNA_BINARY_DIR) + "/app-frame.png";
    std::filesystem::remove(png);
    backend->savePng(png);
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    std::filesystem::remove(png);
}

TEST_F(ApplicationTest, ClickReachesTheButtonThenItsAncestor) {
    startOne(200, 100);
    auto box = [] {
        ShapeData r = ShapeData::rect(0, 0, 40, 20);
        r.fill = ShapeData::Fill::solid(0x3366CC);
        return Shape::make(r);
    };
    auto panel = Sprite::make();
    panel->setName("panel");
    auto button = Button::make(box(), box(), box(), box());
    button->setName("button");
    button->setX(10);
    button->setY(10);
    panel->addChild(button);
    window().rootObject()->addChild(panel);

    std::vector<std::string> log;
    // Logs currentTarget<-target by display name, so the order shows the event reaching the button
    // first and then its parent.
    auto record = [&](const Value& e) {
        auto event = e.as<MouseEvent>();
        log.push_back(std::dynamic_pointer_cast<DisplayObject>(event->currentTarget())->name() + "<-" +
                      std::dynamic_pointer_cast<DisplayObject>(event->target())->name());
    };
    button->addEventListener(MouseEvent::CLICK, Callable::of("onClickButton", record));
    panel->addEventListener(MouseEvent::CLICK, Callable::of("onStageClick", record));

    // Only the second click lands on the button, so a single click is logged.
    backend->click(150, 80);  // beside the button
    backend->click(20, 15);
    backend->step();
    EXPECT_EQ(log, (std::vector<std::string>{"button<-button", "panel<-button"}));
}

TEST_F(ApplicationTest, FailureInAnyListenerIsOfferedOnceThenLeavesTheLoop) {
    struct Case {
        const char* name;
        // Makes a listener of the running loop fail, with the project's failure or a standard
        // exception alike.
        std::function<void(ApplicationTest&)> arm;
    };
    // Each case makes a listener fail during exec: a mouse-down from a click, a one-shot 10 ms
    // timer, and a resize.
    const Case cases[] = {
        {"input",
         [](ApplicationTest& t) {
             t.window().stage()->addEventListener(MouseEvent::MOUSE_DOWN, Callable::of("boom", [] { fail("boom"); }));
             t.backend->click(5, 5);
         }},
        {"timer",
         [](ApplicationTest&) {
             auto timer = Timer::make(10, 1);
             timer->addEventListener("timer", Callable::of("boom", [] { throw std::runtime_error("boom"); }));
             timer->start();
         }},
        {"resize",
         [](ApplicationTest& t) {
             t.window().stage()->addEventListener(Event::RESIZE, Callable::of("boom", [] { fail("boom"); }));
             t.backend->resize(300, 300);
         }},
    };
    for (const Case& c : cases) {
        // Each case runs twice: once letting the uncaught error end the loop, and once preventing
        // it so that the loop goes on.
        for (bool prevent : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (prevent ? ", prevented" : ""));
            startOne();
            auto stage = window().stage();
            std::vector<std::string> offered;
            stage->uncaughtErrorEvents()->addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                           Callable::of("onError", [&](const Value& e) {
                                                               auto event = e.as<UncaughtErrorEvent>();
                                                               offered.push_back(event->error().toText().str());
                                                               if (prevent) event->preventDefault();
                                                           }));
            c.arm(*this);
            // The 100 ms close timer gives the prevented run its end.
            auto close = Timer::make(100);
            close->addEventListener("timer", Callable::of("close", [&] { window().close(); }));
            close->start();

            if (prevent) {
                EXPECT_EQ(app->exec(), 0);  // the loop went on until the window closed
            } else {
                // Unprevented, the failure leaves exec with the text "boom", whether it was a
                // Failure or a std::runtime_error.
                EXPECT_EQ(failureText([&] { app->exec(); }), "boom");
            }
            EXPECT_EQ(offered, std::vector<std::string>{"boom"});
            EXPECT_FALSE(app->running());
        }
    }
}

TEST_F(ApplicationTest, ExecEndsWithTheCodeOfHowTheLoopEnded) {
    struct Case {
        const char* name;
        std::function<void(ApplicationTest&)> atHundredMs;  // null: nothing ends the loop
        int code;
        double endsAt;
    };
    // Each case ends the loop at 100 ms in its own way, or not at all, in which case the 500 ms
    // run budget ends it; only quit gives a nonzero code.
    const Case cases[] = {
        {"user closes the window", [](ApplicationTest& t) { t.backend->requestClose(); }, 0, 100},
        {"program closes the window", [](ApplicationTest& t) { t.window().close(); }, 0, 100},
        {"quit with a code", [](ApplicationTest& t) { t.app->quit(7); }, 7, 100},
        {"run budget used up", nullptr, 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calling SetUp again gives each case a new backend and factory; the context and the
        // recorded exit codes stay those of the fixture.
        SetUp();
        startOne();
        backend->setRunBudget(500);
        auto timer = Timer::make(100, 1);
        if (c.atHundredMs) timer->addEventListener("timer", Callable::of("end", [&] { c.atHundredMs(*this); }));
        timer->start();
        EXPECT_EQ(app->exec(), c.code);
        // A close request is handled at the next iteration, one frame later at most.
        EXPECT_NEAR(backend->now(), c.endsAt, 1000.0 / 60 + 0.01);
        EXPECT_EQ(backend->budgetUsedUp(), c.atHundredMs == nullptr);
    }
}

TEST_F(ApplicationTest, ExitDispatchesOnExitAndEndsThroughTheHookUnlessCancelled) {
    startOne();
    std::vector<int> codes;
    bool cancel = true;
    // Cancelling inside the onExit listener stops exit before it reaches the terminate hook.
    app->onExit.add(Callable::of("onExit", [&](const Value& code) {
        codes.push_back(code.toInt());
        if (cancel) app->onExit.cancel();
    }));

    app->exit(3);
    EXPECT_EQ(codes, std::vector<int>{3});
    EXPECT_TRUE(terminatedWith.empty());

    cancel = false;
    // Without cancelling, exit reaches the hook, which records 4 instead of ending the process.
    app->exit(4);
    EXPECT_EQ(codes, (std::vector<int>{3, 4}));
    EXPECT_EQ(terminatedWith, std::vector<int>{4});
}

TEST_F(ApplicationTest, ClassRecords) {
    registerAppClasses();
    auto& registry = ClassRegistry::global();
    Value made = registry.create("Application", {});
    EXPECT_TRUE(made.as<Application>());
    EXPECT_TRUE(registry.isInstance(made, "Application"));
    EXPECT_FALSE(registry.isInstance(made, "Window"));

    startOne();
    EXPECT_TRUE(registry.isInstance(Value(app->windows()[0]), "Window"));
    // Window has a record for instance checks, but creating one by name fails with this text.
    EXPECT_EQ(failureText([&] { registry.create("Window", {}); }), "A Window is opened by Application.create");

    // Preloader is created with a DefaultPreloader as its argument; DefaultPreloader's record
    // extends Sprite's.
    Value preloader = registry.create("Preloader", {registry.create("DefaultPreloader", {})});
    EXPECT_TRUE(registry.isInstance(preloader, "Preloader"));
    const ClassRecord* display = registry.find("DefaultPreloader");
    ASSERT_TRUE(display);
    EXPECT_TRUE(display->extends(*registry.find("Sprite")));
}

}  // namespace
}  // namespace tirna::test
