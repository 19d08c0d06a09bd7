#pragma once
// Services of the operating system that the start-up needs: where the executable lies, the
// console for the log lines, and the modal "Error" box for a failure that ends the program.
//
// Decisions: what each OS does its own way lives in one file for that OS (linux/, windows/),
// and CMake compiles the one of the OS it builds for, as SDL does with its drivers. On Linux
// the box is the window system's, which SDL draws: SDL belongs to the backend, so this layer
// only asks the box the start-up installed (setWindowBox), and without one, or where it cannot be
// shown, its headless twin writes the text to standard error. Windows has a box of its own.

#include <functional>
#include <string>

#include "platform/runtime/Text.h"

namespace tirna {

class System {
public:
    System() = delete;

    // The window system's "Error" box: shows the text under the caption with one OK button and
    // returns once the user has closed it; false when it can show none here (no display).
    using WindowBox = std::function<bool(const std::string& caption, const std::string& text)>;

    // The executable's full path as the OS reports it; the null text when it cannot be found.
    static Text executablePath();
    // The process's current working directory; the null text when it cannot be read.
    static Text workingDirectory();

    // Makes the log lines visible: on Windows a GUI process attaches to the console of the
    // process that started it; everywhere standard output and error become unbuffered.
    // Call it first, before anything writes to the standard streams.
    static void prepareConsole();

    // The box that showErrorBox shows, unless redirected, where the OS has none of its own (all
    // but Windows); an empty one takes it away.
    static void setWindowBox(WindowBox box);

    // A modal box captioned "Error" with the text (a null text shows empty) and one OK button;
    // returns when the user closes it. Where no box can be shown, the text goes to standard
    // error as "Error: <text>" and a line feed. An ErrorBoxRedirect takes precedence over both.
    static void showErrorBox(const Text& text);

    // The executable's directory, made absolute, with "/" appended. Both "/" and "\" separate;
    // the OS's own separators stay. A directory starting with "/", with two backslashes or with a
    // drive ("X:") is absolute; any other is joined to workingDirectory. A bare file name lies in
    // the working directory, and a file in the root "/" gives "/".
    static std::string rootPathFromExecutable(const std::string& exePath, const std::string& workingDirectory);

private:
    // The two that the file of each OS defines.
    // Ties the standard streams to a console where the OS does not do it for the process.
    static void attachToConsole();
    // The OS's box or the installed window box; false when neither could show the text.
    static bool showOsBox(const std::string& caption, const std::string& text);
};

}  // namespace tirna
