/*
 * Checks that ProjectSettings builds the project record and its window record with exactly the
 * expected keys, in the expected order, with the expected values and value kinds. expectKeys
 * compares the record's ordered key list with a table of Key rows, then each value the table
 * gives. Rows without a value are object entries, which the caller unwraps and checks itself.
 * expectWindowRecord is used twice, so the standalone window record and the one inside the
 * project's "windows" list must match.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/ValueList.h"
#include "startup/ProjectSettings.h"

namespace tirna {
namespace {

// One row of an expected table: a key name and, for a scalar entry, its exact value.
struct Key {
    const char* name;
    std::optional<Value> value;  // nullopt: an object, checked apart
};

std::vector<std::string> namesOf(const std::vector<Key>& keys) {
    std::vector<std::string> out;
    // The table's order is kept, so the comparison below also checks the record's key order.
    for (const Key& k : keys) out.emplace_back(k.name);
    return out;
}

// Every key with its value and kind; Value equality compares the kind, so 16 is not 16.0.
void expectKeys(const KeyValueObject& record, const std::vector<Key>& expected) {
    // A vector comparison, so a missing, extra or reordered key fails here before any value is
    // looked at.
    EXPECT_EQ(record.keys(), namesOf(expected));
    for (const Key& k : expected) {
        // Labels any failure below with the key it concerns.
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(record.has(k.name));
        // Rows marked nullopt are skipped here and checked by the caller.
        if (k.value) {
            EXPECT_EQ(record.get(k.name), *k.value);
        }
    }
}

void expectWindowRecord(const KeyValueObject& window) {
    const std::vector<Key> keys = {
        {"resizable", Value(true)},
        {"allowHighDPI", Value(false)},
        {"display", Value(0)},
        {"width", Value(500)},
        {"fullscreen", Value(false)},
        {"colorDepth", Value(16)},
        {"maximized", Value(false)},
        {"x", Value()},
        {"y", Value()},
        {"height", Value(707)},
        {"title", Value("Tirna")},
        {"alwaysOnTop", Value(false)},
        {"borderless", Value(false)},
        {"background", Value(0)},
        {"minimized", Value(false)},
        {"stencilBuffer", Value(true)},
        {"vsync", Value(false)},
        {"antialiasing", Value(0)},
        {"hidden", Value(false)},
        {"parameters", std::nullopt},
        {"depthBuffer", Value(false)},
        {"hardware", Value(true)},
    };
    // Ties the table to the count in the test name, so a dropped row cannot pass silently.
    ASSERT_EQ(keys.size(), 22u);
    expectKeys(window, keys);
    // These numbers must stay Int and never turn into Float.
    for (const char* n : {"display", "width", "colorDepth", "height", "background", "antialiasing"}) {
        EXPECT_EQ(window.get(n).kind(), Value::Kind::Int) << n;
    }
    // Must be an empty object. The assertion rejects null, which would not convert to
    // KeyValueObject.
    auto parameters = window.get("parameters").as<KeyValueObject>();
    ASSERT_TRUE(parameters) << "parameters is an object, never null";
    EXPECT_EQ(parameters->size(), 0u);
}

TEST(ProjectSettings, WindowRecordHasItsTwentyTwoKeysInSetOrder) {
    expectWindowRecord(*ProjectSettings::makeWindowSettings());
}

TEST(ProjectSettings, ProjectRecordHasItsNineKeysAndOneWindowAndNoRootPath) {
    KeyValuePtr project = ProjectSettings::make();
    expectKeys(*project, {
                             {"company", Value("Pelurd")},
                             {"build", Value("23")},
                             {"windows", std::nullopt},
                             {"orientation", Value("landscape")},
                             {"fps", Value(60)},
                             {"packageName", Value("Tirna")},
                             {"file", Value("Tirna")},
                             {"name", Value("Tirna")},
                             {"version", Value("1.0.0")},
                         });
    EXPECT_EQ(project->get("fps").kind(), Value::Kind::Int);
    // The root path is set later, for example in openSceneApplication, and not by make().
    EXPECT_FALSE(project->has("rootPath"));

    auto windows = project->get("windows").as<ValueList>();
    ASSERT_TRUE(windows);
    // Exactly one window, and it must match the standalone window record.
    ASSERT_EQ(windows->items.size(), 1u);
    auto window = windows->items[0].as<KeyValueObject>();
    ASSERT_TRUE(window);
    expectWindowRecord(*window);
}

}  // namespace
}  // namespace tirna
