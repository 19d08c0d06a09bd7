#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/Quoting.h"

namespace tirna {
namespace {

TEST(Quoting, EscapesWhatATerminalWouldActOnAndKeepsValidText) {
    struct Case {
        std::string found;
        std::string shown;
    };
    const Case cases[] = {
        {"", ""},
        {"MBack \"x\"", "MBack \"x\""},
        {"a\nb\tc\x1b[2J", "a\\x0Ab\\x09c\\x1B[2J"},
        {"del\x7f", "del\\x7F"},
        {"\xc2\x9b"
         "31m",
         "\\u009B31m"},                                              // C1 control (CSI)
        {"été 日本 \xf0\x9f\x8c\xb8", "été 日本 \xf0\x9f\x8c\xb8"},  // 2-, 3- and 4-byte characters
        {"a\xff"
         "b",
         "a\\xFFb"},                                   // never valid
        {"\xc3", "\\xC3"},                             // cut off at the end
        {"\xc3(", "\\xC3("},                           // bad continuation
        {"\xc0\xaf", "\\xC0\\xAF"},                    // overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},           // a surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // above U+10FFFF
        {std::string("nul\0!", 5), "nul\\x00!"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.found), c.shown) << c.found;
    EXPECT_EQ(inQuotes("a\nb"), "\"a\\x0Ab\"");
}

TEST(Quoting, LongTextKeepsItsStartAndEnd) {
    EXPECT_EQ(shown("abcdefgh", 8), "abcdefgh");
    EXPECT_EQ(shown("abcdefghi", 8), "abcd...fghi");
    EXPECT_EQ(shown("abcdefghi", 7), "abcd...ghi");
    // Characters count, not bytes; an escape is one character.
    EXPECT_EQ(shown("ééééé\x01ééé", 4), "éé...éé");
    EXPECT_EQ(shown("\x01\x02\x03\x04\x05", 2), "\\x01...\\x05");
    // A 5 MB number becomes a short text.
    const std::string huge = "1" + std::string(5'000'000, '0');
    const std::string s = shown(huge);
    EXPECT_EQ(s, std::string(32, '0').replace(0, 1, "1") + "..." + std::string(32, '0'));
}

TEST(Quoting, FirstCharacterIsOneWholeSequenceOrOneByte) {
    EXPECT_EQ(firstCharacter(""), "");
    EXPECT_EQ(firstCharacter("ab"), "a");
    EXPECT_EQ(firstCharacter("日本"), "日");
    EXPECT_EQ(firstCharacter("\xe6\x97"), "\xe6");
}

}  // namespace
}  // namespace tirna
