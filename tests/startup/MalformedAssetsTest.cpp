// The built program against broken and hostile asset files: every case ends with the "Error"
// text and exit code 255, never a crash, a hang or a balloon. The child runs with its address
// space capped at 200 MB and is killed after a generous deadline; neither is a timing claim.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/runtime/Quoting.h"
#include "tests/support/ChildProcess.h"

namespace tirna::test {
namespace {

namespace fs = std::filesystem;

// The limit on the child's address space, in MiB, passed to run. A case that tries to allocate
// what a file claims, such as the PNG chunk below, has to fail with the error inside this limit
// rather than grow.
constexpr std::size_t kAddressSpaceMiB = 200;

// One broken input. alter rewrites files in the program's scratch copy before the run, and
// expected must appear somewhere in the child's standard error once {dir} is replaced.
struct Case {
    const char* name;
    std::function<void(const ScratchDir&)> alter;
    std::string expected;  // a part of the failure text; {dir} stands for the scratch directory
};

// Gives an alteration that overwrites the copy's lib/tirna.json with the text. The text is
// captured by value, so the lambda outlives the argument; manifest below does the same for
// manifest/default.json.
auto library(const std::string& text) {
    return [text](const ScratchDir& d) { d.write("lib/tirna.json", text); };
}
auto manifest(const std::string& text) {
    return [text](const ScratchDir& d) { d.write("manifest/default.json", text); };
}
// Wraps raw path data in a library with one symbol "A" whose single layer holds one path shape, so
// the path parser receives d exactly as given.
std::string withPath(const std::string& d) {
    return R"({"version": 1, "symbols": {"A": {"layers": [{"shape": [{"type": "path", "d": ")" + d + R"("}]}]}}})";
}
// 40,000 small symbols (500 KB) and a fault after the last: once 12 s of quadratic parsing.
std::string manySymbols() {
    // Keys S0 through S39999 each map to an empty object, and then a second "symbols" key follows.
    // The only fault therefore comes after the whole large object has been read, and the expected
    // text is the duplicate-field message.
    std::string text = R"({"version": 1, "symbols": {)";
    // The first entry gets no comma: i == 0 appends "S0", and every later i appends a comma first,
    // as in ,"S1".
    for (int i = 0; i < 40000; ++i) text += (i ? ",\"S" : "\"S") + std::to_string(i) + "\":{}";
    return text + R"(}, "symbols": {}})";
}
// Just under 16 MiB of zeros in one array.
std::string tinyValues() {
    // One array starts with a single 0, and ",0" is appended until the text is within 8 bytes of
    // 16 MiB. After "]}" the text stays under the 16 MiB size limit that the oversized case hits,
    // so the failure must come from the count of values, several million here.
    std::string text = R"({"version": 1, "x": [0)";
    while (text.size() < (std::size_t{16} << 20) - 8) text += ",0";
    return text + "]}";
}

// Each entry becomes one test instance. The expected texts are substrings, so the "Error: " prefix
// checked later is not part of them.
const Case kCases[] = {
    {"truncated", library(R"({"version": 1, "symbols": {"A": {"fra)"),
     "{dir}/lib/tirna.json: parse error at line 1, column 38: syntax error while parsing object key - invalid string: "
     "missing closing quote; last read: '\"fra'; expected string literal"},
    {"empty", library(""), "{dir}/lib/tirna.json: parse error at line 1, column 1: syntax error while parsing value"},
    {"not JSON", library(std::string("GIF89a\x01\x00\x01\x00\x80\xff\x00", 13)),
     "{dir}/lib/tirna.json: parse error at line 1, column 1: syntax error while parsing value - invalid literal; "
     "last read: 'G'"},
    {"deep nesting", library(R"({"version": 1, "x": )" + std::string(1'000'000, '[')),
     "{dir}/lib/tirna.json: line 1, column 84: objects and arrays nest deeper than 64 levels"},
    {"a number too large for a double", library(R"({"version": 1, "symbols": {"A": {"frames": 1e400}}})"),
     "{dir}/lib/tirna.json: parse error at line 1, column 48: number overflow parsing '1e400'"},
    {"a number out of range", library(R"({"version": 1, "symbols": {"A": {"frames": 99999999999}}})"),
     "{dir}/lib/tirna.json: symbol \"A\": field \"frames\" is out of range"},
    {"a wrong type", library(R"({"version": 1, "symbols": []})"),
     "{dir}/lib/tirna.json: field \"symbols\" must be an object"},
    {"a wrong type in the manifest", manifest(R"({"version": 1, "fonts": {"f": {"path": 7}}})"),
     "{dir}/manifest/default.json: font \"f\": field \"path\" must be a text"},
    {"a duplicate key", library(R"({"version": 1, "symbols": {"A": {"frames": 2, "frames": 3}}})"),
     "{dir}/lib/tirna.json: line 1, column 54: duplicate field \"frames\""},
    {"a missing file", [](const ScratchDir& d) { fs::remove(d.path() / "lib" / "tirna.json"); },
     "Cannot read library \"tirna\" from \"{dir}/lib/tirna.json\": no such file"},
    {"a missing text asset", library(R"({"version": 1, "texts": {"t": {"path": "lib/none.xml"}}})"),
     "{dir}/lib/tirna.json: text \"t\": cannot read \"{dir}/lib/none.xml\": no such file"},
    {"a directory in place of a file",
     [](const ScratchDir& d) {
         // The regular file is removed first so the path is free for the directory.
         fs::remove(d.path() / "lib" / "tirna.json");
         fs::create_directory(d.path() / "lib" / "tirna.json");
     },
     "Cannot read library \"tirna\" from \"{dir}/lib/tirna.json\": not a regular file"},
    {"a symbolic-link loop",
     [](const ScratchDir& d) {
         fs::remove(d.path() / "lib" / "tirna.json");
         // The link's target is its own name relative to lib/, so resolving it leads back to
         // itself without end.
         fs::create_symlink("tirna.json", d.path() / "lib" / "tirna.json");
     },
     "Cannot read library \"tirna\" from \"{dir}/lib/tirna.json\": a loop of symbolic links"},
    {"an oversized file", library(std::string((std::size_t{16} << 20) + 1, ' ')),
     "Cannot read library \"tirna\" from \"{dir}/lib/tirna.json\": larger than 16 MiB"},
    {"many small symbols", library(manySymbols()), "duplicate field \"symbols\""},
    {"16 MiB of tiny values", library(tinyValues()), "more than 250000 values in one file"},
    {"a PNG chunk that claims 2 GiB",
     [](const ScratchDir& d) {
         // TIRNA_FIXTURES is joined to the fixture path as adjacent string literals.
         fs::copy_file(TIRNA_FIXTURES "/regressions/png/splt-claims-2gib.png", d.path() / "lib" / "splt.png");
         d.write("lib/tirna.json", R"({"version": 1, "bitmaps": {"b": {"path": "lib/splt.png"}}})");
     },
     "{dir}/lib/tirna.json: bitmap \"b\": cannot decode \"{dir}/lib/splt.png\": the file ends early, in chunk sPLT"},
    {"an arc with radii out of range", library(withPath("M0 0 A1e100 1e100 0 0 0 1 0")),
     "shape part 1: bad path data: Invalid path data at position 6: number 1e100 for 'A' lies outside "
     "-1000000..1000000"},
    {"an arc whose arithmetic overflows", library(withPath("M0 0 A1e-320 1e-320 0 0 0 1 0")),
     "shape part 1: bad path data: Invalid path data at position 6: the arc 'A' with radii 1e-320 and 1e-320 has no "
     "finite curve"},
    {"a 5 MB number", library(R"({"version": 1, "symbols": {"A": {"frames": 1)" + std::string(5'000'000, '0') + "}}}"),
     "number overflow parsing '1" + std::string(31, '0') + "..." + std::string(32, '0') + "'"},
    {"control bytes and invalid UTF-8 in a name",
     library("{\"version\": 1, \"symbols\": {\"\\u001b]0;x\\u0007\\u009b\": 1}}"),
     "symbol \"\\x1B]0;x\\x07\\u009B\": must be an object"},
};

// gtest uses PrintTo to show a parameter, so a failing instance is labelled by its case name
// instead of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class MalformedAssets : public ::testing::TestWithParam<Case> {};

TEST_P(MalformedAssets, EndWithTheErrorAndExitCode255) {
    const Case& c = GetParam();
    // A fresh copy of the program and its data for each instance, so one case's alteration never
    // reaches another.
    ProgramCopy copy("malformed");
    ASSERT_FALSE(copy.program.empty());
    c.alter(copy.dir);

    // A hang detector: the slowest case takes under 3 s under the sanitizers on a machine that
    // also builds the project at full parallelism.
    const Outcome o = run({copy.program}, copy.dir.path(), std::chrono::seconds(30), kAddressSpaceMiB);

    // A timeout means the child hung, and the checks below would then read a killed process's
    // output.
    ASSERT_FALSE(o.timedOut) << c.name;
    EXPECT_EQ(o.exitCode, 255) << c.name << "\n" << o.err;
    std::string expected = c.expected;
    // Replaces each five-character {dir} with the copy's path, searching again from the start
    // after each replacement.
    for (std::size_t at = expected.find("{dir}"); at != std::string::npos; at = expected.find("{dir}")) {
        expected.replace(at, 5, copy.dir.path().string());
    }
    // rfind at position 0 tests only for a prefix: the output must begin with "Error: ".
    EXPECT_EQ(o.err.rfind("Error: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(expected), std::string::npos) << c.name << "\n" << o.err;
    // One short line of readable text: nothing a terminal would act on, nothing quoted whole.
    ASSERT_FALSE(o.err.empty());
    // Drops the last character, which the next check requires to be the newline, so line is the
    // message alone.
    const std::string line = o.err.substr(0, o.err.size() - 1);
    EXPECT_EQ(o.err.back(), '\n');
    // Equal only if quoting the line at its full length leaves it as it was.
    EXPECT_EQ(shown(line, line.size()), line);
    EXPECT_LT(line.size(), 600u) << line;
}

// One test instance per entry of kCases.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedAssets, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace tirna::test
