/*
 * Checks scene construction through the SceneTest fixture. startScene builds the scene from a
 * fixture root, and takeLog returns the lines each step logged. One test pins the exact order of
 * those lines; another pins the idle state left behind: layer order, sizes, buttons, the eveList
 * table, text fields and timer. BrokenSceneTest copies the fixture root to a scratch directory and
 * edits the symbol library, the manifest or the text table. Each case then checks that
 * construction stops at the failing step, with what it built so far left in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/KeyValueObject.h"
#include "platform/timer/Timer.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/ScratchDir.h"

#include <nlohmann/json.hpp>

namespace tirna::test {
namespace {

// Concatenates the groups in the order given.
std::vector<std::string> lines(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One layout pass as logged: the resize and updateBackground titles, then Size, the par value and
// posting.
std::vector<std::string> layoutLines(const std::string& par) {
    return lines({titleLines("resize"),
                  titleLines("updateBackground"),
                  {"Main:437: Size", "Main:437: par:" + par, "Main:437: posting"}});
}

// Table entries are logged as setProperty lines named category_index, with text exactly as read:
// indentation, CR LF and white-space-only entries are untouched at load time. After the buttons,
// one layout pass runs during construction, clearText follows, and the start resize lays out once
// more.
TEST_F(SceneTest, ConstructionLogsEveryStepInOrderThenTheStartResizeLaysOutAgain) {
    startScene();
    const std::vector<std::string> expected = lines({
        {"Main:437: MBack",
         "Main:437: myStage_Size",
         "Main:437: Stage",
         "Main:437: Chara",
         "Main:437: Text : font",
         "Main:437: Text : Serif font",
         "Main:437: Text : Serif",
         "Main:437: SerifBox.totalframes = 70",
         "Main:437: Fire",
         "Main:437: add FireSet",
         "Main:437: File",
         "Main:194: setProperty : serif_0=Hello there.",
         "Main:194: setProperty : serif_1=Lovely night.",
         "Main:194: setProperty : voice_0=One line only.",
         "Main:194: setProperty : voice_1=\n      First line.\n      Second line.\n      Third line.\n    ",
         "Main:194: setProperty : song_0=La la <la>",
         "Main:194: setProperty : song_1=Line A\r\nLine B\r\nLine C",
         "Main:194: setProperty : song_2= \t ",
         "Main:194: setProperty : song_3=Before\n\nAfter",
         "Main:437: Button Add",
         "Main:437: tirna:button_voice_hit",
         "Main:437: button : tirna:button_voice(10)",
         "Main:437: tirna:button_song_hit",
         "Main:437: button : tirna:button_song(60)",
         "Main:437: tirna:button_poem_hit",
         "Main:437: button : tirna:button_poem(110)"},
        layoutLines("1"),
        titleLines("clearText"),
        layoutLines("1"),
    });
    EXPECT_EQ(takeLog(), expected);
}

TEST_F(SceneTest, ConstructionLeavesTheSceneIdleWithEveryPartInPlace) {
    startScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(window().title(), "Tirna-dunemoka");
    EXPECT_EQ(backend->nativeTitle(), "Tirna-dunemoka");
    EXPECT_EQ(scene->toText(), Text("[object DocumentClass]"));

    // Layers, bottom first: background, bubble, one firework, overlay.
    ASSERT_EQ(scene->numChildren(), 4);
    EXPECT_EQ(scene->getChildAt(0), scene->myStage);
    EXPECT_EQ(scene->getChildAt(1), scene->SerifBox);
    // The firework layer starts hidden.
    EXPECT_FALSE(scene->getChildAt(2)->visible());
    EXPECT_EQ(scene->getChildAt(3), scene->myStage_P);
    ASSERT_EQ(scene->myStage_P->numChildren(), 4);
    EXPECT_EQ(scene->myStage_P->getChildAt(0), scene->myText);
    EXPECT_EQ(scene->myStage_P->getChildAt(1), scene->txtIcon);
    EXPECT_EQ(scene->myStage_P->getChildAt(2), scene->buttonBox);

    // The character reaches past the background but the design size is the background's.
    EXPECT_EQ(scene->myStage_width, 500);
    EXPECT_EQ(scene->myStage_height, 707);
    EXPECT_EQ(scene->myStage_wp, 500);
    EXPECT_EQ(scene->myStage_hp, 707);
    EXPECT_EQ(scene->myStage->numChildren(), 2);
    // The icon three of its own sizes in from the design's bottom right corner.
    EXPECT_EQ(scene->txtIcon->x(), 440);
    EXPECT_EQ(scene->txtIcon->y(), 617);

    const char* names[] = {"button_voice", "button_song", "button_poem"};
    const double ys[] = {10, 60, 110};
    ASSERT_EQ(scene->buttonBox->numChildren(), 3);
    // Buttons sit at x 0 in the order voice, song, poem, 50 apart from y 10, matching the (10),
    // (60) and (110) in the construction log.
    for (int i = 0; i < 3; ++i) {
        auto button = std::dynamic_pointer_cast<Button>(scene->buttonBox->getChildAt(i));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->name(), names[i]);
        EXPECT_EQ(button->x(), 0);
        EXPECT_EQ(button->y(), ys[i]);
    }
    // Button names map to their categories; serif maps to 2 and poem to 0, matching the number of
    // serif_ and poem_ entries the construction log showed.
    auto table = scene->eveList.as<KeyValueObject>();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->get("button_voice"), Value("voice"));
    EXPECT_EQ(table->get("button_song"), Value("song"));
    EXPECT_EQ(table->get("button_poem"), Value("poem"));
    EXPECT_EQ(table->get("serif"), Value(2));
    EXPECT_EQ(table->get("poem"), Value(0));

    EXPECT_FALSE(scene->myText->visible());
    EXPECT_FALSE(scene->txtIcon->visible());
    EXPECT_FALSE(scene->SerifBox->visible());
    EXPECT_TRUE(scene->buttonBox->visible());
    // Both text fields start with the placeholder "test"; closing a dialogue writes it back into
    // txtBox.
    EXPECT_EQ(scene->txtBox->text(), Text("test"));
    EXPECT_EQ(scene->SerifTxtBox->text(), Text("test"));
    EXPECT_EQ(scene->txtBox->type(), TextFieldType::Dynamic);
    EXPECT_EQ(scene->txtBox->textFormat().font, "irohakakuC ExtraLight");
    EXPECT_EQ(scene->SerifTxtBox->textFormat().font, "Mushin");
    ASSERT_TRUE(scene->StageTimer);
    // Construction ends with the timer started with a delay of 3000. No dialogue lines are held
    // yet and all_count is 0.
    EXPECT_TRUE(scene->StageTimer->running());
    EXPECT_EQ(scene->StageTimer->delay(), 3000);
    EXPECT_EQ(scene->StageTimer->repeatCount(), 0);
    EXPECT_EQ(scene->all_line->items.size(), 0u);
    EXPECT_EQ(scene->all_count, 0);
    EXPECT_EQ(scene->FireMax, 1);
    EXPECT_FALSE(scene->Awa);
    EXPECT_EQ(scene->myWidth, 500);
    EXPECT_EQ(scene->myHeight, 707);
}

// A copy of the fixture root in a scratch directory, with the library, the manifest or the
// table changed by the case.
class BrokenSceneTest : public SceneTest {
protected:
    using json = nlohmann::ordered_json;
    // A null function leaves that JSON file exactly as copied; a non-null table replaces
    // mySaying.xml whole.
    struct Change {
        std::function<void(json& library)> library;
        std::function<void(json& manifest)> manifest;
        const char* table = nullptr;
    };
    std::string brokenCopy(const Change& change) {
        // Removing the scratch tree first makes each case start from the unmodified fixture, not
        // from the previous case's edits.
        std::filesystem::remove_all(scratch.path());
        std::filesystem::copy(sceneFixtureRoot(), scratch.path(), std::filesystem::copy_options::recursive);
        edit("lib/tirna.json", change.library);
        edit("manifest/default.json", change.manifest);
        if (change.table) scratch.write("manifest/mySaying.xml", change.table);
        return scratch.root();
    }
    void edit(const std::string& file, const std::function<void(json&)>& change) {
        if (!change) return;
        // ordered_json keeps the file's key order when it is dumped back; dump(1) indents by one
        // space.
        json doc = json::parse(std::ifstream(scratch.file(file)));
        change(doc);
        scratch.write(file, doc.dump(1));
    }

    ScratchDir scratch{"broken-scene"};
};

TEST_F(BrokenSceneTest, AFailureStopsConstructionWhereItHappensAndKeepsWhatWasBuilt) {
    // A one-by-one rect shape. Swapping it in for a layer puts a shape where a clip or text field
    // is expected, which construction reports as Invalid Cast.
    const json dot = json::parse(R"([{"type": "rect", "width": 1, "height": 1}])");
    // lastLine is the last log line before the failure, so it marks the failing step. For example,
    // a missing over clip of song fails right after the song button's line, before the poem button
    // is added.
    struct Case {
        const char* name;
        Change change;
        std::string failure;
        std::string lastLine;
    };
    // clang-format off
    const Case cases[] = {
        {"background missing", {[](json& l) { l["symbols"].erase("MBack"); }, nullptr}, "tirna:MBack", "Main:437: MBack"},
        {"over clip of song missing", {[](json& l) { l["symbols"].erase("button_song_over"); }, nullptr},
         "tirna:button_song_over", "Main:437: button : tirna:button_song(60)"},
        {"SerifM not a clip",
         {[&](json& l) { l["symbols"]["SerifClip"]["layers"][1] = {{"name", "SerifM"}, {"shape", dot}}; }, nullptr},
         "Invalid Cast", "Main:437: Text : Serif"},
        {"txt of the panel not a text field",
         {[&](json& l) { l["symbols"]["TextClip"]["layers"][1] = {{"name", "txt"}, {"shape", dot}}; }, nullptr},
         "Invalid Cast", "Main:437: Text : font"},
        {"panel without txt", {[](json& l) { l["symbols"]["TextClip"]["layers"][1]["name"] = "text"; }, nullptr},
         "Symbol tirna:TextClip has no child named txt", "Main:437: Text : font"},
        {"bubble without SerifM", {[](json& l) { l["symbols"]["SerifClip"]["layers"][1]["name"] = "inner"; }, nullptr},
         "Symbol tirna:SerifClip has no child named SerifM", "Main:437: Text : Serif"},
        {"SerifM without txt", {[](json& l) { l["symbols"]["SerifText"]["layers"][0]["name"] = "text"; }, nullptr},
         "Symbol tirna:SerifClip's SerifM has no child named txt", "Main:437: Text : Serif"},
        {"bubble font missing", {nullptr, [](json& m) { m["fonts"].erase("font/mushin.otf"); }, nullptr}, "font/mushin.otf",
         "Main:437: Text : Serif font"},
        {"text table missing", {nullptr, [](json& m) { m.erase("texts"); }, nullptr}, "mySaying", "Main:437: File"},
        {"table without voice",
         {nullptr, nullptr, "<all><serif><data>Hi</data></serif><song/><poem/></all>"},
         "all is missing element voice", "Main:194: setProperty : serif_0=Hi"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string root = brokenCopy(c.change);
        // Kept when nothing is thrown, so the find below fails and prints this text.
        std::string offered = "(nothing thrown)";
        try {
            startScene(500, 707, root);
        } catch (const Failure& f) {
            offered = f.text().str();
        }
        // Only a fragment is required, since the failure text may wrap the name in more words.
        EXPECT_NE(offered.find(c.failure), std::string::npos) << offered;
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), c.lastLine);
        // The title changed at the first step and stays; no timer, no layout after the failure.
        EXPECT_EQ(window().title(), "Tirna-dunemoka");
        ASSERT_TRUE(scene);
        // A null StageTimer and a myWidth still at 0 show that construction stopped before the
        // timer and the first layout.
        EXPECT_FALSE(scene->StageTimer);
        EXPECT_EQ(scene->myWidth, 0);
        // The loop runs inside one test, so the fixture is torn down and set up by hand to give
        // each case a fresh scene and log. gtest's own TearDown undoes the last SetUp.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace tirna::test
