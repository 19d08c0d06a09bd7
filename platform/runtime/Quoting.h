#pragma once
// How a failure text shows what it found (a name, a number, a path read from a file): short and
// readable whatever the bytes were. A message box or a terminal shows the result as it is, so a
// 5 MB number or an escape sequence read from a file must not reach them whole.
//
// Decisions: text longer than the limit keeps its start and its end around "...", since the end
// of a path or of a number tells as much as its start. Control characters (C0, DEL, C1) and
// bytes that are not valid UTF-8 are written as \xNN (C1 controls as \u0080..\u009F); each
// counts as one character.

#include <cstddef>
#include <string>
#include <string_view>

namespace tirna {

inline constexpr std::size_t kShownCharacters = 64;

std::string shown(std::string_view found, std::size_t maxCharacters = kShownCharacters);
// shown() in double quotes.
std::string inQuotes(std::string_view found, std::size_t maxCharacters = kShownCharacters);
// The bytes of the character `s` begins with: a whole UTF-8 sequence, or one byte where the
// bytes are not valid UTF-8. Empty for empty `s`.
std::string_view firstCharacter(std::string_view s);

}  // namespace tirna
