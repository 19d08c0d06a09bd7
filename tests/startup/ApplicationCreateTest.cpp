/*
 * Runs ApplicationMain::create and ApplicationMain::main on the headless backend, with a scratch
 * directory holding two minimal manifests. The fixture points the Application's backend factory at
 * its own HeadlessBackend and records terminate codes instead of ending the process.
 * DocumentStandIn takes a callback that is handed the container the document is put in, and it
 * counts the documents made. The tests check what that callback sees of the running application.
 * They check whether create returns after a cancelled exit or ends through the terminate hook, how
 * main applies command-line arguments and registers its entry, and that a broken manifest leaves
 * create as a Failure.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/EntryPoints.h"
#include "platform/app/Window.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"
#include "platform/assets/FontRegistry.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Callable.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/ValueList.h"
#include "startup/ApplicationMain.h"
#include "startup/ProjectSettings.h"
#include "tests/startup/StartupTestSupport.h"

namespace tirna::test {
namespace {

// create on the headless backend, with the manifests in a scratch directory named by
// "rootPath" and the working directory there too (no font files).
class ApplicationCreateTest : public RegisteredClassesTest {
protected:
    void SetUp() override {
        // Both manifests the libraries load from, given the least content that loads.
        scratch.write("lib/tirna.json", R"({"version": 1})");
        scratch.write("manifest/default.json", R"({"version": 1})");
        backend = HeadlessBackend::make();
        // The factory reads the member each time, so a case that replaces backend hands the new
        // one to the next application.
        Application::setBackendFactory([this] { return backend; });
        // Codes are recorded here instead of ending the process, so an empty list means create
        // returned by itself.
        Application::setTerminateHook([this](int code) { terminatedWith.push_back(code); });
        settings = ProjectSettings::make();
        // Libraries are loaded from the scratch directory, which is also the working directory.
        settings->set("rootPath", Value(scratch.root()));
    }

    // What the document saw of the running application when start constructed it.
    struct Seen {
        bool librariesLoaded = false;
        bool inRootObject = false;
        int width = 0;
        int height = 0;
    };
    // Takes a snapshot of Application::current at the moment the document is built. With no
    // application or no window, only librariesLoaded is filled in.
    Seen see(const std::shared_ptr<DisplayContainer>& container) {
        Seen s;
        auto app = Application::current();
        s.librariesLoaded = Assets::getLibrary("tirna") && Assets::getLibrary("default");
        if (app && !app->windows().empty()) {
            const Window& w = *app->windows()[0];
            s.inRootObject = container == w.rootObject();
            s.width = w.width();
            s.height = w.height();
        }
        return s;
    }

    FreshContext context;
    // Declared before cwd, because members are built in declaration order and cwd needs the
    // scratch path.
    ScratchDir scratch{"create"};
    WorkingDirectory cwd{scratch.path()};
    std::shared_ptr<HeadlessBackend> backend;
    std::vector<int> terminatedWith;
    KeyValuePtr settings;
};

TEST_F(ApplicationCreateTest, CancelledExitLetsCreateReturnAfterTheLoop) {
    std::vector<Seen> seen;
    std::vector<Value> exitCodes;
    DocumentStandIn document([&](const std::shared_ptr<DisplayContainer>& container) {
        seen.push_back(see(container));
        auto app = Application::current();
        // Cancelling onExit inside the listener keeps the loop from ending. The exit code is still
        // recorded first.
        app->onExit.add(Callable::of("keepRunning", [&exitCodes, running = app.get()](const Value& code) {
            exitCodes.push_back(code);
            running->onExit.cancel();
        }));
        // Quitting from inside the document's construction, so the exit is requested while start
        // is still running.
        app->quit(7);
    });

    // Through the by-name entry, which hands its argument on unchanged.
    auto create = ClassRegistry::global().find("ApplicationMain")->readStatic("create")->as<Callable>();
    ASSERT_TRUE(create);
    // Once the exit is cancelled, create comes back and returns null.
    EXPECT_TRUE(create->call(Value(settings)).isNull());

    ASSERT_EQ(document.count(), 1);
    EXPECT_TRUE(seen[0].librariesLoaded);
    EXPECT_TRUE(seen[0].inRootObject);
    // 500 by 707 comes from ProjectSettings' own window record, since only rootPath was set.
    EXPECT_EQ(seen[0].width, 500);
    EXPECT_EQ(seen[0].height, 707);
    EXPECT_EQ(exitCodes, (std::vector<Value>{Value(7)}));
    EXPECT_TRUE(terminatedWith.empty());
}

TEST_F(ApplicationCreateTest, UncancelledExitEndsWithTheLoopsExitCode) {
    struct Case {
        const char* name;
        std::function<void(Application&, HeadlessBackend&)> end;
        int code;
    };
    // quit passes its code on to the terminate hook, and closing the window ends with 0.
    const Case cases[] = {
        {"quit", [](Application& app, HeadlessBackend&) { app.quit(3); }, 3},
        {"window closed", [](Application&, HeadlessBackend& b) { b.requestClose(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        terminatedWith.clear();
        // Each create loads the libraries and fonts again and needs a new backend, so shared state
        // from the previous case is cleared first.
        Assets::reset();
        FontRegistry::reset();
        backend = HeadlessBackend::make();
        DocumentStandIn document(
            [&](const std::shared_ptr<DisplayContainer>&) { c.end(*Application::current(), *backend); });

        ApplicationMain::create(Value(settings));

        EXPECT_EQ(document.count(), 1);
        // With no listener cancelling the exit, the loop's code reaches the terminate hook exactly
        // once.
        EXPECT_EQ(terminatedWith, std::vector<int>{c.code});
    }
}

TEST_F(ApplicationCreateTest, MainAppliesTheCommandLineBeforeCreateAndReturnsAfterACancelledExit) {
    // main's settings have no rootPath; with both libraries already registered nothing is
    // loaded from the executable's directory.
    Assets::registerLibrary("tirna", std::make_shared<AssetLibrary>("tirna"));
    // With both libraries already registered, main loads none itself.
    Assets::registerLibrary("default", std::make_shared<AssetLibrary>("default"));
    // Arguments are name=value pairs. Width and title override the window record, and an unknown
    // name such as mode lands in the window's parameters.
    CommandLine::setArguments({"width=321", "title=Other", "mode=demo"});
    std::vector<std::string> seenTitle;
    std::vector<int> seenWidth;
    DocumentStandIn document([&](const std::shared_ptr<DisplayContainer>&) {
        auto app = Application::current();
        seenWidth.push_back(app->windows()[0]->width());
        seenTitle.push_back(app->windows()[0]->title());
        // The cancelled exit is what lets main return to the test.
        app->onExit.add(Callable::of("keepRunning", [running = app.get()] { running->onExit.cancel(); }));
        app->quit(0);
    });

    ApplicationMain::main();

    EXPECT_EQ(document.count(), 1);
    // The window already shows the overrides while the document is being built, so they were
    // applied before create.
    EXPECT_EQ(seenWidth, std::vector<int>{321});
    EXPECT_EQ(seenTitle, std::vector<std::string>{"Other"});
    EXPECT_TRUE(terminatedWith.empty());
    // "create" and the same settings, overrides included, are registered under "Tirna".
    CallablePtr entry = EntryPoints::entryFunction("Tirna");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name(), "create");
    EXPECT_EQ(entry->arity(), 1);
    auto registered = EntryPoints::settings("Tirna").as<KeyValueObject>();
    ASSERT_TRUE(registered);
    auto window = registered->get("windows").as<ValueList>()->items.at(0).as<KeyValueObject>();
    EXPECT_EQ(window->get("width"), Value(321));
    EXPECT_EQ(window->get("parameters").as<KeyValueObject>()->get("mode"), Value("demo"));
    // main's settings never gain a rootPath.
    EXPECT_FALSE(registered->has("rootPath"));
}

TEST_F(ApplicationCreateTest, BrokenManifestIsAFailureOutOfCreate) {
    // Truncated JSON, so loading the tirna manifest fails.
    scratch.write("lib/tirna.json", "{");
    DocumentStandIn document;
    try {
        ApplicationMain::create(Value(settings));
        ADD_FAILURE() << "create returned";
    } catch (const Failure& f) {
        // The failure text contains the manifest's full path under the scratch root.
        EXPECT_NE(f.text().str().find(scratch.root() + "lib/tirna.json"), std::string::npos) << f.text().str();
    }
    // Loading fails before anything is built, and create neither builds a document nor terminates.
    EXPECT_EQ(document.count(), 0);
    EXPECT_TRUE(terminatedWith.empty());
}

}  // namespace
}  // namespace tirna::test
