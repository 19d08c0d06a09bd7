// The process entry: the command line goes to the platform, the rest to the entry point.

#include <cstdint>

#include "platform/app/CommandLine.h"
#include "startup/EntryPoint.h"

#ifdef _WIN32
#include <windows.h>
#define TIRNA_EXPORT __declspec(dllexport)
#else
#define TIRNA_EXPORT __attribute__((visibility("default"), used))
#endif

// Ask hybrid-graphics drivers to run the program on the high-performance graphics processor.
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
    tirna::CommandLine::set(argc, argv);
    return tirna::entryPoint();
}
#endif
