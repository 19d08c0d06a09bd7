/*
 * Implements trimming, splitting and integer parsing on Text; each reads characters through str,
 * so the null text behaves as empty except where checked first.
 */
#include "platform/runtime/Strings.h"

#include <limits>

namespace tirna {

namespace {

// Only ASCII tab through carriage return and space count; other bytes, including non-ASCII spaces,
// stay.
bool isTrimmed(char c) { return c == ' ' || (c >= 9 && c <= 13); }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Text trim(const Text& text) {
    if (text.isNull()) return text;
    const std::string& s = text.str();
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && isTrimmed(s[begin])) ++begin;
    while (end > begin && isTrimmed(s[end - 1])) --end;
    return Text(s.substr(begin, end - begin));
}

std::vector<std::string> split(const Text& text, char separator) {
    std::vector<std::string> pieces;
    const std::string& s = text.str();
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == separator) {
            pieces.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last piece is always pushed, so "a,,b" gives a, empty, b, and an empty text gives one
    // empty piece.
    pieces.push_back(s.substr(start));
    return pieces;
}

std::optional<std::int32_t> parseInt(const Text& text) {
    if (text.isNull()) return std::nullopt;
    const std::string& s = text.str();
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        // The digits fill an unsigned 32-bit value, so 0xFFFFFFFF becomes -1 once reinterpreted.
        if (s.size() - 2 > 8) return std::nullopt;
        std::uint32_t v = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            int d = hexDigit(s[i]);
            if (d < 0) return std::nullopt;
            v = (v << 4) | static_cast<std::uint32_t>(d);
        }
        return static_cast<std::int32_t>(v);
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    // A lone sign, or an empty text, has no digits.
    if (i == s.size()) return std::nullopt;
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
        // The bound admits 2147483648 so that "-2147483648" can be negated into range; an unsigned
        // or plus-signed 2147483648 is rejected after the sign is applied.
        if (v > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

}  // namespace tirna
