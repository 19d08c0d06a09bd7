/*
 * Checks text helpers and the random source: trim, split, parseInt, and Random with its seeding
 * and its scripted draws. Each test walks a case table and reports the failing input.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/runtime/Random.h"
#include "platform/runtime/Strings.h"

namespace tirna {
namespace {

// Only space, tab, CR, LF, VT and FF are removed. Multi-byte spaces such as U+3000 and U+00A0
// stay. A null text stays null rather than becoming empty.
TEST(Trim, RemovesOnlyTheSixWhiteSpaceCodesAtBothEnds) {
    const std::vector<std::pair<Text, Text>> cases = {
        {Text(" \t\r\n\v\fab c\n "), Text("ab c")},
        {Text("a \nb"), Text("a \nb")},                                          // inner white space stays
        {Text("\xE3\x80\x80x\xE3\x80\x80"), Text("\xE3\x80\x80x\xE3\x80\x80")},  // ideographic space stays
        {Text("\xC2\xA0x"), Text("\xC2\xA0x")},                                  // no-break space stays
        {Text(" \n\t "), Text("")},
        {Text(""), Text("")},
        {Text(), Text()},  // null stays null
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(trim(in), out) << in.written();
}

// Splitting on one character keeps "\r" inside a piece. Both an empty text and a null text give a
// single empty piece.
TEST(Split, KeepsEmptyPiecesAndGivesOneMoreThanSeparators) {
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(split(Text("a\nb\nc"), '\n'), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(split(Text("a\n\nb"), '\n'), (Pieces{"a", "", "b"}));
    EXPECT_EQ(split(Text("a\r\nb"), '\n'), (Pieces{"a\r", "b"}));
    EXPECT_EQ(split(Text("\n"), '\n'), (Pieces{"", ""}));
    EXPECT_EQ(split(Text(""), '\n'), (Pieces{""}));
    EXPECT_EQ(split(Text(), '\n'), (Pieces{""}));
}

// parseInt accepts an optional sign and decimal digits, or a 0x/0X hex prefix. Hex is read as a
// 32-bit pattern, so 0xFFFFFFFF gives -1. Overflow, surrounding spaces, trailing letters,
// fractions, a lone sign, empty and null all give nullopt.
TEST(ParseInt, DecimalOrHexAfterPrefix) {
    const std::vector<std::pair<Text, std::optional<std::int32_t>>> cases = {
        {Text("0"), 0},
        {Text("42"), 42},
        {Text("-17"), -17},
        {Text("+5"), 5},
        {Text("007"), 7},
        {Text("0x1F"), 31},
        {Text("0XfF"), 255},
        {Text("0xFFFFFFFF"), -1},
        {Text("2147483647"), 2147483647},
        {Text("-2147483648"), -2147483647 - 1},
        {Text("2147483648"), std::nullopt},
        {Text("0x100000000"), std::nullopt},
        {Text("0x"), std::nullopt},
        {Text("0xG1"), std::nullopt},
        {Text("12a"), std::nullopt},
        {Text(" 12"), std::nullopt},
        {Text("1.5"), std::nullopt},
        {Text("-"), std::nullopt},
        {Text(""), std::nullopt},
        {Text(), std::nullopt},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(parseInt(in), out) << in.written();
}

TEST(RandomSource, RangeScriptAndSeed) {
    EXPECT_EQ(Random::next(0), 0);
    EXPECT_EQ(Random::next(-3), 0);
    Random::seed(1);
    for (int i = 0; i < 200; ++i) {
        std::int32_t v = Random::next(10);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 10);
    }
    // Scripted values are used in order and clamped into [0, n): 25 drawn with n = 10 gives 9. An
    // empty range returns 0 without using up a scripted value.
    Random::script({9, 0, 25});
    EXPECT_EQ(Random::next(0), 0);  // no draw for an empty range: the script is kept
    EXPECT_EQ(Random::next(10), 9);
    EXPECT_EQ(Random::next(10), 0);
    EXPECT_EQ(Random::next(10), 9);  // clamped into the range
    EXPECT_EQ(Random::scriptedLeft(), 0u);

    // Seeding again with the same number repeats the same sequence.
    Random::seed(7);
    std::vector<std::int32_t> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::next(1000));
    Random::seed(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::next(1000), first[static_cast<std::size_t>(i)]);
}

}  // namespace
}  // namespace tirna
