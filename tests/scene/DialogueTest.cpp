#include <gtest/gtest.h>

#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/display/TextField.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/runtime/Callable.h"
#include "platform/runtime/Failure.h"
#include "platform/timer/Timer.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/ScratchDir.h"

namespace tirna::test {
namespace {

// Window points of the fixture scene at 500 x 707 (scale 1).
constexpr double kButtonX = 50;
// 50 apart like the buttons' y of 10, 60 and 110, each 20 lower in the window.
constexpr double kVoiceY = 30;
constexpr double kSongY = 80;
constexpr double kPoemY = 130;
constexpr double kSceneX = 250;
constexpr double kSceneY = 400;

void append(std::vector<std::string>& out, const std::vector<std::string>& more) {
    out.insert(out.end(), more.begin(), more.end());
}

class DialogueTest : public IdleSceneTest {
protected:
    // toText of buttonBox's first child. The onClickButton title in openingLog uses it whichever
    // button is clicked.
    std::string buttonText() { return scene->buttonBox->getChildAt(0)->toText().str(); }

    // The log of the click on a category button that draws entry `index` of `count`.
    std::vector<std::string> openingLog(const std::string& category, int count, int index, const std::string& entry,
                                        const std::string& entryLine = "") {
        std::vector<std::string> out = titleLines("onClickButton:" + buttonText());
        append(out, {"Main:437: button_" + category, "Main:437: eve:" + category});
        append(out, titleLines("getText : " + category));
        append(out, {"Main:437: c:" + std::to_string(count), "Main:437: MaxIndex:" + std::to_string(count),
                     "Main:437: GetIndex:" + std::to_string(index),
                     "Main:437: ///" + (entryLine.empty() ? entry : entryLine)});
        append(out, titleLines("setText : " + (entryLine.empty() ? entry : entryLine)));
        append(out, {"Main:437: text add [object TextField]", "Main:437: add ok"});
        append(out, sceneClickLog());
        out.push_back("Main:415: 0///....");
        return out;
    }
    std::vector<std::string> sceneClickLog() {
        std::vector<std::string> out = titleLines("onStageClick : [object DocumentClass]");
        append(out, titleLines("onclick:[object DocumentClass]"));
        return out;
    }
    // Open means the panel and icon are shown and the buttons hidden, all three at once.
    bool open() const { return scene->txtIcon->visible() && scene->myText->visible() && !scene->buttonBox->visible(); }
};

TEST_F(DialogueTest, AnEntryIsShownOneLinePerClickThenTheNextClickCloses) {
    struct Case {
        const char* name;
        double buttonY;
        const char* category;
        int count;
        int index;
        std::string entry;
        std::vector<std::string> shown;  // what the panel shows after each click, the button's first
    };
    // Every shown line ends in this ellipsis, including an empty one.
    const std::string e = "\u2026";
    // clang-format off
    const Case cases[] = {
        {"one line", kVoiceY, "voice", 2, 0, "One line only.", {"One line only." + e}},
        {"three lines, trimmed around, inner indentation kept", kVoiceY, "voice", 2, 1,
         "\n      First line.\n      Second line.\n      Third line.\n    ",
         {"First line." + e, "      Second line." + e, "      Third line." + e}},
        {"CDATA", kSongY, "song", 4, 0, "La la <la>", {"La la <la>" + e}},
        {"CR LF line ends keep the CR", kSongY, "song", 4, 1, "Line A\r\nLine B\r\nLine C",
         {"Line A\r" + e, "Line B\r" + e, "Line C" + e}},
        {"white space only: one empty line", kSongY, "song", 4, 2, " \t ", {e}},
        {"two line feeds: an empty line", kSongY, "song", 4, 3, "Before\n\nAfter", {"Before" + e, e, "After" + e}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Random::script({c.index});
        click(kButtonX, c.buttonY);
        EXPECT_EQ(takeLog(), openingLog(c.category, c.count, c.index, c.entry));
        EXPECT_TRUE(open());
        EXPECT_FALSE(scene->StageTimer->running());
        EXPECT_FALSE(scene->SerifBox->visible());
        // all_count is 1 after the opening click and grows by one per scene click; closing sets it
        // back to 1.
        EXPECT_EQ(scene->all_count, 1);
        EXPECT_EQ(scene->txtBox->text(), Text(c.shown[0]));
        for (std::size_t line = 1; line < c.shown.size(); ++line) {
            click(kSceneX, kSceneY);
            std::vector<std::string> expected = sceneClickLog();
            expected.push_back("Main:415: " + std::to_string(line) + "///....");
            EXPECT_EQ(takeLog(), expected);
            EXPECT_EQ(scene->txtBox->text(), Text(c.shown[line]));
            EXPECT_EQ(scene->all_count, static_cast<int>(line) + 1);
        }
        click(kSceneX, kSceneY);
        std::vector<std::string> expected = sceneClickLog();
        append(expected, titleLines("clearText"));
        EXPECT_EQ(takeLog(), expected);
        EXPECT_FALSE(open());
        EXPECT_TRUE(scene->buttonBox->visible());
        EXPECT_EQ(scene->all_count, 1);
        EXPECT_TRUE(scene->all_line->items.empty());
        EXPECT_EQ(scene->txtBox->text(), Text("test"));
        EXPECT_TRUE(scene->StageTimer->running());
    }
}

// For the empty poem category the log shows count 0, index 0 and the entry as null, and the panel
// shows the ellipsis alone. An unknown key returns an empty Text and logs c:null with MaxIndex 0.
TEST_F(DialogueTest, ACategoryWithoutEntriesOrAMissingKeyOpensOneEmptyLine) {
    Random::script({});
    click(kButtonX, kPoemY);
    EXPECT_EQ(takeLog(), openingLog("poem", 0, 0, "", "null"));
    EXPECT_EQ(scene->txtBox->text(), Text("\u2026"));

    takeLog();
    EXPECT_EQ(scene->getText("nothing"), Text());
    std::vector<std::string> expected = titleLines("getText : nothing");
    append(expected, {"Main:437: c:null", "Main:437: MaxIndex:0", "Main:437: GetIndex:0", "Main:437: ///null"});
    EXPECT_EQ(takeLog(), expected);
}

TEST_F(DialogueTest, AClickBesideTheButtonsWhileClosedOnlyLogsTheTwoTitles) {
    // With all_count 1 and the panel closed, the click logs both handlers' titles and changes
    // nothing else.
    scene->all_count = 1;
    click(kSceneX, kSceneY);
    EXPECT_EQ(takeLog(), sceneClickLog());
    EXPECT_EQ(scene->all_count, 1);
    EXPECT_FALSE(open());
}

TEST_F(DialogueTest, SetTextAloneShowsLineZeroPlainAndTheNextClickShowsItWithTheEllipsis) {
    scene->setText("  alpha\nbeta  ");
    EXPECT_EQ(scene->txtBox->text(), Text("alpha"));
    EXPECT_EQ(scene->all_count, 0);
    click(kSceneX, kSceneY);
    EXPECT_EQ(scene->txtBox->text(), Text("alpha\u2026"));
    EXPECT_EQ(scene->all_count, 1);
}

TEST_F(DialogueTest, ADialogueOpenedWhileTheBubbleIsHeldRewindsAndHidesIt) {
    scene->SerifBox->setVisible(true);
    // Frame 61 is index 60, where the rising bubble holds.
    scene->SerifBox->gotoAndStop(61);
    Random::script({0});
    click(kButtonX, kVoiceY);
    EXPECT_FALSE(scene->SerifBox->visible());
    EXPECT_EQ(scene->SerifBox->currentFrame(), 1);
    EXPECT_FALSE(scene->SerifBox->isPlaying());
    EXPECT_FALSE(scene->StageTimer->running());
}

TEST_F(DialogueTest, AClickOnSomethingThatIsNotAButtonFailsTheCastAndChangesNothing) {
    std::vector<Value> offered;
    stage()->uncaughtErrorEvents()->addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                     Callable::of("keep", [&](const Value& v) {
                                                         auto event = v.as<UncaughtErrorEvent>();
                                                         offered.push_back(event->error());
                                                         event->preventDefault();
                                                     }));
    // The panel listens like a button would; a click on the scene reaches it as current target.
    auto onClickButton = scene->getMember("onClickButton").as<Callable>();
    ASSERT_TRUE(onClickButton);
    scene->myText->setVisible(true);
    scene->myText->addEventListener("click", onClickButton);
    // onClickButton casts its current target to a button, which fails for the panel's MovieClip.
    // The error reaches the uncaught-error listener, and the buttons and all_count stay as they
    // were.
    click(kSceneX, 60);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], Value("Invalid Cast"));
    const auto rest = takeLog();
    ASSERT_EQ(rest.size(), 3u);  // the title of onClickButton, then nothing: the click's delivery ends
    EXPECT_EQ(rest[1], "Main:441: |onClickButton:[object MovieClip]");
    EXPECT_TRUE(scene->buttonBox->visible());
    EXPECT_EQ(scene->all_count, 0);
}

