// Arbitrary bytes as a library file: loaded against the test fixtures' root (a text, a PNG), then
// one instance of its first symbol plays a few frames drawn into a small window. Loading may
// fail only with a Failure whose text names the file and is short, readable text.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/assets/LibraryLoader.h"
#include "platform/display/Stage.h"
#include "platform/render/PngDecoder.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Quoting.h"
#include "startup/EntryPoint.h"

namespace {

// The input lives in memory; the loader reads it by path, as it reads every library.
class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("library.json", 0)), path_("/proc/self/fd/" + std::to_string(fd_)) {}
    ~MemoryFile() { close(fd_); }
    bool hold(const std::uint8_t* data, std::size_t size) {
        if (ftruncate(fd_, 0) != 0) return false;
        return pwrite(fd_, data, size, 0) == static_cast<ssize_t>(size);
    }
    const std::string& path() const { return path_; }

private:
    int fd_;
    std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tirna::registerAllClasses();  // the font classes a manifest names
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    if (!file.hold(data, size)) std::abort();
    tirna::AssetLibraryPtr library;
    try {
        library = tirna::LibraryLoader::load("fuzz", file.path(), TIRNA_SOURCE_DIR "/tests/fixtures/assets/",
                                             &tirna::PngDecoder::decode);
    } catch (const tirna::Failure& f) {
        // The file, a place and a message with a few short quotes, all readable.
        const std::string text = f.text().str();
        if (text.find(file.path()) == std::string::npos || text.size() > 2000 ||
            tirna::shown(text, text.size()) != text) {
            std::abort();
        }
        return 0;
    }
    const auto names = library->symbolNames();
    if (names.empty()) return 0;
    auto stage = tirna::Stage::make(64, 48);
    stage->addChild(library->createMovieClip(names.front()));
    tirna::Renderer renderer(64, 48);
    for (int frame = 0; frame < 3; ++frame) {
        stage->advanceFrame();
        renderer.render(*stage);
    }
    return 0;
}
