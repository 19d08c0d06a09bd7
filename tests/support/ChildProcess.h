#pragma once
// Runs a program as a child process for the process tests: in a given directory, without a
// display (SDL's dummy drivers), with its output captured and a deadline after which it is
// killed, and optionally with its address space capped.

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
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ScratchDir.h"

extern char** environ;

namespace tirna::test {

// Under AddressSanitizer a process reserves terabytes of address space for its shadow memory,
// so a cap on it would stop the child before it starts.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCanCapAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kCanCapAddressSpace = false;
#else
inline constexpr bool kCanCapAddressSpace = true;
#endif
#else
inline constexpr bool kCanCapAddressSpace = true;
#endif

struct Outcome {
    bool timedOut = false;
    bool stopped = false;  // still running when its output showed what the caller waited for
    int exitCode = -1;     // -1 when the process did not exit normally
    std::string out;
    std::string err;
};

inline std::string readWholeFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The test's environment without a display, SDL's video driver as given (null: SDL chooses),
// SDL's dummy audio driver, and `extra` entries.
inline std::vector<std::string> headlessEnvironment(const char* videoDriver = "dummy",
                                                    const std::vector<std::string>& extra = {}) {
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

// What a run waits for in a program that keeps running: its standard output so far holds enough.
// Once it does, the child runs `grace` longer and is then stopped (killed).
struct Until {
    std::function<bool(const std::string& out)> outputShows;
    std::chrono::milliseconds grace{0};
};

// Runs `argv` in `cwd` with stdout and stderr going to files there; a child still running after
// `timeout` is killed. A non-zero `addressSpaceMiB` caps the child's address space (through the
// shell's ulimit, which applies it before the program starts) where kCanCapAddressSpace.
// With `until`, a child that gets that far is stopped rather than waited for: a test of a program
// that keeps running waits for what it checks, not for a time a busy machine may not keep.
inline Outcome run(std::vector<std::string> argv, const std::filesystem::path& cwd,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20), std::size_t addressSpaceMiB = 0,
                   std::vector<std::string> envStrings = headlessEnvironment(), const Until& until = {}) {
    if (addressSpaceMiB && kCanCapAddressSpace) {
        argv.insert(argv.begin(), {"/bin/sh", "-c",
                                   "ulimit -v " + std::to_string(addressSpaceMiB * 1024) + " && exec \"$0\" \"$@\""});
    }
    const std::filesystem::path outFile = cwd / ".stdout";
    const std::filesystem::path errFile = cwd / ".stderr";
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
    auto deadline = std::chrono::steady_clock::now() + timeout;
    bool waitingForOutput = static_cast<bool>(until.outputShows);
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        const auto now = std::chrono::steady_clock::now();
        if (waitingForOutput && until.outputShows(readWholeFile(outFile))) {
            waitingForOutput = false;
            deadline = now + until.grace;
            outcome.stopped = true;
        }
        if (now >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            outcome.timedOut = !outcome.stopped;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (outcome.stopped && WIFEXITED(status)) outcome.stopped = false;  // it ended in its grace time
    if (!outcome.timedOut && WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    outcome.out = readWholeFile(outFile);
    outcome.err = readWholeFile(errFile);
    return outcome;
}

// The built program with its run-time data (lib/, manifest/) copied into a scratch directory,
// where a test may alter them.
class ProgramCopy {
public:
    explicit ProgramCopy(const std::string& tag) : dir(tag) {
        namespace fs = std::filesystem;
        const fs::path binary = TIRNA_BINARY_DIR "/bin/Tirna";
        if (!fs::exists(binary)) {
            ADD_FAILURE() << binary << " is not built";
            return;
        }
        fs::copy_file(binary, dir.path() / "Tirna");
        for (const char* data : {"lib", "manifest"}) {
            fs::copy(binary.parent_path() / data, dir.path() / data, fs::copy_options::recursive);
        }
        program = (dir.path() / "Tirna").string();
    }

    ScratchDir dir;
    std::string program;
};

}  // namespace tirna::test