TEST_F(DialogueTest, AnAllCountWrittenOutsideTheLinesReadsAsNoLineAndNeverOverflows) {
    scene->setText("one\ntwo");
    // -3 matches no line, so the line reads as null, gains the ellipsis, and the count steps to
    // -2.
    scene->all_count = -3;
    click(kSceneX, kSceneY);
    EXPECT_EQ(scene->txtBox->text(), Text("null\u2026"));
    EXPECT_EQ(scene->all_count, -2);
    // At 2147483647, the largest 32-bit int, the click closes the dialogue and resets the count to
    // 1 instead of adding one.
    scene->all_count = 2147483647;
    click(kSceneX, kSceneY);
    EXPECT_FALSE(open());
    EXPECT_EQ(scene->all_count, 1);
}

// A text table whose one "voice" entry is a single line of 10 MB, within the loaders' limits.
class LongEntryTest : public SceneTest {
protected:
    // Copies the fixture root to a scratch directory and writes a table whose one voice entry is a
    // repeated sentence of at least 10 << 20 = 10,485,760 bytes. It then starts the scene from
    // that root and clears the construction log.
    void SetUp() override {
        SceneTest::SetUp();
        namespace fs = std::filesystem;
        fs::copy(sceneFixtureRoot(), root.path(), fs::copy_options::recursive);
        while (entry.size() < (std::size_t{10} << 20)) entry += "Tirna sings of the stars over the sleeping town. ";
        root.write("manifest/mySaying.xml",
                   "<all><serif/><voice><data>" + entry + "</data></voice><song/><poem/></all>");
        startScene(500, 707, root.root());
        holdFireworkStill();
        takeLog();
    }

