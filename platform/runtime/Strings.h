#pragma once
// String helpers with the exact rules the program relies on.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Text.h"

namespace tirna {

// Removes the codes 9 to 13 and 32, and only these, at both ends. Null stays null.
Text trim(const Text& text);
// Splits at every separator, keeping empty pieces: one piece more than separators.
// The null text gives one empty piece.
std::vector<std::string> split(const Text& text, char separator);
// A 32-bit integer in decimal (optional sign), or in hexadecimal after 0x/0X (up to 8 digits,
// taken as the bits of the integer). Anything else, the null text and out-of-range decimals
// give no integer.
std::optional<std::int32_t> parseInt(const Text& text);

}  // namespace tirna
