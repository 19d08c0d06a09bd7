#pragma once
// Sends the "Error" box somewhere else while it lives, so that tests of the start-up can read the
// caption and the text without a display. Redirects nest: the previous target comes back when the
// guard ends. Main thread only, like the box itself.

#include <functional>
#include <string>

namespace tirna {

class ErrorBoxRedirect {
public:
    // Receives what the box would show: the caption and the text (empty for a null text).
    using Handler = std::function<void(const std::string& caption, const std::string& text)>;

    explicit ErrorBoxRedirect(Handler handler);
    ~ErrorBoxRedirect();
    ErrorBoxRedirect(const ErrorBoxRedirect&) = delete;
    ErrorBoxRedirect& operator=(const ErrorBoxRedirect&) = delete;

    // The handler of the innermost live redirect, or null when the box goes to the OS.
    static const Handler* active();

private:
    Handler handler_;
    ErrorBoxRedirect* previous_;
};

}  // namespace tirna
