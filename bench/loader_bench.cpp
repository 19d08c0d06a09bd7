// Library loading against file size: loading must stay linear up to the 16 MiB cap. Each
// benchmark writes its library file once into a scratch directory and loads it per iteration;
// bytes/s should hold steady as the files grow.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/JsonParser.h"
#include "platform/assets/LibraryLoader.h"
#include "platform/runtime/Failure.h"

namespace {

using namespace tirna;
namespace fs = std::filesystem;

// A library of `count` symbols, each written as `body` (a JSON object) under its own name.
std::string symbolsFile(std::size_t count, const std::string& body) {
    std::string text = R"({"version": 1, "symbols": {)";
    for (std::size_t i = 0; i < count; ++i) {
        if (i) text += ",";
        text += "\"S" + std::to_string(i) + "\":" + body;
    }
    return text + "}}";
}

// As many symbols as fit in just under 16 MiB.
std::string filledFile(const std::string& body) {
    const std::size_t each = body.size() + 12;
    return symbolsFile((LibraryLoader::kMaxFileBytes - 64) / each, body);
}

void runLoad(benchmark::State& state, const std::string& text, bool loads) {
    const fs::path dir = fs::temp_directory_path() / ("tirna-loader-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "lib.json";
    std::ofstream(file, std::ios::binary) << text;
    for (auto _ : state) {
        bool loaded = true;
        try {
            benchmark::DoNotOptimize(LibraryLoader::load("bench", file.string(), dir.string() + "/", {}));
        } catch (const Failure&) {
            loaded = false;
        }
        if (loaded != loads) state.SkipWithError(loads ? "the file did not load" : "the file loaded");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["file_bytes"] = static_cast<double>(text.size());
    fs::remove_all(dir);
}

const std::string kEmpty = "{}";

// A symbol of one shape whose path data is `bytes` long, made of short line-tos.
std::string longPathSymbol(std::size_t bytes) {
    std::string d = "M0 0";
    for (int i = 0; d.size() < bytes; i = (i + 1) % 1000) d += " L" + std::to_string(i) + " 1";
    return R"({"layers":[{"shape":[{"type":"path","d":")" + d + R"("}]}]})";
}

// Many symbols with nothing in them: the shape of the file that once loaded in quadratic time,
// up to the most a file may hold.
void BM_EmptySymbols(benchmark::State& state) {
    runLoad(state, symbolsFile(static_cast<std::size_t>(state.range(0)), kEmpty), true);
}
BENCHMARK(BM_EmptySymbols)->Arg(40000)->Arg(JsonParser::kMaxValues - 100)->Unit(benchmark::kMillisecond);

// 16 MiB that load: few values, long path data.
void BM_Full16MiB_LongPaths(benchmark::State& state) { runLoad(state, filledFile(longPathSymbol(1 << 18)), true); }
BENCHMARK(BM_Full16MiB_LongPaths)->Unit(benchmark::kMillisecond);

// 16 MiB that fail only at their last bytes: the whole tree is built first.
void BM_Full16MiB_FailingAtTheEnd(benchmark::State& state) {
    std::string text = filledFile(longPathSymbol(1 << 18));
    text.insert(text.size() - 1, R"(, "colour": 1)");
    runLoad(state, text, false);
}
BENCHMARK(BM_Full16MiB_FailingAtTheEnd)->Unit(benchmark::kMillisecond);

// 16 MiB of tiny values, refused once they pass the cap.
void BM_Full16MiB_EmptySymbols(benchmark::State& state) { runLoad(state, filledFile(kEmpty), false); }
BENCHMARK(BM_Full16MiB_EmptySymbols)->Unit(benchmark::kMillisecond);

void BM_Full16MiB_NumberArray(benchmark::State& state) {
    std::string text = R"({"version": 1, "extra": [0)";
    while (text.size() < LibraryLoader::kMaxFileBytes - 8) text += ",0";
    runLoad(state, text + "]}", false);
}
BENCHMARK(BM_Full16MiB_NumberArray)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
