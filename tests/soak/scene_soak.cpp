// The shipped scene on the headless backend for a long stretch of scene time, as fast as it
// goes: a click at a random place every 0.5 s and a resize to a random size every 10 s. It ends
// with a failure when anything fails, and when resident memory at the end has grown by more
// than 10% over its level after the first minute.
//
// The sizes are drawn from sixteen random sizes picked at the start, each shown once before the
// run: cairo and pango keep the glyphs of every font scale they drew (up to their own bounds),
// and each window size draws the text at a scale of its own. Shown once, those are in the first
// minute's level; what grows after it is ours.
//
//   scene_soak <minutes of scene time> [seed]

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/runtime/Random.h"
#include "scene/SceneLog.h"
#include "startup/ApplicationMain.h"
#include "tests/support/SceneApplication.h"

#if defined(__SANITIZE_ADDRESS__)
#define TIRNA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIRNA_ASAN 1
#endif
#endif
#ifdef TIRNA_ASAN
// The sanitizer runtime's count of the heap in use (its header ships with clang only).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

#ifndef TIRNA_ASAN
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}
#endif

// What the program keeps, in KiB, measured at the window's start size: a window that happens to
// be large at that moment holds a frame buffer of its size, which says nothing about what the
// program keeps. Under AddressSanitizer resident memory is mostly the sanitizer's own (freed
// blocks held back to catch late uses, and shadow memory), so there it is the heap in use.
long keptKiB(tirna::HeadlessBackend& backend) {
    backend.resize(500, 707);
    backend.runFor(50);
#ifdef TIRNA_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return residentKiB();
#endif
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tirna;
    if (argc < 2) {
        std::fprintf(stderr, "usage: scene_soak <minutes of scene time> [seed]\n");
        return 2;
    }
    const double minutes = std::atof(argv[1]);
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    try {
        registerAllClasses();
        auto backend = HeadlessBackend::make();
        SceneLog::setSink([](std::string_view) {});
        Random::seed(seed);
        auto app = test::openSceneApplication(backend, 500, 707, std::string(TIRNA_SOURCE_DIR) + "/assets/");
        ApplicationMain::start(app->windows().at(0)->stage());

        std::mt19937 pick(seed);
        std::vector<std::pair<int, int>> sizes;
        for (int i = 0; i < 16; ++i) {
            sizes.emplace_back(std::uniform_int_distribution<int>(1, 2000)(pick),
                               std::uniform_int_distribution<int>(1, 1500)(pick));
            backend->resize(sizes.back().first, sizes.back().second);
            backend->runFor(50);
        }
        backend->resize(500, 707);
        const long steps = static_cast<long>(minutes * 120);  // one step is 0.5 s of scene time
        long afterFirstMinute = 0;
        int width = 500;
        int height = 707;
        for (long step = 1; step <= steps; ++step) {
            backend->runFor(500);
            backend->click(std::uniform_int_distribution<int>(0, width - 1)(pick),
                           std::uniform_int_distribution<int>(0, height - 1)(pick));
            if (step % 20 == 0) {
                const auto& size = sizes[std::uniform_int_distribution<std::size_t>(0, sizes.size() - 1)(pick)];
                width = size.first;
                height = size.second;
                backend->resize(width, height);
            }
            if (step == 120) afterFirstMinute = keptKiB(*backend);
        }
        const long atEnd = keptKiB(*backend);
#ifdef TIRNA_ASAN
        const char* what = "heap in use";
#else
        const char* what = "resident";
#endif
        std::printf("scene_soak: %.1f minutes of scene time, %s %ld KiB after the first minute, %ld KiB at the end\n",
                    minutes, what, afterFirstMinute, atEnd);
        if (afterFirstMinute > 0 && atEnd > afterFirstMinute + afterFirstMinute / 10) {
            std::printf("scene_soak: memory grew by more than 10%%\n");
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::printf("scene_soak: failure: %s\n", e.what());
        return 1;
    }
}
