// Frames drawn into SDL surfaces of several layouts: straight into the pixels where cairo can,
// through one copy of the changed rectangles where it cannot.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/backend/SurfaceTarget.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"

namespace tirna {
namespace {

// Compared with EXPECT_EQ through the defaulted ==; the << below prints it when a check fails.
struct Rgb {
    Uint8 r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr makeSurface(int w, int h, Uint32 format) {
    // The depth comes from the format itself, e.g. 16 bits for RGB565 and 24 for RGB24; the
    // unique_ptr frees the surface with SDL_FreeSurface.
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format), &SDL_FreeSurface);
}

Rgb pixelOf(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    const Uint8* p = row + x * s->format->BytesPerPixel;
    Uint32 value = 0;
    // Two-, three- and four-byte pixels are read whole; three-byte ones are put together low byte
    // first before SDL_GetRGB splits them by the format's masks.
    switch (s->format->BytesPerPixel) {
        case 2: value = *reinterpret_cast<const Uint16*>(p); break;
        case 3: value = Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16; break;
        default: value = *reinterpret_cast<const Uint32*>(p); break;
    }
    Rgb c{};
    SDL_GetRGB(value, s->format, &c.r, &c.g, &c.b);
    return c;
}

// True if any rectangle holds the point; an empty list holds none.
bool covers(const std::vector<SDL_Rect>& rects, int x, int y) {
    SDL_Point point{x, y};
    for (const SDL_Rect& r : rects) {
        if (SDL_PointInRect(&point, &r)) return true;
    }
    return false;
}

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

struct Fixture {
    // The target is built on the renderer, which it can only be because renderer is declared
    // before target.
    Fixture() : stage(Stage::make(64, 48)), target(renderer) {
        // Blue background, so any pixel off the square reads kBlue.
        renderer.setBackground(0x0000FF);
        ShapeData part = ShapeData::rect(0, 0, 8, 8);
        part.fill = ShapeData::Fill::solid(0xFF0000, 1);
        square = Shape::make(part);
        square->setX(8);
        square->setY(8);
        stage->addChild(square);
    }
    StagePtr stage;
    Renderer renderer;
    SurfaceTarget target;
    ShapePtr square;
};

TEST(SurfaceTarget, EachLayoutShowsTheFrameAndOnlyWhatChanged) {
    struct Case {
        const char* name;
        Uint32 format;
        bool direct;
    };
    // Only the two 32-bit layouts with red above green above blue are drawn straight into the
    // pixels; the others go through the copy.
    for (const Case& c :
         {Case{"XRGB8888", SDL_PIXELFORMAT_RGB888, true}, Case{"ARGB8888", SDL_PIXELFORMAT_ARGB8888, true},
          Case{"ABGR8888", SDL_PIXELFORMAT_ABGR8888, false}, Case{"RGB565", SDL_PIXELFORMAT_RGB565, false},
          Case{"RGB24", SDL_PIXELFORMAT_RGB24, false}}) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each layout, so each surface's first draw is a whole frame.
        Fixture f;
        SurfacePtr surface = makeSurface(64, 48, c.format);
        ASSERT_TRUE(surface) << SDL_GetError();
        f.target.bind(surface.get());
        EXPECT_EQ(f.target.direct(), c.direct);

        std::vector<SDL_Rect> changed = f.target.draw(*f.stage);
        EXPECT_TRUE(covers(changed, 0, 0) && covers(changed, 63, 47)) << "the first frame is pushed whole";
        EXPECT_EQ(pixelOf(surface.get(), 10, 10), kRed);
        EXPECT_EQ(pixelOf(surface.get(), 0, 0), kBlue);
        EXPECT_EQ(pixelOf(surface.get(), 63, 47), kBlue);

        // The square leaves 8..16 and lands at 30..38: both places change, while (60,40) lies in
        // neither.
        f.square->setX(30);
        changed = f.target.draw(*f.stage);
        EXPECT_EQ(pixelOf(surface.get(), 10, 10), kBlue);
        EXPECT_EQ(pixelOf(surface.get(), 32, 10), kRed);
        EXPECT_TRUE(covers(changed, 10, 10) && covers(changed, 32, 10));
        EXPECT_FALSE(covers(changed, 60, 40)) << "far from the square, nothing changed";

        // A third draw with nothing moved returns no rectangles.
        EXPECT_TRUE(f.target.draw(*f.stage).empty()) << "an unchanged stage pushes nothing";
    }
}

TEST(SurfaceTarget, AnotherSurfaceOrAnUnbindDrawsTheNextFrameWhole) {
    Fixture f;
    SurfacePtr first = makeSurface(64, 48, SDL_PIXELFORMAT_RGB888);
    f.target.bind(first.get());
    f.target.draw(*f.stage);
    // The same surface again is no change.
    f.target.bind(first.get());
    EXPECT_TRUE(f.target.draw(*f.stage).empty());

    // Larger, as after a window grew: the part the last frame never covered is drawn too.
    SurfacePtr larger = makeSurface(100, 80, SDL_PIXELFORMAT_RGB888);
    // The 100 by 80 surface is larger than the 64 by 48 that the last frame covered, so (99,79) is
    // only drawn if the target repaints everything after the new bind.
    f.target.bind(larger.get());
    std::vector<SDL_Rect> changed = f.target.draw(*f.stage);
    EXPECT_TRUE(covers(changed, 99, 79));
    EXPECT_EQ(pixelOf(larger.get(), 99, 79), kBlue);
    EXPECT_EQ(pixelOf(larger.get(), 10, 10), kRed);

    // Unbound, nothing is drawn anywhere; bound again (even to the same surface), all of it is.
    f.target.unbind();
    f.square->setX(40);
    // While unbound the moved square reaches no surface, so (10,10) keeps its old red.
    EXPECT_TRUE(f.target.draw(*f.stage).empty());
    EXPECT_EQ(pixelOf(larger.get(), 10, 10), kRed);
    f.target.bind(larger.get());
    // Bound again, the whole frame is drawn: the old spot turns blue and the square shows at
    // 40..48, which holds (42,10).
    changed = f.target.draw(*f.stage);
    EXPECT_TRUE(covers(changed, 0, 0) && covers(changed, 99, 79));
    EXPECT_EQ(pixelOf(larger.get(), 10, 10), kBlue);
    EXPECT_EQ(pixelOf(larger.get(), 42, 10), kRed);
}

}  // namespace
}  // namespace tirna
