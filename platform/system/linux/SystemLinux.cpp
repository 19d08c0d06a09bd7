// The OS services as Linux gives them.

#include <unistd.h>

#include <cstddef>
#include <string>
#include <utility>

#include "platform/system/System.h"

namespace tirna {

namespace {

// The process's, like the OS services: installed before anything, a context included, can fail.
System::WindowBox windowBox;

}  // namespace

Text System::executablePath() {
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
}

// A process started from a terminal writes to it already; one started otherwise has nowhere to
// attach to.
void System::attachToConsole() {}

void System::setWindowBox(WindowBox box) { windowBox = std::move(box); }

// Linux has no box of its own: only the window system can draw one.
bool System::showOsBox(const std::string& caption, const std::string& text) {
    return windowBox && windowBox(caption, text);
}

}  // namespace tirna
