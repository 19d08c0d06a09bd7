/*
 * Checks System helpers: working out the root path from the executable's path and the working
 * directory, naming the running executable, preparing the console, and routing error boxes. An
 * error box is tried first through the innermost ErrorBoxRedirect, then through an installed
 * window box, and last through standard error. ScopedEnv sets or clears an environment variable
 * for the rest of its scope, which lets the display checks be driven case by case.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/ErrorBoxRedirect.h"
#include "platform/system/System.h"
#include "tests/support/ScopedEnv.h"

namespace tirna {
namespace {

using test::ScopedEnv;

// The directory ends at whichever of '/' or '\' comes last, and a '/' is appended. Drive and UNC
// paths count as absolute. A relative path is joined to the working directory with a '/' unless
// that directory already ends in one, so "bin/Tirna" in "/" gives "/bin/".
TEST(SystemRootPath, DirectoryOfTheExecutableMadeAbsolute) {
    struct Case {
        const char* exe;
        const char* cwd;
        const char* root;
    };
    const std::vector<Case> cases = {
        {R"(D:\Apps\Demo\program.exe)", "/home/u", R"(D:\Apps\Demo/)"},
        {R"(E:\program.exe)", "/home/u", "E:/"},
        {R"(\\server\share\Tirna.exe)", "/home/u", R"(\\server\share/)"},
        {"/opt/tirna/bin/Tirna", "/home/u", "/opt/tirna/bin/"},
        {"bin/Tirna", "/home/u", "/home/u/bin/"},
        {R"(bin\Tirna.exe)", R"(C:\Work)", R"(C:\Work/bin/)"},
        // Whichever separator comes last ends the directory.
        {R"(/opt/a\b/Tirna)", "/home/u", R"(/opt/a\b/)"},
        {R"(C:/Apps\Demo\program.exe)", "/home/u", R"(C:/Apps\Demo/)"},
        // A bare name lies in the working directory; no doubled "/" after a root directory.
        {"Tirna", "/home/u", "/home/u/"},
        {"Tirna", "/", "/"},
        {"bin/Tirna", "/", "/bin/"},
        // An executable in the file system's root.
        {"/Tirna", "/home/u", "/"},
        // An unknown working directory leaves the path relative rather than rooting it at "/".
        {"bin/Tirna", "", "bin/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(System::rootPathFromExecutable(c.exe, c.cwd), c.root) << c.exe << " in " << c.cwd;
    }
}

TEST(SystemPaths, ExecutablePathNamesThisTestBinary) {
    const Text exe = System::executablePath();
    ASSERT_FALSE(exe.isNull());
    const std::filesystem::path path(exe.str());
    EXPECT_TRUE(path.is_absolute()) << exe.str();
    EXPECT_EQ(path.filename(), "test_system");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));

    // The whole chain as start-up uses it lands in the folder that holds this binary.
    const Text cwd = System::workingDirectory();
    ASSERT_FALSE(cwd.isNull());
    // canonical resolves links in the build directory so that it compares equal to the path the
    // executable reports. The test binary is expected to be named test_system and to sit in that
    // folder.
    const std::filesystem::path testDir = std::filesystem::canonical(TIRNA_BINARY_DIR "/tests");
    EXPECT_EQ(System::rootPathFromExecutable(exe.str(), cwd.str()), testDir.string() + "/");
}

TEST(SystemConsole, StandardOutputIsUnbufferedAfterPreparation) {
    int fds[2];
    // stdout is pointed at a pipe and set to full buffering, so the text can reach the pipe before
    // the fflush only if prepareConsole has made the stream unbuffered.
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(fds[1], STDOUT_FILENO);
    // A pipe makes stdout fully buffered by default, so only an unbuffered stream delivers at once.
    std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);

    System::prepareConsole();
    std::fputs("log line", stdout);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    char buffer[32] = {};
    // The read end is non-blocking, so text still held in a buffer makes read return at once with
    // nothing instead of hanging.
    const ssize_t got = ::read(fds[0], buffer, sizeof buffer - 1);

    // The real stdout is restored before the expectation so that gtest's own output is not lost in
    // the pipe.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), "log line");
}

TEST(SystemErrorBox, RedirectReceivesCaptionAndTextAndNests) {
    std::vector<std::string> seen;
    {
        ErrorBoxRedirect outer([&](const std::string& caption, const std::string& text) {
            seen.push_back("outer " + caption + ":" + text);
        });
        {
            ErrorBoxRedirect inner([&](const std::string& caption, const std::string& text) {
                seen.push_back("inner " + caption + ":" + text);
            });
            // Only the innermost redirect receives the box. Once it is destroyed the outer one
            // receives the next box, and the caption is always "Error".
            System::showErrorBox(Text("x"));
        }
        System::showErrorBox(Text());  // a null text shows empty
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"inner Error:x", "outer Error:"}));
    // When both redirects have left scope, none is active.
    EXPECT_EQ(ErrorBoxRedirect::active(), nullptr);
}

TEST(SystemErrorBox, WithoutADisplayTheTextGoesToStandardError) {
    struct Case {
        const char* why;
        std::optional<std::string> driver, display, wayland;
        Text text;
        const char* written;
    };
    const std::vector<Case> cases = {
        {"dummy driver", "dummy", ":0", std::nullopt, Text("x"), "Error: x\n"},
        {"offscreen driver", "offscreen", ":0", "wayland-0", Text("x"), "Error: x\n"},
        {"no display at all", std::nullopt, std::nullopt, std::nullopt, Text("boom"), "Error: boom\n"},
        {"empty display names", std::nullopt, "", "", Text("x"), "Error: x\n"},
        {"null text", "dummy", std::nullopt, std::nullopt, Text(), "Error: \n"},
    };
    // Without a usable display the text goes to standard error as "Error: " plus the text and a
    // newline. That holds when SDL_VIDEODRIVER is dummy or offscreen, or when DISPLAY and
    // WAYLAND_DISPLAY are unset or empty. A null text leaves only the prefix.
    for (const Case& c : cases) {
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        testing::internal::CaptureStderr();
        System::showErrorBox(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written) << c.why;
    }
}

// The window box the start-up installs: asked after a redirect and before standard error, which
// gets the text only when the box could not show it.
TEST(SystemErrorBox, TheWindowBoxComesBetweenARedirectAndStandardError) {
    struct Case {
        const char* why;
        bool boxShows;
        bool redirected;
        Text text;
        std::vector<std::string> boxes;
        const char* written;
    };
    const std::vector<Case> cases = {
        {"the box shows", true, false, Text("x"), {"Error:x"}, ""},
        {"the box cannot show", false, false, Text("x"), {"Error:x"}, "Error: x\n"},
        {"null text", true, false, Text(), {"Error:"}, ""},
        {"a redirect", true, true, Text("x"), {}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> boxes;
        // The window box returns whether it could show the text. Standard error gets the text only
        // when the box returns false. When a redirect is active the box is not asked at all.
        System::setWindowBox([&](const std::string& caption, const std::string& text) {
            boxes.push_back(caption + ":" + text);
            return c.boxShows;
        });
        std::optional<ErrorBoxRedirect> redirect;
        if (c.redirected) redirect.emplace([](const std::string&, const std::string&) {});
        testing::internal::CaptureStderr();
        System::showErrorBox(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written) << c.why;
        EXPECT_EQ(boxes, c.boxes) << c.why;
    }
    // Clearing the window box keeps the last case's callback, which refers to locals that no
    // longer exist, from being asked by later tests.
    System::setWindowBox({});
}

}  // namespace
}  // namespace tirna
