/*
 * Tests the table of entry points kept by project name. `registerEntryPoint` stores a function and
 * a settings value under a name, and the `EntryPoints` lookups return them. An unknown name gives
 * an empty function and null settings. Registering a name again replaces both of its entries
 * without growing the table.
 */
#include <gtest/gtest.h>

#include "platform/app/EntryPoints.h"
#include "platform/runtime/KeyValueObject.h"
#include "tests/support/FreshContext.h"

namespace tirna {
namespace {

TEST(EntryPoints, KeepsFunctionAndSettingsByProjectName) {
    test::FreshContext context;
    auto create = Callable::of("create", [](const Value&) {});
    auto settings = KeyValueObject::make();
    registerEntryPoint("Tirna", create, Value(settings));

    EXPECT_EQ(EntryPoints::entryFunction("Tirna"), create);
    // Settings are compared by the object they hold, so the stored value refers to the same
    // record.
    EXPECT_EQ(EntryPoints::settings("Tirna").object(), settings);
    EXPECT_EQ(EntryPoints::functions().size(), 1u);
    EXPECT_EQ(EntryPoints::settingsTable().size(), 1u);
    EXPECT_FALSE(EntryPoints::entryFunction("Other"));
    EXPECT_TRUE(EntryPoints::settings("Other").isNull());

    // A second project has its own entries; registering a name again replaces both.
    auto other = Callable::of("other", [] {});
    registerEntryPoint("Other", other, Value("x"));
    auto again = Callable::of("again", [] {});
    // Replacing "Tirna" keeps the table at two entries, one per distinct name.
    registerEntryPoint("Tirna", again, Value(2));
    EXPECT_EQ(EntryPoints::entryFunction("Tirna"), again);
    EXPECT_EQ(EntryPoints::settings("Tirna"), Value(2));
    EXPECT_EQ(EntryPoints::entryFunction("Other"), other);
    EXPECT_EQ(EntryPoints::functions().size(), 2u);
}

}  // namespace
}  // namespace tirna
