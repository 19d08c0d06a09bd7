/*
 * Checks Value conversions to integers and to text, checked casts, nullable Text, KeyValueObject
 * ordering, list conversion and the values Failures carry. Boxed overrides toInt and toText as an
 * object with its own numeric conversion, while Other overrides nothing. Each case table carries
 * the input and its expected result, and failures name the case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/runtime/Failure.h"
#include "platform/runtime/KeyValueObject.h"
#include "platform/runtime/TextList.h"
#include "platform/runtime/Value.h"
#include "platform/runtime/ValueList.h"

namespace tirna {
namespace {

// An object with its own integer conversion, as a number held as an object would have.
class Boxed : public Object {
public:
    // Boxed's toInt answers the stored integer, and its toText gives a fixed text, so the two
    // conversions can be told apart.
    explicit Boxed(std::int32_t v) : v_(v) {}
    std::int32_t toInt() const override { return v_; }
    Text toText() const override { return Text("[object Boxed]"); }

private:
    std::int32_t v_;
};

class Other : public Object {};

struct IntCase {
    const char* what;
    Value value;
    std::int32_t expected;
};

// Doubles truncate toward zero, NaN gives 0, and out-of-range doubles saturate, so 1e20 gives
// INT32_MAX. A 64-bit integer keeps its low 32 bits: 0x1_0000_0007 gives 7 and 0x8000_0000 gives
// INT32_MIN. Text is not parsed. An object uses its own toInt when it has one, and gives 0
// otherwise.
TEST(ValueConversion, ToIntegerFollowsTheFieldWriteTable) {
    const std::vector<IntCase> cases = {
        {"integer", Value(std::int32_t{42}), 42},
        {"double truncated", Value(2.9), 2},
        {"negative double toward zero", Value(-2.9), -2},
        {"true", Value(true), 1},
        {"false", Value(false), 0},
        {"64-bit low bits", Value(std::int64_t{0x1'0000'0007}), 7},
        {"64-bit negative low bits", Value(std::int64_t{-1}), -1},
        {"64-bit high bit of low word", Value(std::int64_t{0x8000'0000}), std::numeric_limits<std::int32_t>::min()},
        {"text", Value("123"), 0},
        {"null", Value(), 0},
        {"object with own conversion", Value(std::make_shared<Boxed>(9)), 9},
        {"plain object", Value(std::make_shared<Other>()), 0},
        {"NaN", Value(std::numeric_limits<double>::quiet_NaN()), 0},
        {"huge double saturates", Value(1e20), std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.toInt(), c.expected) << c.what;
}

struct TextCase {
    Value value;
    const char* expected;  // nullptr: the null text
};

// A null value and a null Text both convert to the null text, which textForm writes as "null".
// Doubles print with up to 15 significant digits (2/3 gives 0.666666666666667). Whole values print
// without a fraction. Values below 1e-4 and from 1e15 up use exponent form with two exponent
// digits.
TEST(ValueConversion, TextForm) {
    const std::vector<TextCase> cases = {
        {Value("as is"), "as is"},
        {Value(""), ""},
        {Value(std::int32_t{-12}), "-12"},
        {Value(std::int64_t{1} << 40), "1099511627776"},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value(), nullptr},
        {Value(Text()), nullptr},
        {Value(1.0), "1"},
        {Value(10.0), "10"},
        {Value(0.5), "0.5"},
        {Value(1.2), "1.2"},
        {Value(600.0 / 707.0), "0.848656294200849"},
        {Value(720.0 / 707.0), "1.01838755304102"},
        {Value(2.0 / 3.0), "0.666666666666667"},
        {Value(0.00001), "1e-05"},
        {Value(0.0001), "0.0001"},
        {Value(1e15), "1e+15"},
        {Value(1e14), "100000000000000"},
        {Value(-0.5), "-0.5"},
    };
    for (const auto& c : cases) {
        Text t = c.value.toText();
        if (c.expected == nullptr) {
            EXPECT_TRUE(t.isNull());
            EXPECT_EQ(c.value.textForm().str(), "null");
        } else {
            EXPECT_EQ(t.str(), c.expected);
        }
    }
}

// as never fails. cast lets null through but throws for any non-null value of another kind,
// including text and numbers.
TEST(ValueConversion, CheckedCasts) {
    auto boxed = std::make_shared<Boxed>(1);
    // Lenient: the wrong kind gives null.
    EXPECT_EQ(Value(boxed).as<Boxed>(), boxed);
    EXPECT_EQ(Value(boxed).as<Other>(), nullptr);
    EXPECT_EQ(Value(3).as<Boxed>(), nullptr);
    // Strict: null passes, the wrong kind fails with "Invalid Cast".
    EXPECT_EQ(Value().cast<Boxed>(), nullptr);
    EXPECT_EQ(Value(boxed).cast<Object>(), boxed);
    for (const Value& wrong : {Value(std::make_shared<Other>()), Value("text"), Value(1.5)}) {
        try {
            (void)wrong.cast<Boxed>();
            FAIL() << "cast should fail";
        } catch (const Failure& f) {
            EXPECT_EQ(f.text().str(), "Invalid Cast");
        }
    }
}

TEST(NullableText, JoinsAsNullAndDiffersFromEmpty) {
    Text none;
    EXPECT_TRUE(none.isNull());
    EXPECT_FALSE(Text("").isNull());
    EXPECT_NE(none, Text(""));
    // In a concatenation a null side contributes the word "null", while str() of a null text alone
    // is empty.
    EXPECT_EQ((Text("|") + none).str(), "|null");
    EXPECT_EQ((none + Text("x")).str(), "nullx");
    EXPECT_EQ(none.str(), "");
}

TEST(KeyValue, KeepsOrderAndTellsPresenceFromNull) {
    auto kv = KeyValueObject::make();
    kv->set("b", Value(1));
    kv->set("x", Value());
    kv->set("a", Value("t"));
    // Replacing a value keeps the key's original place in keys().
    kv->set("b", Value(2));  // replacing keeps the place
    EXPECT_EQ(kv->keys(), (std::vector<std::string>{"b", "x", "a"}));
    // has tells a stored null apart from a missing key, though get returns null for both.
    EXPECT_TRUE(kv->has("x"));
    EXPECT_TRUE(kv->get("x").isNull());
    EXPECT_FALSE(kv->has("y"));
    EXPECT_TRUE(kv->get("y").isNull());
    EXPECT_EQ(kv->get("b").toInt(), 2);
    EXPECT_TRUE(kv->remove("b"));
    EXPECT_EQ(kv->keys(), (std::vector<std::string>{"x", "a"}));
    EXPECT_EQ(kv->get("a").toText().str(), "t");
    // By-name access reaches the same entries; any name is accepted for a write.
    EXPECT_EQ(kv->setMember("n", Value(5)).toInt(), 5);
    EXPECT_EQ(kv->getMember("n").toInt(), 5);
    EXPECT_TRUE(kv->getMember("missing").isNull());
}

TEST(Lists, TextListFromValue) {
    auto texts = TextList::make({Text("a")});
    // An existing TextList is shared, not copied. A ValueList is converted item by item with each
    // item's text form, so a null item stays a null text. Any other value, including text, gives
    // null.
    EXPECT_EQ(TextList::from(Value(texts)), texts);  // shared, not copied

    auto values = ValueList::make({Value(1), Value(2.5), Value()});
    auto converted = TextList::from(Value(values));
    ASSERT_NE(converted, nullptr);
    ASSERT_EQ(converted->items.size(), 3u);
    EXPECT_EQ(converted->items[0].str(), "1");
    EXPECT_EQ(converted->items[1].str(), "2.5");
    EXPECT_TRUE(converted->items[2].isNull());

    EXPECT_EQ(TextList::from(Value("a,b")), nullptr);
    EXPECT_EQ(TextList::from(Value()), nullptr);
}

TEST(Failures, CarryAnyValue) {
    try {
        throw Failure(Value(std::int32_t{7}));
    } catch (const Failure& f) {
        // The Failure's text is the value's text form, and what() returns the same string.
        EXPECT_EQ(f.text().str(), "7");
        EXPECT_STREQ(f.what(), "7");
    }
    try {
        throw Failure(Value());
    } catch (const Failure& f) {
        EXPECT_TRUE(f.text().isNull());
    }
}

}  // namespace
}  // namespace tirna
