/*
 * Tests `Signal` dispatch order and control. Higher-priority listeners run first. A once-listener
 * is dropped after its first dispatch, and adding a present listener again changes nothing.
 * `cancel()` stops the current dispatch, and a listener removed during a dispatch does not run
 * later in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Signal.h"

namespace tirna {
namespace {

TEST(Signal, PriorityOnceRemovalAndCancel) {
    Signal signal;
    std::vector<std::string> log;
    auto listener = [&](const char* name) {
        return Callable::of(name,
                            [&log, name](const Value& v) { log.push_back(std::string(name) + v.textForm().str()); });
    };
    auto low = listener("low");
    auto high = listener("high");
    auto once = listener("once");
    auto canceller = Callable::of("cancel", [&] {
        log.push_back("cancel");
        signal.cancel();
    });
    signal.add(low);
    // Priority 5 puts high ahead of the listeners added with the default priority.
    signal.add(high, false, 5);
    signal.add(once, true);
    signal.add(low, false, 9);  // already there: no change

    signal.dispatch(1);
    // high runs first, then low and once, which share the default priority, in the order they were
    // added.
    EXPECT_EQ(log, (std::vector<std::string>{"high1", "low1", "once1"}));
    EXPECT_FALSE(signal.canceled());

    log.clear();
    signal.add(canceller, false, 1);
    signal.dispatch(2);
    // The canceller at priority 1 runs after high (5) and before low at the default priority, so
    // the dispatch stops there; once was removed after the first dispatch.
    EXPECT_EQ(log, (std::vector<std::string>{"high2", "cancel"}));
    EXPECT_TRUE(signal.canceled());

    // A listener removed during a dispatch does not run later in it.
    log.clear();
    signal.remove(canceller);
    // At priority 3, the remover runs after high and removes low before low's turn.
    auto remover = Callable::of("remover", [&] { signal.remove(low); });
    signal.add(remover, false, 3);
    signal.dispatch(3);
    EXPECT_EQ(log, std::vector<std::string>{"high3"});
    // The canceled flag from the previous dispatch does not carry into this one.
    EXPECT_FALSE(signal.canceled());
}

}  // namespace
}  // namespace tirna
