/*
 * Checks the scene log's line format and output. With a capture sink, sys writes one line after a
 * fixed prefix and sysTitle writes a three-line frame, keeping empty, null, line-feed, UTF-8 and
 * NUL content byte for byte. With no sink, each line reaches standard output in one write. A GLib
 * log writer, installed once per process, collects warnings so a test can show that an entry
 * holding a NUL byte is logged whole and drawn without warning, while invalid UTF-8 does produce
 * one.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/HeadlessBackend.h"
#include "platform/display/TextField.h"
#include "platform/runtime/KeyValueObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Value.h"
#include "scene/Main.h"
#include "scene/SceneLog.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/ScratchDir.h"

namespace tirna::test {
namespace {

// Keeps each line with its line feed, then removes the sink so later tests go back to standard
// output.
std::vector<std::string> capture(const std::function<void()>& write) {
    std::vector<std::string> lines;
    SceneLog::setSink([&](std::string_view line) { lines.emplace_back(line); });
    write();
    SceneLog::setSink(nullptr);
    return lines;
}

TEST(SceneLog, LinesCarryTheFixedLineNumberAndTheTextAsItIs) {
    using namespace std::string_literals;
    // An empty Main is enough here, because sys and sysTitle need no built scene.
    auto scene = Main::allocateEmpty();
    struct Case {
        const char* name;
        std::function<void()> write;
        std::vector<std::string> lines;
    };
    const std::string rule = "-----------------------";
    const Case cases[] = {
        {"empty", [&] { scene->sys(""); }, {"Main:437: \n"}},
        {"null", [&] { scene->sys(Text()); }, {"Main:437: null\n"}},
        {"line feeds stay inside the one line", [&] { scene->sys("a\nb"); }, {"Main:437: a\nb\n"}},
        {"UTF-8 bytes as they are", [&] { scene->sys("\u2026\u30FB"); }, {"Main:437: \u2026\u30FB\n"}},
        {"a NUL byte is written whole", [&] { scene->sys(Text("a\0b"s)); }, {"Main:437: a\0b\n"s}},
        {"numbers as the log writes them",
         [&] {
             // formatDouble prints up to 15 significant digits and uses exponent form at the
             // extremes: 2/3 gives 0.666666666666667, 0.00001 gives 1e-05 and 1e15 gives 1e+15.
             scene->sys(Text("par:" + formatDouble(1.0) + " " + formatDouble(2.0 / 3) + " " + formatDouble(0.00001) +
                             " " + formatDouble(1e15) + " " + std::to_string(-12)));
         },
         {"Main:437: par:1 0.666666666666667 1e-05 1e+15 -12\n"}},
        {"a framed title",
         [&] { scene->sysTitle("resize"); },
         {"Main:440: " + rule + "\n", "Main:441: |resize\n", "Main:442: " + rule + "\n"}},
        {"a framed empty and null title",
         [&] {
             // A null title prints as null, while an empty one leaves the bar alone on its line.
             scene->sysTitle("");
             scene->sysTitle(Text());
         },
         {"Main:440: " + rule + "\n", "Main:441: |\n", "Main:442: " + rule + "\n", "Main:440: " + rule + "\n",
          "Main:441: |null\n", "Main:442: " + rule + "\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(capture(c.write), c.lines);
    }
}

TEST(SceneLog, WithoutASinkEachLineIsOneWriteToStandardOutput) {
    // Standard output redirected to a pipe for the one line.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Flushing before and after the redirection keeps buffered stdio bytes from reaching the wrong
    // descriptor.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    // The length is given so the embedded NUL and what follows are written; the expected 21 bytes
    // are the 10-byte prefix, the 10-byte text and the line feed.
    SceneLog::write(SceneLog::kDialogueLine, Text(std::string("0///....\0!", 10)));
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(fds[1]);
    char buffer[64] = {};
    // The write end is already closed, so read cannot block, and one read returns the whole line
    // only because it came in one write.
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    close(fds[0]);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), std::string("Main:415: 0///....\0!\n", 21));
}

// The warnings GLib's libraries report (pango among them, for text it will not take) while a
// test looks; every other message goes on to GLib's own writer.
std::vector<std::string>& glibWarnings() {
    static std::vector<std::string> warnings;
    return warnings;
}

GLogWriterOutput collectWarnings(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
    // Messages below warning level go to GLib's default writer, so only errors, criticals and
    // warnings are kept.
    if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) == 0) {
        return g_log_writer_default(level, fields, count, nullptr);
    }
    std::string message = "(no message)";
    for (gsize i = 0; i < count; ++i) {
        // A negative length marks a NUL-terminated string value, the only form copied here;
        // otherwise the placeholder stays.
        if (std::string_view(fields[i].key) == "MESSAGE" && fields[i].length < 0) {
            message = static_cast<const char*>(fields[i].value);
        }
    }
    glibWarnings().push_back(message);
    return G_LOG_WRITER_HANDLED;
}

// GLib takes a writer once per process.
void collectGlibWarnings() {
    // The comma expression makes the install a static initializer, so it runs once however many
    // tests call this, while the clear runs on every call.
    static const bool installed = (g_log_set_writer_func(collectWarnings, nullptr, nullptr), true);
    (void)installed;
    glibWarnings().clear();
}

class NulEntryTest : public SceneTest {
protected:
    ScratchDir scratch{"nul-entry"};
};

TEST_F(NulEntryTest, AnEntryHoldingNulIsLoggedWholeAndDrawnWithoutComplaint) {
    using namespace std::string_literals;
    std::filesystem::copy(sceneFixtureRoot(), scratch.path(), std::filesystem::copy_options::recursive);
    scratch.write("manifest/mySaying.xml",
                  "<all><serif><data>s</data></serif><voice><data>a&#0;b</data></voice><song/><poem/></all>");
    collectGlibWarnings();
    startScene(500, 707, scratch.root());
    holdFireworkStill();
    const std::vector<std::string> loaded = takeLog();
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "Main:194: setProperty : voice_0=a\0b"s), loaded.end());
    EXPECT_EQ(scene->eveList.as<KeyValueObject>()->get("voice_0"), Value("a\0b"s));

    // The voice button opens the entry in the panel; the frame after the click draws it.
    const int frames = backend->renderCount();
    // Scripts the next random draw as 0, so the entry the click opens is fixed.
    Random::script({0});
    click(50, 30);
    // The panel shows the entry with the NUL kept inside and an ellipsis appended.
    EXPECT_EQ(scene->txtBox->text(), Text("a\0b\u2026"s));
    EXPECT_GT(backend->renderCount(), frames);
    EXPECT_EQ(glibWarnings(), std::vector<std::string>{});

    // The capture is live: text pango refuses is reported.
    scene->txtBox->setText(Text("\xFF"));
    backend->step();
    EXPECT_EQ(glibWarnings(), std::vector<std::string>{"Invalid UTF-8 string passed to pango_layout_set_text()"});
}

}  // namespace
}  // namespace tirna::test
