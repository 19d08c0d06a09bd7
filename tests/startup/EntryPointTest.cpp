/*
 * Checks that runProtected turns whatever its body throws into one error box and the result -1,
 * and that a normal end gives 0 with no box. A Failure shows its value as text: a number as its
 * digits, and a Failure without a value as an empty text. A library exception shows its message.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/Failure.h"
#include "platform/system/ErrorBoxRedirect.h"
#include "startup/EntryPoint.h"

namespace tirna {
namespace {

struct Case {
    const char* what;
    std::function<void()> body;
    int result;
    std::vector<std::string> boxes;  // the texts shown, each captioned "Error"
};

TEST(EntryPoint, TheProtectedRegionShowsWhatEscapesAndGivesMinusOne) {
    const std::vector<Case> cases = {
        {"normal end", [] {}, 0, {}},
        {"failure with a text", [] { throw Failure(Value("x")); }, -1, {"x"}},
        {"failure with a number", [] { throw Failure(Value(42)); }, -1, {"42"}},
        {"failure without a value", [] { throw Failure(Value()); }, -1, {""}},
        {"library exception", [] { throw std::runtime_error("disk gone"); }, -1, {"disk gone"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        // The redirect is built inside the loop, so each case's boxes go only into that case's own
        // list and the redirect ends with the iteration.
        ErrorBoxRedirect redirect([&shown](const std::string& caption, const std::string& text) {
            EXPECT_EQ(caption, "Error");
            shown.push_back(text);
        });
        EXPECT_EQ(runProtected(c.body), c.result) << c.what;
        EXPECT_EQ(shown, c.boxes) << c.what;
    }
}

}  // namespace
}  // namespace tirna
