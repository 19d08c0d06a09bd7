// Feeds a fuzzer's entry point the inputs kept for it; the fuzzer's own checks abort on a fault.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Declared weak so that fuzzers without an initialiser still link; the symbol's address is then
// null and the call is skipped.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

TEST(Replay, KeptInputsPassTheFuzzersChecks) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(nullptr, nullptr);
    std::size_t replayed = 0;
    // Regressions are replayed before the general corpus; a missing directory is skipped, and only
    // the count checked at the end requires at least one input overall.
    for (const char* kept : {"/tests/fixtures/regressions/", "/fuzz/corpus/"}) {
        const std::filesystem::path dir = std::filesystem::path(TIRNA_SOURCE_DIR + std::string(kept)) / FUZZ_NAME;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            // The trace names the input file in any failure raised while it runs.
            SCOPED_TRACE(entry.path().string());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0u) << "no inputs kept for " FUZZ_NAME;
}

}  // namespace
