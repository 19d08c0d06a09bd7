// Runs the built program in a scratch directory with SDL's dummy video driver and no display.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/xml/XmlDocument.h"
#include "tests/startup/StartupTestSupport.h"
#include "tests/support/ChildProcess.h"

#include <nlohmann/json.hpp>

namespace tirna::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// The program with its run-time data, copied into a scratch directory.
class ProcessTest : public ::testing::Test {
protected:
    // Declared before dir and program, which are references into it; members are built in
    // declaration order, so the references bind to an already built copy.
    ProgramCopy copy{"process"};
    const ScratchDir& dir = copy.dir;
    const std::string& program = copy.program;
};

TEST_F(ProcessTest, InvalidCommandLineValueEndsWithTheErrorAndExitCode255) {
    // The argument has the form name=value, and a width that is not a number must end the program
    // with the exit code 255.
    Outcome o = run({program, "width=abc"}, dir.path());
    ASSERT_FALSE(o.timedOut);
    EXPECT_EQ(o.exitCode, 255);
    EXPECT_NE(o.err.find("Error: Invalid value for width: abc\n"), std::string::npos) << o.err;
}

TEST_F(ProcessTest, BrokenManifestUnderTheExecutablesDirectoryEndsWithTheError) {
    // A lone opening brace is enough to make the library manifest unparsable.
    std::ofstream(dir.path() / "lib" / "tirna.json", std::ios::trunc) << "{";
    // Started from elsewhere: the manifests are still looked up beside the executable.
    ScratchDir elsewhere("process-cwd");

    // Run with another working directory: the error must still name the manifest in the program's
    // own directory.
    Outcome o = run({program}, elsewhere.path());

    ASSERT_FALSE(o.timedOut);
    EXPECT_EQ(o.exitCode, 255);
    const std::string manifest = (dir.path() / "lib" / "tirna.json").string();
    EXPECT_EQ(o.err.rfind("Error: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(manifest), std::string::npos) << o.err;
}

std::vector<std::string> logLines(const std::string& out) {
    // A log line starts with "Main:"; a text with line feeds continues on the lines after it.
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // A first line without the "Main:" prefix still opens an entry, so back() is never called
        // on an empty list and text before any log line is kept.
        if (line.rfind("Main:", 0) == 0 || lines.empty()) {
            lines.push_back(line);
        } else {
            lines.back() += "\n" + line;
        }
    }
    return lines;
}

// The three lines logged around a named step: a rule, the step name after "|", and a rule. The
// numbers after "Main:" are part of the expected text.
std::vector<std::string> framed(const std::string& text) {
    return {"Main:440: -----------------------", "Main:441: |" + text, "Main:442: -----------------------"};
}

// What the scene logs while it is built from the shipped library and table and laid out twice,
// the table's lines made from the table file itself.
std::vector<std::string> expectedStartLog(const fs::path& root) {
    // Reads the shipped library so the expected frame count follows the file. A SerifClip without
    // "frames" counts as 1.
    const json library = json::parse(std::ifstream(root / "lib" / "tirna.json"));
    std::vector<std::string> out = {"Main:437: MBack",       "Main:437: myStage_Size", "Main:437: Stage",
                                    "Main:437: Chara",       "Main:437: Text : font",  "Main:437: Text : Serif font",
                                    "Main:437: Text : Serif"};
    out.push_back("Main:437: SerifBox.totalframes = " +
                  std::to_string(library["symbols"]["SerifClip"].value("frames", 1)));
    out.insert(out.end(), {"Main:437: Fire", "Main:437: add FireSet", "Main:437: File"});
    const std::string xml = readWholeFile(root / "manifest" / "mySaying.xml");
    const XmlDocument table = XmlDocument::parse(xml);
    // The table's root holds the element all, which holds one element per category; each data
    // child of a category gives one setProperty line.
    const XmlNode all = *table.root().firstElement("all");
    for (const char* category : {"serif", "voice", "song", "poem"}) {
        int index = 0;
        for (const XmlNode& data : all.firstElement(category)->elements("data")) {
            std::string text;
            for (const XmlNode& node : data.children()) {
                // The last CDATA child of a data element wins. Without one, the text of the first
                // child is used, so <data>hi</data> as the first serif entry logs serif_0=hi.
                if (node.kind() == XmlNodeKind::CData) text = node.text();
            }
            if (text.empty()) text = data.children().at(0).text();
            // The index restarts at 0 for each category.
            out.push_back("Main:194: setProperty : " + std::string(category) + "_" + std::to_string(index++) + "=" +
                          text);
        }
    }
    out.push_back("Main:437: Button Add");
    // The buttons stand 10 apart, each as high as its up state.
    Assets::reset();
    Assets::setDefaultRootPath(Text(root.string() + "/"));
    Assets::libraryPaths()["tirna"] = root.string() + "/lib/tirna.json";
    Assets::loadLibrary("tirna");
    // The first button stands at 10, and each later one adds the previous button's height plus 10.
    // Heights of 30, for example, give voice 10, song 50 and poem 90.
    double offset = 10;
    for (const char* category : {"voice", "song", "poem"}) {
        const std::string base = std::string("tirna:button_") + category;
        out.push_back("Main:437: " + base + "_hit");
        out.push_back("Main:437: button : " + base + "(" + formatDouble(offset) + ")");
        offset += Assets::getMovieClip(base)->height() + 10;
    }
    Assets::reset();
    const std::vector<std::string> layout = {"Main:437: Size", "Main:437: par:1", "Main:437: posting"};
    // Two resizes around a clearText. Each resize adds its frame, an updateBackground frame and
    // the three layout lines, so 9 + 3 + 9 gives 21 lines.
    for (const char* step : {"resize", "clearText", "resize"}) {
        for (const std::string& l : framed(step)) out.push_back(l);
        if (std::string(step) == "resize") {
            for (const std::string& l : framed("updateBackground")) out.push_back(l);
            out.insert(out.end(), layout.begin(), layout.end());
        }
    }
    return out;
}

// Whether a run's output holds at least `count` log lines: the scene's start is logged.
std::function<bool(const std::string&)> startLogged(std::size_t count) {
    // True once at least count log lines have been seen, whatever follows them.
    return [count](const std::string& out) { return logLines(out).size() >= count; };
}

TEST_F(ProcessTest, OrdinaryRunLogsTheScenesConstructionAndKeepsRunning) {
    // Done before expectedStartLog, which loads the shipped library inside this test process.
    registerAllClasses();
    const std::vector<std::string> expected = expectedStartLog(dir.path());
    // Valid manifests and no font files: the program gets into its loop and stays there, a
    // second after its construction is logged whole, however long that took.
    Outcome o = run({program}, dir.path(), std::chrono::seconds(120), 0, headlessEnvironment(),
                    Until{startLogged(expected.size()), std::chrono::seconds(1)});
    // The run must end through the Until condition, not through the program's own exit or the
    // deadline.
    EXPECT_TRUE(o.stopped) << "exit code " << o.exitCode << (o.timedOut ? " (timed out)" : "") << "\n" << o.err;
    EXPECT_EQ(o.err.find("Error"), std::string::npos) << o.err;

    std::vector<std::string> lines = logLines(o.out);
    ASSERT_GE(lines.size(), expected.size()) << o.out;
    // Only the first lines are compared exactly; the ones after them come from the running scene.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);
    // Then the firework and the bubble go on speaking.
    for (std::size_t i = expected.size(); i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("Main:", 0), 0u) << lines[i];
}

TEST_F(ProcessTest, ADriverWithoutAScreenChosenOnPurposeKeepsRunning) {
    registerAllClasses();
    // The start log is expected with the "offscreen" driver too, followed by half a second of
    // further running.
    Outcome o = run({program}, dir.path(), std::chrono::seconds(120), 0, headlessEnvironment("offscreen"),
                    Until{startLogged(expectedStartLog(dir.path()).size()), std::chrono::milliseconds(500)});
    EXPECT_TRUE(o.stopped) << "exit code " << o.exitCode << (o.timedOut ? " (timed out)" : "") << "\n" << o.err;
    EXPECT_EQ(o.err.find("Error"), std::string::npos) << o.err;
}

TEST_F(ProcessTest, NoReachableDisplayEndsWithTheErrorNamingIt) {
    struct Case {
        std::vector<std::string> env;
        const char* text;
    };
    // First no DISPLAY at all, then DISPLAY set to :4711. Each must end with its own text after
    // the common prefix.
    for (const Case& c : {Case{{}, "there is no display (DISPLAY and WAYLAND_DISPLAY are not set)"},
                          Case{{"DISPLAY=:4711"}, "cannot reach the display :4711"}}) {
        // A shorter deadline, since these runs are expected to end on their own.
        Outcome o = run({program}, dir.path(), std::chrono::seconds(20), 0, headlessEnvironment(nullptr, c.env));
        ASSERT_FALSE(o.timedOut) << c.text;
        EXPECT_EQ(o.exitCode, 255) << c.text;
        EXPECT_NE(o.err.find(std::string("Error: Could not open the window: ") + c.text + "\n"), std::string::npos)
            << o.err;
    }
}

TEST_F(ProcessTest, ABrokenSceneEndsWithTheErrorAndTheLogShowsHowFarItGot) {
    struct Case {
        const char* name;
        std::function<void(json& library, json& manifest, std::string& table)> change;
        std::string error;
        std::string lastLine;
    };
    // Each change breaks one thing in the shipped files, and lastLine is the prefix of the final
    // log line, showing how far construction got. Removing TextIcon, for example, stops right
    // after "Text : font" is logged.
    const Case cases[] = {
        {"a symbol missing", [](json& l, json&, std::string&) { l["symbols"].erase("TextIcon"); }, "tirna:TextIcon",
         "Main:437: Text : font"},
        {"a button's over clip missing", [](json& l, json&, std::string&) { l["symbols"].erase("button_song_over"); },
         "tirna:button_song_over", "Main:437: button : tirna:button_song("},
        {"SerifM of the wrong kind",
         [](json& l, json&, std::string&) {
             for (json& layer : l["symbols"]["SerifClip"]["layers"]) {
                 if (layer.value("name", "") == "SerifM") {
                     layer.erase("symbol");
                     layer["shape"] = json::parse(R"([{"type": "rect", "width": 1, "height": 1}])");
                 }
             }
         },
         "Invalid Cast", "Main:437: Text : Serif"},
        {"a font asset missing",
         [](json&, json& m, std::string&) { m["fonts"].erase("font/irohakakuC-ExtraLight.ttf"); },
         "font/irohakakuC-ExtraLight.ttf", "Main:437: Text : font"},
        {"the text asset missing", [](json&, json& m, std::string&) { m.erase("texts"); }, "mySaying",
         "Main:437: File"},
        {"the table not XML", [](json&, json&, std::string& t) { t = "<all><serif>"; }, "Unexpected end at line 1",
         "Main:437: File"},
        {"the table without all", [](json&, json&, std::string& t) { t = "<table/>"; },
         "Document is missing element all", "Main:437: File"},
        {"a category missing", [](json&, json&, std::string& t) { t = "<all><serif/><voice/><poem/></all>"; },
         "all is missing element song", "Main:437: File"},
        {"data without data", [](json&, json&, std::string& t) { t = "<all><serif><data/></serif></all>"; },
         "data does not have data", "Main:437: File"},
        {"data with more than data",
         [](json&, json&, std::string& t) { t = "<all><serif><data>a</data><data>b<i/></data></serif></all>"; },
         "data does not only have data", "Main:194: setProperty : serif_0=a"},
    };
    const fs::path lib = dir.path() / "lib" / "tirna.json";
    const fs::path manifest = dir.path() / "manifest" / "default.json";
    const fs::path tableFile = dir.path() / "manifest" / "mySaying.xml";
    // The shipped texts are read once and every case starts again from them, so changes never pile
    // up between cases.
    const std::string shipped[] = {readWholeFile(lib), readWholeFile(manifest), readWholeFile(tableFile)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json library = json::parse(shipped[0]);
        json man = json::parse(shipped[1]);
        std::string table = shipped[2];
        c.change(library, man, table);
        // ordered_json keeps the original key order when dumped.
        std::ofstream(lib, std::ios::trunc) << library.dump();
        std::ofstream(manifest, std::ios::trunc) << man.dump();
        std::ofstream(tableFile, std::ios::trunc) << table;

        Outcome o = run({program}, dir.path());

        ASSERT_FALSE(o.timedOut);
        EXPECT_EQ(o.exitCode, 255);
        EXPECT_EQ(o.err.rfind("Error: ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(c.error), std::string::npos) << o.err;
        const std::vector<std::string> lines = logLines(o.out);
        ASSERT_FALSE(lines.empty());
        // Compared as a prefix, because a line such as the button one goes on past the expected
        // text with its offset.
        EXPECT_EQ(lines.back().rfind(c.lastLine, 0), 0u) << lines.back();
    }
}

TEST_F(ProcessTest, HybridGraphicsHintsAreExported) {
    // Lists the program's defined dynamic symbols, and each hint must appear among them.
    Outcome o = run({"nm", "-D", "--defined-only", program}, dir.path());
    ASSERT_EQ(o.exitCode, 0) << o.err;
    for (const char* symbol : {"NvOptimusEnablement", "AmdPowerXpressRequestHighPerformance"}) {
        // The leading space and the trailing newline make the search match only the whole symbol
        // name.
        EXPECT_NE(o.out.find(std::string(" ") + symbol + "\n"), std::string::npos) << symbol << "\n" << o.out;
    }
}

}  // namespace
}  // namespace tirna::test
