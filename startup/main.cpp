// The process entry: the command line goes to the platform, the rest to the entry point.

#include <cstdint>

#include "platform/app/CommandLine.h"
#include "startup/EntryPoint.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef _WIN32
#include <windows.h>
#define TIRNA_EXPORT __declspec(dllexport)
#else
#define TIRNA_EXPORT __attribute__((visibility("default"), used))
#endif

// Ask hybrid-graphics drivers to run the program on the high-performance graphics processor. Only
// Windows drivers read these exported symbols; they stay in every build, as the program's request.
extern "C" {
TIRNA_EXPORT std::int32_t NvOptimusEnablement = 1;
TIRNA_EXPORT std::int32_t AmdPowerXpressRequestHighPerformance = 1;
}

#ifdef _WIN32
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    tirna::CommandLine::set(__argc, __argv);
    return tirna::entryPoint();
}
#else
int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Window-sized pixel buffers come and go with every resize. A fixed threshold keeps them in
    // their own mappings, given back when freed; glibc's moving threshold would otherwise put
    // them on the heap after the first large one, where a window grown once keeps its memory.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    tirna::CommandLine::set(argc, argv);
    return tirna::entryPoint();
}
#endif
