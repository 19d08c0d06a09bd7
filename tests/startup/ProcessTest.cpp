// Runs the built program in a scratch directory with SDL's dummy video driver and no display.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/startup/StartupTestSupport.h"
#include "tests/support/ChildProcess.h"

namespace tirna::test {
namespace {

// The program with its run-time data, copied into a scratch directory.
class ProcessTest : public ::testing::Test {
protected:
    ProgramCopy copy{"process"};
    const ScratchDir& dir = copy.dir;
    const std::string& program = copy.program;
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
    // Valid manifests and no font files: the program gets into its loop and stays there.
    Outcome o = run({program}, dir.path(), std::chrono::milliseconds(1500));
    EXPECT_TRUE(o.timedOut) << "exit code " << o.exitCode << "\n" << o.err;
    EXPECT_EQ(o.err.find("Error"), std::string::npos) << o.err;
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
