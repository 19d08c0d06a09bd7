// Where the renderer's pixels live (its own buffer or memory lent to it) and how much its raster
// caches may hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/platform/render/RenderTestSupport.h"

namespace tirna::test {
namespace {

constexpr std::uint32_t kUntouched = 0x12345678u;

// Lent memory with rows longer than the image, so that writes past a row's end show.
struct LentPixels {
    LentPixels(int w, int h, int rowWords)
        : width(w), height(h), words(rowWords), data(static_cast<std::size_t>(rowWords * h), kUntouched) {}
    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(data.data()); }
    int stride() const { return words * 4; }
    std::uint32_t at(int x, int y) const { return data[static_cast<std::size_t>(y * words + x)]; }

    int width;
    int height;
    int words;
    std::vector<std::uint32_t> data;
};

TEST(RenderTarget, LentPixelsAreDrawnInPlaceUntilTheRendererTakesABufferAgain) {
    RenderStage s(40, 30);
    auto red = filledRect(10, 10, 5, 5, 0xFF0000);
    s.stage->addChild(red);
    s.render();

    LentPixels lent(40, 30, 48);
    ASSERT_TRUE(s.renderer.setTarget(lent.bytes(), lent.width, lent.height, lent.stride()));
    EXPECT_EQ(s.renderer.pixels(), lent.bytes());
    // Nothing changed in the stage, yet the new pixels hold no frame: all of it is drawn.
    ASSERT_TRUE(s.render());
    EXPECT_EQ(lent.at(12, 12), kRed);
    EXPECT_EQ(lent.at(0, 0), kBlack);
    EXPECT_EQ(lent.at(39, 29), kBlack);
    for (int y = 0; y < lent.height; ++y) {
        for (int x = lent.width; x < lent.words; ++x) ASSERT_EQ(lent.at(x, y), kUntouched) << x << "," << y;
    }

    red->setX(20);
    ASSERT_TRUE(s.render());
    EXPECT_EQ(lent.at(12, 12), kBlack);
    EXPECT_EQ(lent.at(32, 12), kRed);

    // Back to a buffer of its own, even of the same size: the lent memory is left alone.
    s.renderer.resize(40, 30);
    EXPECT_NE(s.renderer.pixels(), lent.bytes());
    red->setX(-8);
    ASSERT_TRUE(s.render());
    EXPECT_EQ(s.pixel(4, 12), kRed);
    EXPECT_EQ(lent.at(4, 12), kBlack);
    EXPECT_EQ(lent.at(32, 12), kRed);
}

TEST(RenderTarget, LayoutsCairoCannotDrawIntoAreRefused) {
    RenderStage s(8, 8);
    s.stage->addChild(filledRect(0, 0, 8, 8, 0xFF0000));
    std::vector<std::uint32_t> memory(64 * 64, kUntouched);
    auto* bytes = reinterpret_cast<std::uint8_t*>(memory.data());
    struct Case {
        const char* name;
        std::uint8_t* pixels;
        int width;
        int height;
        int stride;
    };
    for (const Case& c : {Case{"stride not whole words", bytes, 8, 8, 8 * 4 + 2},
                          Case{"stride shorter than a row", bytes, 8, 8, 7 * 4}, Case{"no memory", nullptr, 8, 8, 32},
                          Case{"no width", bytes, 0, 8, 32}, Case{"no height", bytes, 8, 0, 32}}) {
        EXPECT_FALSE(s.renderer.setTarget(c.pixels, c.width, c.height, c.stride)) << c.name;
    }
    // The renderer kept its own buffer and draws there.
    ASSERT_TRUE(s.render());
    EXPECT_EQ(s.pixel(4, 4), kRed);
    EXPECT_EQ(memory[0], kUntouched);
}

TEST(RenderTarget, CachesStayUnderTheirByteLimitInALargeWindow) {
    // Eight window areas would be 66 MB at this size; each of these shapes asks for about 7 MB.
    constexpr int kWidth = 1920;
    constexpr int kHeight = 1080;
    auto fill = [](RenderStage& scene) {
        for (int i = 0; i < 6; ++i) {
            scene.stage->addChild(filledRect(8 * i, 6 * i, 1800, 1000, 0x203040u * static_cast<std::uint32_t>(i + 1)));
        }
    };
    RenderStage cached(kWidth, kHeight);
    fill(cached);
    ASSERT_TRUE(cached.render());
    EXPECT_GT(cached.renderer.cacheBytes(), 0);
    EXPECT_LE(cached.renderer.cacheBytes(), Renderer::kCacheBytes);

    // What could not be cached is drawn from its vectors: the frame is the same as without
    // any cache.
    RenderStage direct(kWidth, kHeight);
    direct.renderer.setCacheLimit(0);
    fill(direct);
    ASSERT_TRUE(direct.render());
    EXPECT_EQ(direct.renderer.cacheBytes(), 0);
    int differing = 0;
    for (int y = 0; y < kHeight; y += 3) {
        for (int x = 0; x < kWidth; x += 3) differing += cached.pixel(x, y) != direct.pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace tirna::test
