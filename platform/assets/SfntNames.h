#pragma once
// Reads the family name out of the 'name' table of an sfnt font file (TrueType or OpenType
// outlines). Font files come from disk and may be truncated or not fonts at all: every offset
// is checked against the data, and anything that does not fit gives no name.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tirna {

class SfntNames {
public:
    // The family name (name id 1) in UTF-8. A Windows record (platform 3, UTF-16BE) is preferred,
    // US English first; a Macintosh record (platform 1, Mac Roman) is taken when no Windows one
    // gives a name. Nothing for data that is not a single sfnt font or has no such record.
    static std::optional<std::string> familyName(const std::vector<std::uint8_t>& data);

    // The text decoders, exposed for the tests of their edge cases.
    static std::string utf8FromUtf16be(const std::uint8_t* data, std::size_t length);
    static std::string utf8FromMacRoman(const std::uint8_t* data, std::size_t length);
};

}  // namespace tirna
