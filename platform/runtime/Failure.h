#pragma once
// A thrown failure value: an exception that carries any dynamic value.

#include <exception>
#include <string>

#include "platform/runtime/Value.h"

namespace tirna {

class Failure : public std::exception {
public:
    explicit Failure(Value value);
    const Value& value() const { return value_; }
    // The value's text form; the null text for a null value.
    Text text() const { return value_.toText(); }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    Value value_;
    std::string what_;
};

// Throws a failure whose value is the given text.
[[noreturn]] void fail(const std::string& text);

}  // namespace tirna
