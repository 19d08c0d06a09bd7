/*
 * Tests the preloader that loads asset libraries before the program starts, driven by a headless
 * application loop. The fixture maps library names to manifest paths under the fixtures directory
 * and starts one window. It attaches a default preloader display and records completion times from
 * the backend clock. The tests check that completion arrives from a loop iteration, not from
 * `load()`, and that one named library is loaded per iteration with progress reported as
 * loaded/total. They also check that the display leaves the root before completion listeners run,
 * and that load failures and failing listeners end the loop with a failure naming the cause.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/app/DefaultPreloader.h"
#include "platform/app/Preloader.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Failure.h"
#include "tests/platform/app/AppTestSupport.h"
#include "tests/support/FailureText.h"

namespace tirna::test {
namespace {

const std::string kRoot = std::string(TIRNA_FIXTURES) + "/app/";

class PreloaderTest : public HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        Assets::setDefaultRootPath(Text(kRoot));
        // "gone" points at a manifest file that is not there, and "nowhere" is deliberately left
        // unmapped, for the failure cases.
        Assets::libraryPaths()["words"] = kRoot + "lib/words.json";
        Assets::libraryPaths()["clips"] = kRoot + "lib/clips.json";
        Assets::libraryPaths()["broken"] = kRoot + "lib/broken.json";
        Assets::libraryPaths()["gone"] = kRoot + "lib/missing.json";
        // The black background is what the bar pixel checks compare against.
        startOne(400, 300, 0x000000);
        display = DefaultPreloader::make();
        preloader = Preloader::make(display);
        app->setPreloader(preloader);
        preloader->create(Value());
        // Completion times come from the backend clock, so a test can count completions and see
        // which step produced them.
        preloader->onComplete.add(Callable::of("onComplete", [this] { completions.push_back(backend->now()); }));
        preloader->onProgress.add(Callable::of("onProgress", [this](const Value&) {}));
    }

    std::shared_ptr<DefaultPreloader> display;
    PreloaderPtr preloader;
    std::vector<double> completions;
};

TEST_F(PreloaderTest, NothingToLoadStillCompletesOnceFromTheLoop) {
    // Shown inside the platform's root display object until completion.
    EXPECT_EQ(display->parent(), window().rootObject().get());
    preloader->load();
    // Completion waits for the loop even when there is nothing to load.
    EXPECT_TRUE(completions.empty());  // never from load() itself
    backend->step();
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_EQ(display->parent(), nullptr);
    backend->run(10);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_TRUE(preloader->complete());
}

TEST_F(PreloaderTest, LoadsLibrariesByNameOnePerIterationThenCompletes) {
    auto own = std::make_shared<AssetLibrary>("own");
    Assets::registerLibrary("own", own);
    std::vector<std::string> progress;
    preloader->onProgress.add(Callable::make("record", 2, [&](const std::vector<Value>& a) {
        progress.push_back(std::to_string(a.at(0).toInt()) + "/" + std::to_string(a.at(1).toInt()));
        return Value();
    }));
    bool displayGoneAtCompletion = false;
    preloader->onComplete.add(Callable::of("check", [&] { displayGoneAtCompletion = display->parent() == nullptr; }));

    preloader->addLibrary(own);
    preloader->addLibraryName("words");
    preloader->addLibraryName("clips");
    preloader->load();
    // The library handed over as an object is already loaded, so the total of 3 is one object plus
    // two names.
    EXPECT_EQ(preloader->loaded(), 1);  // the registered library counts as loaded
    EXPECT_EQ(preloader->total(), 3);

    // The first step loads only "words": progress becomes 2/3, "clips" is still unregistered, and
    // the bar fraction is 2/3.
    backend->step();
    EXPECT_EQ(progress, std::vector<std::string>{"2/3"});
    EXPECT_TRUE(Assets::getLibrary("words"));
    EXPECT_FALSE(Assets::getLibrary("clips"));
    EXPECT_DOUBLE_EQ(display->fraction(), 2.0 / 3);

    // The bar drawn in this iteration: filled at its left end, not yet at its right end.
    Renderer& r = backend->renderer();
    const Rect box = display->barBox();
    auto pixel = [&](double x) {
        std::uint32_t p;
        int y = static_cast<int>(box.y + box.height / 2);
        // Reads one pixel on the bar's middle row, using stride bytes per row and 4 bytes per
        // pixel, and masks off the top byte.
        std::memcpy(&p, r.pixels() + static_cast<std::ptrdiff_t>(y) * r.stride() + static_cast<int>(x) * 4, 4);
        return p & 0xFFFFFFu;
    };
    EXPECT_NE(pixel(box.x + 4), 0x000000u);
    // With the bar two thirds full, a point 5 pixels inside its right end still shows the black
    // background.
    EXPECT_EQ(pixel(box.right() - 5), 0x000000u);

    backend->step();
    EXPECT_EQ(progress, (std::vector<std::string>{"2/3", "3/3"}));
    EXPECT_TRUE(completions.empty());
    // Progress reached 3/3 on the previous step, but completion comes one iteration later.
    backend->step();
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_TRUE(displayGoneAtCompletion);
    EXPECT_EQ(Assets::getText("words:hello").str(), "Hello from a library\n");
    EXPECT_EQ(Assets::getMovieClip("clips:Blink")->totalFrames(), 2);
}

TEST_F(PreloaderTest, FailuresLeaveTheLoop) {
    struct Case {
        const char* name;
        std::function<void(Preloader&)> setUp;
        const char* textPart;
    };
    const Case cases[] = {
        {"library without a path", [](Preloader& p) { p.addLibraryName("nowhere"); }, "nowhere"},
        {"missing manifest", [](Preloader& p) { p.addLibraryName("gone"); }, "missing.json"},
        {"bad manifest", [](Preloader& p) { p.addLibraryName("broken"); }, "broken.json"},
        {"failing completion listener",
         [](Preloader& p) { p.onComplete.add(Callable::of("start", [] { fail("scene failed"); })); }, "scene failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calling `SetUp()` again gives each case a new application and preloader, so one case's
        // failure cannot leak into the next.
        SetUp();
        c.setUp(*preloader);
        preloader->load();
        // Runs the loop and returns the text of the failure it ends with.
        const std::string text = failureText([&] { app->exec(); });
        EXPECT_NE(text.find(c.textPart), std::string::npos) << text;
    }
}

TEST(PreloaderAlone, NullLibraryIsAFailure) {
    // Needs no application; the check happens as soon as the library is added.
    auto p = Preloader::make();
    EXPECT_THROW(p->addLibrary(nullptr), Failure);
}

}  // namespace
}  // namespace tirna::test
