/*
 * Runs the SDL backend for real under SDL's dummy video driver. An application creates one 320x200
 * window from project settings, and a timer closes that window on its third tick. `exec` returns 0
 * once no window remains, and the test checks the window's size, the tick count, that at least two
 * frames ran, and that the window list ends empty.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/backend/SdlBackend.h"
#include "platform/timer/FrameScheduler.h"
#include "platform/timer/Timer.h"
#include "tests/platform/app/AppTestSupport.h"

namespace tirna::test {
namespace {

// SDL's dummy video driver: a real SdlBackend loop without a display.
TEST(SdlBackend, SmokeWithTheDummyDriver) {
    // The driver is chosen through the environment before the factory creates the backend.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    FreshContext context;
    // Every application made after this line uses a new SDL backend.
    Application::setBackendFactory([] { return SdlBackend::make(); });
    {
        auto app = Application::make();
        app->create(Value(projectSettings({windowRecord(320, 200, "Smoke", 0x224466)})));
        ASSERT_EQ(app->windows().size(), 1u);
        Window& w = *app->windows()[0];
        EXPECT_EQ(w.width(), 320);
        EXPECT_EQ(w.height(), 200);
        EXPECT_FALSE(w.fullscreen());

        int ticks = 0;
        auto timer = Timer::make(20);
        timer->addEventListener("timer", Callable::of("tick", [&] {
                                    if (++ticks == 3) w.close();
                                }));
        timer->start();
        // `exec` returns only after the third tick closes the last window.
        EXPECT_EQ(app->exec(), 0);
        EXPECT_EQ(ticks, 3);
        EXPECT_GE(app->frames()->frameCount(), 2u);
        EXPECT_TRUE(app->windows().empty());
        // Shutdown runs inside the block, before the application object is released.
        app->shutdown();
    }
}

}  // namespace
}  // namespace tirna::test
