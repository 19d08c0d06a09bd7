#include "platform/system/System.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/system/ErrorBoxRedirect.h"

namespace tirna {

namespace {

constexpr const char* kCaption = "Error";

// Appends "/" unless the path already ends in a separator ("/" as cwd must not become "//").
// An empty path stays empty, so that an unknown working directory leaves the result relative to
// wherever the process runs rather than pointing at the file system's root.
std::string withTrailingSeparator(const std::string& path) {
    if (path.empty() || path.ends_with('/') || path.ends_with('\\')) return path;
    return path + "/";
}

// The box's headless twin, for a process that no box can reach.
void writeToStandardError(const std::string& text) {
    const std::string line = std::string("Error: ") + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

Text System::workingDirectory() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::current_path(error);
    if (error) return Text();
    return Text(path.string());
}

void System::prepareConsole() {
    attachToConsole();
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
    if (showOsBox(kCaption, shown)) return;
    writeToStandardError(shown);
}

std::string System::rootPathFromExecutable(const std::string& exePath, const std::string& workingDirectory) {
    const std::size_t separator = exePath.find_last_of("/\\");
    // A bare file name: the executable lies in the working directory itself.
    if (separator == std::string::npos) return withTrailingSeparator(workingDirectory);
    // The file system's root: its directory is "/" itself, not the empty relative path.
    if (separator == 0) return "/";

    const std::string directory = exePath.substr(0, separator);
    const bool absolute =
        directory.starts_with('/') || directory.starts_with("\\\\") || (directory.size() >= 2 && directory[1] == ':');
    if (absolute) return directory + "/";
    return withTrailingSeparator(workingDirectory) + directory + "/";
}

}  // namespace tirna
