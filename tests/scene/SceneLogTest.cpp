#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Value.h"
#include "scene/Main.h"
#include "scene/SceneLog.h"

namespace tirna::test {
namespace {

std::vector<std::string> capture(const std::function<void()>& write) {
    std::vector<std::string> lines;
    SceneLog::setSink([&](std::string_view line) { lines.emplace_back(line); });
    write();
    SceneLog::setSink(nullptr);
    return lines;
}

TEST(SceneLog, LinesCarryTheFixedLineNumberAndTheTextAsItIs) {
    using namespace std::string_literals;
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
             scene->sys(Text("par:" + formatDouble(1.0) + " " + formatDouble(2.0 / 3) + " " + formatDouble(0.00001) +
                             " " + formatDouble(1e15) + " " + std::to_string(-12)));
         },
         {"Main:437: par:1 0.666666666666667 1e-05 1e+15 -12\n"}},
        {"a framed title",
         [&] { scene->sysTitle("resize"); },
         {"Main:440: " + rule + "\n", "Main:441: |resize\n", "Main:442: " + rule + "\n"}},
        {"a framed empty and null title",
         [&] {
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
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    SceneLog::write(SceneLog::kDialogueLine, Text(std::string("0///....\0!", 10)));
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(fds[1]);
    char buffer[64] = {};
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    close(fds[0]);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), std::string("Main:415: 0///....\0!\n", 21));
}

}  // namespace
}  // namespace tirna::test
