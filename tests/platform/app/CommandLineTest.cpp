/*
 * Tests how `name=value` command-line arguments are written into the window records of the project
 * settings. Each case builds a fresh record, applies the arguments, and reads back either a record
 * attribute or an entry in the record's nested parameters object. A value is converted by the type
 * the attribute already holds. A name the record lacks becomes a text parameter. A value that
 * cannot be converted raises a Failure naming the argument. The last test stores an argv through
 * `CommandLine::set` and checks that `parseArguments` reads it back without the program path.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/KeyValueObject.h"
#include "platform/runtime/ValueList.h"
#include "tests/support/FreshContext.h"

namespace tirna {
namespace {

// A window record as the program builds it.
KeyValuePtr programWindow() {
    // The attribute types chosen here drive conversion in the tests: width, height and background
    // are numbers, resizable a boolean, title text, and x and y null, so x and y accept both
    // numbers and text.
    auto w = KeyValueObject::make();
    w->set("resizable", true);
    w->set("display", 0);
    w->set("width", 500);
    w->set("x", Value());
    w->set("y", Value());
    w->set("height", 707);
    w->set("title", "Tirna");
    w->set("background", 0);
    w->set("parameters", KeyValueObject::make());
    return w;
}

// Wraps the records in a "windows" list inside a settings object, the shape `applyArguments` and
// `parseArguments` read.
Value settingsWith(const std::vector<KeyValuePtr>& windows) {
    auto s = KeyValueObject::make();
    auto list = ValueList::make();
    for (const auto& w : windows) list->items.emplace_back(w);
    s->set("windows", list);
    return Value(s);
}

TEST(CommandLine, OverridesAttributesByTheirTypeAndCollectsParameters) {
    struct Case {
        std::vector<std::string> args;
        // Keys with the "parameters." prefix are read from the nested parameters object rather
        // than from the record itself.
        const char* key;  // in the record, or "parameters.<name>"
        Value expected;
    };
    const Case cases[] = {
        {{"width=640"}, "width", Value(640)},
        {{"height=0x100"}, "height", Value(256)},
        {{"background=0xFF8800"}, "background", Value(0xFF8800)},
        {{"width=-3"}, "width", Value(-3)},
        {{"resizable=false"}, "resizable", Value(false)},
        {{"resizable=0"}, "resizable", Value(false)},
        {{"resizable=1"}, "resizable", Value(true)},
        {{"title=Hello world"}, "title", Value("Hello world")},
        {{"title="}, "title", Value("")},
        {{"title=a=b"}, "title", Value("a=b")},
        {{"x=40"}, "x", Value(40)},
        {{"y=0x10"}, "y", Value(16)},
        {{"y=top"}, "y", Value("top")},
        {{"seed=42"}, "parameters.seed", Value("42")},
        {{"width=1", "width=2"}, "width", Value(2)},
        // Without "=" an argument is no override.
        {{"width", "--width", "640"}, "width", Value(500)},
        {{"=5"}, "width", Value(500)},
    };
    // Each case gets its own record, so an override from one case never carries into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        auto w = programWindow();
        applyArguments(settingsWith({w}), c.args);
        std::string key = c.key;
        // The prefix "parameters." is 11 characters, so for example "parameters.seed" is looked up
        // as "seed".
        Value actual = key.rfind("parameters.", 0) == 0 ? w->get("parameters").as<KeyValueObject>()->get(key.substr(11))
                                                        : w->get(key);
        EXPECT_EQ(actual, c.expected) << actual.textForm().str();
    }
}

// Each value fails for a different reason: "abc" is not a number, an empty value is not a number,
// "99999999999" is too large, "yes" is not a boolean form, and parameters holds an object.
TEST(CommandLine, ValuesThatDoNotConvertAreFailuresNamingTheArgument) {
    const std::pair<const char*, const char*> cases[] = {
        {"width=abc", "Invalid value for width: abc"},
        {"height=", "Invalid value for height: "},
        {"width=99999999999", "Invalid value for width: 99999999999"},
        {"resizable=yes", "Invalid value for resizable: yes"},
        {"parameters=x", "Invalid value for parameters: x"},
    };
    for (const auto& [arg, text] : cases) {
        SCOPED_TRACE(arg);
        try {
            applyArguments(settingsWith({programWindow()}), {arg});
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.text().str(), text);
        }
    }
}

// The second record has no parameters object, and the test expects one to be created for it.
TEST(CommandLine, AppliesToEveryWindowAndReadsTheStoredCommandLine) {
    test::FreshContext context;
    auto first = programWindow();
    auto second = programWindow();
    second->remove("parameters");
    // "verbose" has no "=", so it sets nothing; `arguments()` drops `argv[0]`.
    const char* argv[] = {"/opt/tirna/Tirna", "width=320", "mode=demo", "verbose"};
    CommandLine::set(4, argv);
    EXPECT_EQ(CommandLine::arguments(), (std::vector<std::string>{"width=320", "mode=demo", "verbose"}));

    parseArguments(settingsWith({first, second}));
    for (const auto& w : {first, second}) {
        EXPECT_EQ(w->get("width"), Value(320));
        auto parameters = w->get("parameters").as<KeyValueObject>();
        ASSERT_TRUE(parameters);
        EXPECT_EQ(parameters->keys(), std::vector<std::string>{"mode"});
        EXPECT_EQ(parameters->get("mode"), Value("demo"));
    }
    // A null settings value passes without a failure.
    parseArguments(Value());  // no settings: nothing to do
}

}  // namespace
}  // namespace tirna
