#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/backend/SdlErrorBox.h"
#include "tests/support/ScopedEnv.h"

namespace tirna::test {
namespace {

// A box asked for where none can be shown must refuse at once, so that the text goes to
// standard error instead of a test or a headless run waiting on a box nobody sees.
TEST(SdlErrorBox, RefusesWithoutADisplay) {
    struct Case {
        const char* why;
        std::optional<std::string> driver, display, wayland;
    };
    const std::vector<Case> cases = {
        {"dummy driver", "dummy", ":0", std::nullopt},
        {"offscreen driver, any case", "OffScreen", ":0", "wayland-0"},
        {"no display at all", std::nullopt, std::nullopt, std::nullopt},
        {"empty display names", std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_FALSE(SdlErrorBox::show("Error", "x")) << c.why;
    }
}

}  // namespace
}  // namespace tirna::test
