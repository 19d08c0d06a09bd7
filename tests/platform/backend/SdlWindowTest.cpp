// A real SdlBackend window under SDL's dummy video driver: what lands in SDL's framebuffer of the
// window across resizes and while the window is hidden.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/backend/SdlBackend.h"
#include "platform/backend/SdlWindow.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "tests/platform/app/AppTestSupport.h"

namespace tirna::test {
namespace {

constexpr Uint32 kRed = 0xFF0000;
// The window's background: every pixel away from the square is expected to read back as this.
constexpr Uint32 kGreen = 0x00C000;

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the backend is made so SDL opens no real display; the third argument
        // overwrites any driver already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Application::setBackendFactory([] { return SdlBackend::make(); });
        app = Application::make();
        // A 64 by 48 window with a green background, so its corners (0,0) and (63,47) are expected
        // green.
        app->create(Value(projectSettings({windowRecord(64, 48, "Surface", int{kGreen})})));
        ShapeData part = ShapeData::rect(0, 0, 8, 8);
        part.fill = ShapeData::Fill::solid(kRed, 1);
        square = Shape::make(part);
        // The square covers 8 to 16 on both axes: (10,10) falls inside it, both corners outside.
        square->setX(8);
        square->setY(8);
        window().rootObject()->addChild(square);
    }
    void TearDown() override {
        app->shutdown();
        // Cleared so that later tests do not build an SDL backend they never asked for.
        Application::setBackendFactory(nullptr);
    }

    Window& window() { return *app->windows().at(0); }
    // The platform window only holds SDL's window id, so the SDL_Window is looked up through it.
    SDL_Window* sdlWindow() { return SDL_GetWindowFromID(static_cast<SdlWindow*>(window().native())->id()); }
    // 0xRRGGBB of the framebuffer's pixel.
    Uint32 shown(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(sdlWindow());
        // Rows are stepped by pitch, not by width, since SDL may pad each row; each pixel is then
        // read as four bytes.
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], s->format, &r, &g, &b);
        return Uint32(r) << 16 | Uint32(g) << 8 | b;
    }

    ApplicationPtr app;
    ShapePtr square;
};

TEST_F(SdlWindowTest, DrawsIntoTheWindowsFramebufferWithoutOpenGl) {
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow()) & SDL_WINDOW_OPENGL, 0u);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
    // One iteration draws one frame into the window surface.
    app->iterate();
    EXPECT_EQ(shown(10, 10), kRed);
    EXPECT_EQ(shown(0, 0), kGreen);
    EXPECT_EQ(shown(63, 47), kGreen);
    // The renderer's pixels are the framebuffer's: nothing is copied on our side.
    EXPECT_EQ(static_cast<SdlWindow*>(window().native())->renderer().pixels(),
              SDL_GetWindowSurface(sdlWindow())->pixels);
}

TEST_F(SdlWindowTest, AResizedWindowIsDrawnWholeAtItsNewSize) {
    app->iterate();
    SDL_SetWindowSize(sdlWindow(), 120, 90);
    // The next iteration picks up the new size; the surface fetched after it is expected to be 120
    // by 90.
    app->iterate();
    EXPECT_EQ(window().width(), 120);
    EXPECT_EQ(window().height(), 90);
    SDL_Surface* s = SDL_GetWindowSurface(sdlWindow());
    ASSERT_EQ(s->w, 120);
    ASSERT_EQ(s->h, 90);
    EXPECT_EQ(shown(10, 10), kRed);
    // (119,89) and (100,5) lie outside the old 64 by 48 area, so green there shows the whole new
    // surface was painted, not only the old part.
    EXPECT_EQ(shown(119, 89), kGreen);
    EXPECT_EQ(shown(100, 5), kGreen);
}

TEST_F(SdlWindowTest, AHiddenWindowDrawsNothingUntilShown) {
    app->iterate();
    SDL_HideWindow(sdlWindow());
    // Now at 30 to 38: once the window is shown again, (32,10) turns red and (10,10) back to
    // green.
    square->setX(30);
    // Children come and go for as long as nobody looks: what they leave to repaint must not
    // pile up meanwhile.
    for (int i = 0; i < 3; ++i) {
        auto passing = Shape::make(ShapeData::rect(0, 0, 4, 4));
        window().rootObject()->addChild(passing);
        app->iterate();
        window().rootObject()->removeChild(passing);
        app->iterate();
    }
    std::vector<Rect> pending;
    // Empty means the frames drawn while hidden took their dirty rectangles and dropped them
    // rather than letting them pile up.
    window().stage()->takeDirtyRects(pending);
    EXPECT_TRUE(pending.empty());
    // The framebuffer still holds the last frame drawn before hiding, with the square at its old
    // place.
    EXPECT_EQ(shown(10, 10), kRed) << "drawn while hidden";
    SDL_ShowWindow(sdlWindow());
    app->iterate();
    EXPECT_EQ(shown(10, 10), kGreen);
    EXPECT_EQ(shown(32, 10), kRed);
}

}  // namespace
}  // namespace tirna::test
