// Runs the built program in a scratch directory without a display, mostly on SDL's dummy video
// driver.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/startup/StartupTestSupport.h"

extern char** environ;

namespace tirna::test {
namespace {

namespace fs = std::filesystem;

const char* const kBinary = TIRNA_BINARY_DIR "/bin/Tirna";

struct Outcome {
    bool timedOut = false;
    int exitCode = -1;  // -1 when the process did not exit normally
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The test's environment without a display, SDL's video driver as given (null: SDL chooses),
// SDL's dummy audio driver, and `extra` entries.
std::vector<std::string> environment(const char* videoDriver = "dummy", const std::vector<std::string>& extra = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "SDL_VIDEODRIVER" || name == "SDL_AUDIODRIVER") {
            continue;
        }
        env.push_back(entry);
    }
    if (videoDriver) env.push_back(std::string("SDL_VIDEODRIVER=") + videoDriver);
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Runs `argv` in `cwd` with stdout and stderr going to files there; a child still running after
// `timeout` is killed.
Outcome run(const std::vector<std::string>& argv, const fs::path& cwd,
            std::chrono::milliseconds timeout = std::chrono::seconds(20),
            std::vector<std::string> envStrings = environment()) {
    const fs::path outFile = cwd / ".stdout";
    const fs::path errFile = cwd / ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (std::string& e : envStrings) env.push_back(e.data());
    env.push_back(nullptr);

    Outcome outcome;
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
        return outcome;
    }

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            outcome.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!outcome.timedOut && WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    outcome.out = readFile(outFile);
    outcome.err = readFile(errFile);
    return outcome;
}

// The program with its run-time data, copied into a scratch directory.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path built = fs::path(kBinary).parent_path();
        ASSERT_TRUE(fs::exists(kBinary)) << kBinary;
        fs::copy_file(kBinary, dir.path() / "Tirna");
        for (const char* data : {"lib", "manifest"}) {
            fs::copy(built / data, dir.path() / data, fs::copy_options::recursive);
        }
        program = (dir.path() / "Tirna").string();
    }

    ScratchDir dir{"process"};
    std::string program;
};

TEST_F(ProcessTest, InvalidCommandLineValueEndsWithTheErrorAndExitCode255) {
    Outcome o = run({program, "width=abc"}, dir.path());
    ASSERT_FALSE(o.timedOut);
    EXPECT_EQ(o.exitCode, 255);
    EXPECT_NE(o.err.find("Error: Invalid value for width: abc\n"), std::string::npos) << o.err;
}

TEST_F(ProcessTest, BrokenManifestUnderTheExecutablesDirectoryEndsWithTheError) {
    std::ofstream(dir.path() / "lib" / "tirna.json", std::ios::trunc) << "{";
    // Started from elsewhere: the manifests are still looked up beside the executable.
    ScratchDir elsewhere("process-cwd");

    Outcome o = run({program}, elsewhere.path());

    ASSERT_FALSE(o.timedOut);
    EXPECT_EQ(o.exitCode, 255);
    const std::string manifest = (dir.path() / "lib" / "tirna.json").string();
    EXPECT_EQ(o.err.rfind("Error: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(manifest), std::string::npos) << o.err;
}

TEST_F(ProcessTest, OrdinaryRunKeepsRunningWithoutAnError) {
    // Valid manifests and no font files: the program gets into its loop and stays there, also on
    // a driver without a screen, as long as it was chosen on purpose.
    for (const char* driver : {"dummy", "offscreen"}) {
        Outcome o = run({program}, dir.path(), std::chrono::milliseconds(1500), environment(driver));
        EXPECT_TRUE(o.timedOut) << driver << ": exit code " << o.exitCode << "\n" << o.err;
        EXPECT_EQ(o.err.find("Error"), std::string::npos) << driver << ": " << o.err;
    }
}

TEST_F(ProcessTest, NoReachableDisplayEndsWithTheErrorNamingIt) {
    struct Case {
        std::vector<std::string> env;
        const char* text;
    };
    for (const Case& c : {Case{{}, "there is no display (DISPLAY and WAYLAND_DISPLAY are not set)"},
                          Case{{"DISPLAY=:4711"}, "cannot reach the display :4711"}}) {
        Outcome o = run({program}, dir.path(), std::chrono::seconds(20), environment(nullptr, c.env));
        ASSERT_FALSE(o.timedOut) << c.text;
        EXPECT_EQ(o.exitCode, 255) << c.text;
        EXPECT_NE(o.err.find(std::string("Error: Could not open the window: ") + c.text + "\n"), std::string::npos)
            << o.err;
    }
}

TEST_F(ProcessTest, HybridGraphicsHintsAreExported) {
    Outcome o = run({"nm", "-D", "--defined-only", program}, dir.path());
    ASSERT_EQ(o.exitCode, 0) << o.err;
    for (const char* symbol : {"NvOptimusEnablement", "AmdPowerXpressRequestHighPerformance"}) {
        EXPECT_NE(o.out.find(std::string(" ") + symbol + "\n"), std::string::npos) << symbol << "\n" << o.out;
    }
}

}  // namespace
}  // namespace tirna::test
