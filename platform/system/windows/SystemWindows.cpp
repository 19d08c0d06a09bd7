// The OS services as Windows gives them.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/system/System.h"

namespace tirna {

namespace {

// A GUI process starts without usable standard streams unless its parent redirected them; -2 is
// what the C runtime reports for a stream that was never tied to an OS handle.
bool lacksHandle(FILE* stream) {
    const int fd = _fileno(stream);
    if (fd < 0) return true;
    const intptr_t handle = _get_osfhandle(fd);
    return handle == reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE) || handle == -2;
}

// GetProcAddress gives a generic pointer; going through void(*)() keeps the cast to the real
// signature free of function-type-cast warnings.
template <typename Function>
Function lookUp(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

Text System::executablePath() {
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return Text();
        if (length < buffer.size()) {
            buffer.resize(length);
            return Text(std::move(buffer));
        }
        // Truncated: the longest path Windows can report is 32767 characters.
        if (buffer.size() >= 32768) return Text();
        buffer.resize(buffer.size() * 2);
    }
}

void System::attachToConsole() {
    using AttachConsoleFunction = BOOL(WINAPI*)(DWORD);
    using GetConsoleWindowFunction = HWND(WINAPI*)();
    if (HMODULE kernel = LoadLibraryA("kernel32")) {
        const auto attachConsole = lookUp<AttachConsoleFunction>(kernel, "AttachConsole");
        const auto getConsoleWindow = lookUp<GetConsoleWindowFunction>(kernel, "GetConsoleWindow");
        if (attachConsole && getConsoleWindow) {
            // Fails when there is no parent console or one is attached already; either is fine.
            attachConsole(static_cast<DWORD>(-1));
            if (getConsoleWindow()) {
                // A stream the parent redirected to a file or pipe keeps its target.
                if (lacksHandle(stdout)) static_cast<void>(std::freopen("CONOUT$", "w", stdout));
                if (lacksHandle(stderr)) static_cast<void>(std::freopen("CONOUT$", "w", stderr));
                if (lacksHandle(stdin)) static_cast<void>(std::freopen("CONIN$", "r", stdin));
            }
        }
        FreeLibrary(kernel);
    }
}

// Windows draws its own box, with or without a window system's.
void System::setWindowBox(WindowBox) {}

bool System::showOsBox(const std::string& caption, const std::string& text) {
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK);
    return true;
}

}  // namespace tirna
