/*
 * Renders found text for failure messages: shown first counts characters with decodeAt, then
 * copies each one through appendShown, which escapes controls and invalid bytes, and drops the
 * middle when the count passes the limit. Counting and copying step by the same decodeAt lengths,
 * so both passes agree on the characters and one invalid byte advances by one.
 */
#include "platform/runtime/Quoting.h"

#include <cstdint>

namespace tirna {

namespace {

struct Character {
    std::size_t length = 1;  // in bytes
    bool valid = false;
    std::uint32_t code = 0;
};

// Decodes the character at `at` (strict UTF-8: no overlong forms, no surrogates, nothing above
// U+10FFFF); an invalid sequence yields its first byte alone.
Character decodeAt(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) return {1, true, lead};
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, minimum = 0x10000;
    } else {
        // Continuation bytes and the lead bytes 0xC0, 0xC1 and 0xF5 to 0xFF cannot start a
        // sequence; the default Character is one invalid byte.
        return {};
    }
    // A sequence cut off by the end of the text is invalid, so only its lead byte is consumed.
    if (s.size() - at < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + i);
        if ((next & 0xC0) != 0x80) return {};
        code = code << 6 | (next & 0x3Fu);
    }
    // Checked after assembling: E0 80 80 assembles to 0, below the 0x800 minimum, so that overlong
    // form is refused.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {length, true, code};
}

void appendHex(std::string& out, const char* prefix, std::uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    out += prefix;
    // Only the low two hex digits are written; every caller passes a value below 0x100.
    out += digits[(value >> 4) & 0xF];
    out += digits[value & 0xF];
}

void appendShown(std::string& out, std::string_view s, std::size_t at, const Character& c) {
    if (!c.valid) {
        appendHex(out, "\\x", static_cast<std::uint8_t>(s[at]));
    } else if (c.code < 0x20 || c.code == 0x7F) {
        appendHex(out, "\\x", c.code);
    } else if (c.code >= 0x80 && c.code <= 0x9F) {
        appendHex(out, "\\u00", c.code);
    } else {
        out.append(s.substr(at, c.length));
    }
}

}  // namespace

std::string shown(std::string_view found, std::size_t maxCharacters) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < found.size(); at += decodeAt(found, at).length) ++count;
    // Without clipping every character is shown; otherwise the first `head` and the last `tail`.
    const bool clipped = count > maxCharacters;
    // With a limit of 64 and 100 characters, tail and head are both 32, so indexes 0 to 31 and 68
    // to 99 are kept, with the ellipsis after index 31.
    const std::size_t tail = clipped ? maxCharacters / 2 : 0;
    const std::size_t head = clipped ? maxCharacters - tail : count;
    std::string out;
    std::size_t index = 0;
    for (std::size_t at = 0; at < found.size(); ++index) {
        const Character c = decodeAt(found, at);
        if (index < head || index >= count - tail) appendShown(out, found, at, c);
        if (clipped && index + 1 == head) out += "...";
        at += c.length;
    }
    return out;
}

std::string inQuotes(std::string_view found, std::size_t maxCharacters) {
    return "\"" + shown(found, maxCharacters) + "\"";
}

std::string_view firstCharacter(std::string_view s) { return s.empty() ? s : s.substr(0, decodeAt(s, 0).length); }

}  // namespace tirna