    ScratchDir root{"long-entry"};
    std::string entry;
};

// Reads one "Vm..." figure of /proc/self/status, in kB (0 where there is none).
long statusKb(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // rfind at 0 tests for the prefix; stol skips the spaces after the colon and stops at the
        // kB unit.
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    }
    return 0;
}

// The bytes malloc has handed out and not had back.
std::size_t heapInUse() {
    // glibc's mallinfo2: uordblks counts bytes in use from the arena and hblkhd bytes in mmap'd
    // blocks, so their sum is what malloc has live.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST_F(LongEntryTest, IsShownFromItsStartAndLoggedWhole) {
    // VmRSS, and VmHWM (peak resident) just after the click, are sampled for the figures printed
    // at the end.
    const long rssBefore = statusKb("VmRSS");
    const std::size_t heapBefore = heapInUse();
    const auto start = std::chrono::steady_clock::now();
    Random::script({0});
    click(kButtonX, kVoiceY);
    const auto shown = std::chrono::steady_clock::now();
    const long peak = statusKb("VmHWM");
    // The entry ends in a space, so trimming drops one byte, and the single line then gains the
    // ellipsis: entry.size() − 1 plus the ellipsis's byte length.
    EXPECT_EQ(scene->txtBox->text().str().size(), entry.size() - 1 + std::string("\u2026").size());
    EXPECT_GT(backend->renderCount(), 0);
    {
        // The log's texts are the system's own: the entry is written whole.
        const std::vector<std::string> opened = takeLog();
        EXPECT_NE(std::find(opened.begin(), opened.end(), "Main:437: ///" + entry), opened.end());
    }

    // This click closes the dialogue. Afterwards the heap may be at most 4 << 20 bytes above its
    // level before the opening click, less than the 10 MiB entry, so a live copy of the entry
    // would break the bound.
    click(kSceneX, kSceneY);
    takeLog();
    EXPECT_EQ(scene->txtBox->text(), Text("test"));
    EXPECT_TRUE(scene->all_line->items.empty());
    // What the click took is given back once the dialogue closes: a few pages of glyphs and
    // rasters stay, no copy of the entry (10 MB) does.
    EXPECT_LT(heapInUse(), heapBefore + (std::size_t{4} << 20));
    // Figures for the reader, not a bound: this machine's speed is not the test's business.
    std::cout << "[ figures  ] click to frame " << std::chrono::duration<double, std::milli>(shown - start).count()
              << " ms; resident " << rssBefore / 1024 << " MB before, peak " << peak / 1024 << " MB, "
              << statusKb("VmRSS") / 1024 << " MB after the dialogue closed\n";
}

}  // namespace
}  // namespace tirna::test
