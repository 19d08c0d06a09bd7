#pragma once
// The text of what a call throws, so that a table of cases can hold the expected failure text
// beside the call.

#include <exception>
#include <functional>
#include <string>

#include "platform/runtime/Failure.h"

namespace tirna::test {

// The failure value's text form ("null" for a null value, so that it differs from an empty
// text), or what() of any other standard exception; "(no failure)" when fn returns.
inline std::string failureText(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const Failure& f) {
        return f.text().written();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no failure)";
}

}  // namespace tirna::test
