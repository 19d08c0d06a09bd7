// The shipped scene drawn on the headless backend after a fixed run with a fixed random seed,
// compared with committed pictures. TIRNA_UPDATE_GOLDEN=1 writes the pictures anew (look at
// them before committing).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/PngDecoder.h"
#include "platform/render/Renderer.h"
#include "tests/scene/SceneTestSupport.h"

namespace tirna::test {
namespace {

const std::string kGoldenDir = std::string(TIRNA_FIXTURES) + "/golden/";

class GoldenImageTest : public SceneTest {
protected:
    static void SetUpTestSuite() {
        // Before fontconfig starts: the first render of this process starts it.
        setenv("FONTCONFIG_FILE", (kGoldenDir + "fonts.conf").c_str(), 1);
        SceneTest::SetUpTestSuite();
    }
};

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixels whose colour differs by more than a small amount in some channel.
int differingPixels(const Renderer& drawn, const BitmapData& golden) {
    int count = 0;
    for (int y = 0; y < golden.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(drawn.pixels() + y * drawn.stride());
        for (int x = 0; x < golden.width(); ++x) {
            const std::uint32_t a = row[x];
            const std::uint32_t b = golden.pixels()[static_cast<std::size_t>(y * golden.width() + x)];
            for (int shift = 0; shift < 32; shift += 8) {
                const int da = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
                if (da > 24 || da < -24) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

TEST_F(GoldenImageTest, TheSceneLooksAsCommittedAtThreeWindowShapes) {
    struct Case {
        int width;
        int height;
    };
    const Case cases[] = {{500, 707}, {1000, 707}, {400, 900}};
    const bool update = std::getenv("TIRNA_UPDATE_GOLDEN") != nullptr;
    for (const Case& c : cases) {
        const std::string name = "scene-" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        SCOPED_TRACE(name);
        Random::seed(20261212);
        startScene(c.width, c.height, std::string(TIRNA_SOURCE_DIR) + "/assets/");
        // The title half played, the character breathing, the firework on its way.
        backend->runFor(1500);
        Renderer& drawn = backend->renderer();
        if (update) {
            ASSERT_TRUE(drawn.savePng(kGoldenDir + name));
        } else {
            auto golden = PngDecoder::decode(readBytes(kGoldenDir + name), kGoldenDir + name);
            ASSERT_EQ(golden->width(), drawn.width());
            ASSERT_EQ(golden->height(), drawn.height());
            // Anti-aliasing may differ at a few edges between library builds; the picture may not.
            EXPECT_LE(differingPixels(drawn, *golden), c.width * c.height / 200);
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace tirna::test
