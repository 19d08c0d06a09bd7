#pragma once
// The scene on the headless backend, started the way the program starts it: the application
// and its window from the project settings, the manifests of a fixture root, the libraries
// loaded, then ApplicationMain::start building the DocumentClass. The log is captured line by
// line; random draws are scripted by the tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/assets/Assets.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Random.h"
#include "scene/SceneLog.h"
#include "startup/ApplicationMain.h"
#include "startup/DocumentClass.h"
#include "startup/EntryPoint.h"
#include "tests/startup/StartupTestSupport.h"
#include "tests/support/SceneApplication.h"

namespace tirna::test {

inline std::string sceneFixtureRoot() { return std::string(TIRNA_FIXTURES) + "/scene/"; }

// The three lines of a framed title, as the log writes them.
inline std::vector<std::string> titleLines(const std::string& text) {
    return {"Main:440: -----------------------", "Main:441: |" + text, "Main:442: -----------------------"};
}

class SceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerAllClasses(); }

    // Also called in pairs inside a test that runs several scenes one after the other.
    void SetUp() override {
        context.emplace();
        SceneLog::setSink([this](std::string_view line) {
            // Without the line feed; a text with line feeds stays one entry.
            log.emplace_back(line.substr(0, line.size() - 1));
        });
    }

    void TearDown() override {
        scene.reset();
        app.reset();
        log.clear();
        SceneLog::setSink(nullptr);
        context.reset();
    }

    // Opens a window of the size, loads the libraries under `root` and starts the scene. A
    // failure of the construction is left to the caller (it reaches here after the stage
    // offered it).
    void startScene(int width = 500, int height = 707, const std::string& root = sceneFixtureRoot()) {
        backend = HeadlessBackend::make();
        app = openSceneApplication(backend, width, height, root);
        // A failing construction leaves the scene attached, as far as it got: found either way.
        struct Found {
            SceneTest& test;
            ~Found() {
                const auto& root = test.window().rootObject();
                test.scene = std::dynamic_pointer_cast<DocumentClass>(root->getChildAt(root->numChildren() - 1));
            }
        } found{*this};
        ApplicationMain::start(stage());
    }

    // The firework draws random numbers and logs at its own frames: tests of other parts hold
    // it still, so that their draws and log lines are their own.
    void holdFireworkStill() { std::dynamic_pointer_cast<MovieClip>(scene->getChildAt(2))->stop(); }

    Window& window() { return *app->windows().at(0); }
    const std::shared_ptr<Stage>& stage() { return window().stage(); }

    // Pointer press and release at a window point, delivered at once (the clock stands still).
    void click(double x, double y) {
        backend->click(x, y);
        backend->step();
    }
    void resizeWindow(int width, int height) {
        backend->resize(width, height);
        backend->step();
    }

    // The log lines written since the last call.
    std::vector<std::string> takeLog() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    std::optional<FreshContext> context;
    std::shared_ptr<HeadlessBackend> backend;
    ApplicationPtr app;
    std::shared_ptr<DocumentClass> scene;
    std::vector<std::string> log;
};

// The scene built at 500 x 707 with the firework held still and the construction's log taken.
class IdleSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        startScene();
        holdFireworkStill();
        takeLog();
    }
};

}  // namespace tirna::test
