// The process entry: the program's application context, the command line into it, and the rest
// to the entry point.

#include <cstdint>

#include "platform/app/CommandLine.h"
#include "platform/runtime/AppContext.h"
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
    tirna::AppContext context;
    tirna::AppContext::makeCurrent(&context);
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
    // The program's state. The process ends through std::exit while the application runs, which
    // leaves this frame, and so the context and the application in it, alone.
    tirna::AppContext context;
    tirna::AppContext::makeCurrent(&context);
    tirna::CommandLine::set(argc, argv);
    return tirna::entryPoint();
}
#endif
