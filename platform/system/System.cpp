#include "platform/system/System.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/system/ErrorBoxRedirect.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tirna {

namespace {

constexpr const char* kCaption = "Error";

// Set by the start-up: SDL's box, which this layer cannot reach itself. Windows does not ask it.
System::WindowBox windowBox;

// Appends "/" unless the path already ends in a separator ("/" as cwd must not become "//").
// An empty path stays empty, so that an unknown working directory leaves the result relative to
// wherever the process runs rather than pointing at the file system's root.
std::string withTrailingSeparator(const std::string& path) {
    if (path.empty() || path.ends_with('/') || path.ends_with('\\')) return path;
    return path + "/";
}

#ifdef _WIN32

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

#else

void writeToStandardError(const std::string& text) {
    const std::string line = std::string("Error: ") + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

#endif

}  // namespace

Text System::executablePath() {
#if defined(_WIN32)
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
#elif defined(__linux__)
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return Text();
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return Text(std::move(buffer));
        }
        // readlink truncates silently; a result that fills the buffer may be cut short.
        if (buffer.size() >= 65536) return Text();
        buffer.resize(buffer.size() * 2);
    }
#else
    return Text();
#endif
}

Text System::workingDirectory() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::current_path(error);
    if (error) return Text();
    return Text(path.string());
}

void System::prepareConsole() {
#ifdef _WIN32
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
#endif
    // Log lines must show at once, also when the program ends through a failure or is killed.
    // Flushed first: a caller that wrote already must not lose what sits in the old buffer.
    std::fflush(stdout);
    std::fflush(stderr);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
}

void System::showErrorBox(const Text& text) {
    const std::string& shown = text.str();  // empty for the null text
    if (const ErrorBoxRedirect::Handler* handler = ErrorBoxRedirect::active()) {
        (*handler)(kCaption, shown);
        return;
    }
#ifdef _WIN32
    MessageBoxA(nullptr, shown.c_str(), kCaption, MB_OK);
#else
    if (windowBox && windowBox(kCaption, shown)) return;
    writeToStandardError(shown);
#endif
}

void System::setWindowBox(WindowBox box) { windowBox = std::move(box); }

std::string System::rootPathFromExecutable(const std::string& exePath,
                                           const std::string& workingDirectory) {
    const std::size_t separator = exePath.find_last_of("/\\");
    // A bare file name: the executable lies in the working directory itself.
    if (separator == std::string::npos) return withTrailingSeparator(workingDirectory);
    // The file system's root: its directory is "/" itself, not the empty relative path.
    if (separator == 0) return "/";

    const std::string directory = exePath.substr(0, separator);
    const bool absolute = directory.starts_with('/') || directory.starts_with("\\\\") ||
                          (directory.size() >= 2 && directory[1] == ':');
    if (absolute) return directory + "/";
    return withTrailingSeparator(workingDirectory) + directory + "/";
}

}  // namespace tirna
