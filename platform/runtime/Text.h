#pragma once
// A text that may be null. Null differs from empty: it is what a missing key reads as.

#include <optional>
#include <string>
#include <string_view>

namespace tirna {

class Text {
public:
    Text() = default;  // null
    Text(std::nullptr_t) {}
    Text(std::string s) : value_(std::move(s)) {}
    Text(const char* s) : value_(s ? std::optional<std::string>(s) : std::nullopt) {}
    Text(std::string_view s) : value_(std::string(s)) {}

    bool isNull() const { return !value_.has_value(); }
    // The characters; empty for the null text.
    const std::string& str() const;
    // The characters as they are written into a joined text: "null" for the null text.
    std::string written() const { return value_ ? *value_ : std::string("null"); }

    bool operator==(const Text& other) const = default;

private:
    std::optional<std::string> value_;
};

// Joining: a null text on either side is written "null".
Text operator+(const Text& a, const Text& b);

}  // namespace tirna
