#include "platform/runtime/AppContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tirna {
namespace {

struct Count {
    int value = 0;
};

std::vector<std::string>& destroyed() {
    static std::vector<std::string> log;
    return log;
}

struct First {
    ~First() { destroyed().push_back("first"); }
};

// Asks for First while it goes, as a higher layer's state reaches a lower layer's.
struct Second {
    ~Second() {
        destroyed().push_back("second");
        AppContext::current().get<First>();
    }
};

TEST(AppContext, EachContextHasItsOwnStateAndTheDefaultComesBack) {
    AppContext::current().get<Count>().value = 5;
    AppContext& processDefault = AppContext::current();
    {
        AppContext fresh;
        AppContext* previous = AppContext::makeCurrent(&fresh);
        EXPECT_EQ(&AppContext::current(), &fresh);
        EXPECT_EQ(AppContext::current().get<Count>().value, 0);
        AppContext::current().get<Count>().value = 7;
        AppContext::makeCurrent(previous);
        EXPECT_EQ(AppContext::current().get<Count>().value, 5);
        AppContext::makeCurrent(&fresh);
        EXPECT_EQ(AppContext::current().get<Count>().value, 7);
    }
    // Destroyed while current: the default is current again.
    EXPECT_EQ(&AppContext::current(), &processDefault);
    EXPECT_EQ(AppContext::current().get<Count>().value, 5);
}

TEST(AppContext, ClearDestroysNewestFirstAndWhatADestructorAsksForAgain) {
    AppContext context;
    AppContext* previous = AppContext::makeCurrent(&context);
    destroyed().clear();
    context.get<Second>();
    context.get<First>();
    context.clear();
    // First, the newer, went first; Second then asked for it, and the new one went too.
    EXPECT_EQ(destroyed(), (std::vector<std::string>{"first", "second", "first"}));

    destroyed().clear();
    context.get<Count>().value = 3;
    context.clear();
    EXPECT_TRUE(destroyed().empty());
    EXPECT_EQ(context.get<Count>().value, 0);
    AppContext::makeCurrent(previous);
}

}  // namespace
}  // namespace tirna
