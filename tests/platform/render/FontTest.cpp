#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <filesystem>

#include "platform/assets/FontRegistry.h"
#include "platform/display/TextField.h"
#include "platform/render/FontResolver.h"
#include "platform/runtime/ClassDeclaration.h"
#include "tests/platform/render/RenderTestSupport.h"
#include "tests/support/FreshContext.h"

namespace tirna {
namespace {

// A system font file stands in for the program's own font files; its family differs from the
// fallback's, so drawing with it shows.
const char* const kSerifFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// Registers a font class the way the program does: a subclass presetting its name and path.
void registerFont(const std::string& name, const std::string& path) {
    static int declared = 0;
    FontRegistry::registerFont(ClassDeclaration<Font>("test.Font" + std::to_string(declared++), Font::classInfo())
                                   .constructedBy([name, path] {
                                       auto font = std::make_shared<Font>();
                                       font->setFontPath(path);
                                       font->setName(name);
                                       font->init(Text());
                                       return font;
                                   })
                                   .record());
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kSerifFile)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        registerFont("Our Serif", kSerifFile);
        registerFont("Missing File", "no/such/font.ttf");
    }

    test::FreshContext context;
};

std::string familyOf(FontResolver& resolver, const std::optional<std::string>& name) {
    const char* family = pango_font_description_get_family(resolver.resolve(name));
    return family ? family : "";
}

TEST_F(FontTest, ResolvesToTheFamilyTheFileCarries) {
    PangoFontMap* map = pango_cairo_font_map_new();
    {
        FontResolver resolver(map);
        EXPECT_EQ(familyOf(resolver, "Our Serif"), "DejaVu Serif");
        for (const auto& name : {std::optional<std::string>("Missing File"), std::optional<std::string>("Unknown"),
                                 std::optional<std::string>()}) {
            EXPECT_EQ(familyOf(resolver, name), FontResolver::kFallbackFamily) << name.value_or("(none)");
        }
        // Cached per name: the same description comes back.
        EXPECT_EQ(resolver.resolve("Our Serif"), resolver.resolve("Our Serif"));
    }
    g_object_unref(map);
}

// The rendered pixels of one line of text in the named font.
std::vector<std::uint32_t> textPixels(const std::optional<std::string>& font, const std::string& text) {
    test::RenderStage s(160, 40);
    auto field = TextField::make();
    field->setBox(160, 40);
    TextFormat format;
    format.font = font;
    format.size = 20;
    format.color = 0xFFFFFF;
    field->setDefaultTextFormat(format);
    field->setText(text);
    s.stage->addChild(field);
    s.render();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 160; ++x) pixels.push_back(s.pixel(x, y));
    }
    return pixels;
}

int inked(const std::vector<std::uint32_t>& pixels) {
    int n = 0;
    for (std::uint32_t p : pixels) n += p != 0xFF000000u;
    return n;
}

TEST_F(FontTest, DrawsWithTheRegisteredFileOrTheFallback) {
    auto fallback = textPixels(std::nullopt, "Agile fox");
    EXPECT_GT(inked(fallback), 100);
    EXPECT_NE(textPixels("Our Serif", "Agile fox"), fallback);
    EXPECT_EQ(textPixels("Unknown", "Agile fox"), fallback);
    EXPECT_EQ(textPixels("Missing File", "Agile fox"), fallback);
}

TEST_F(FontTest, CjkFallbackDrawsKatakana) {
    // U+30FB KATAKANA MIDDLE DOT and a few kana: the fallback chain must find a CJK font.
    EXPECT_GT(inked(textPixels(std::nullopt, "\xE3\x83\xBB")), 4);
    EXPECT_GT(inked(textPixels("Our Serif", "\xE3\x83\x86\xE3\x82\xA3\xE3\x83\xAB\xE3\x83\x8A")), 40);
}

}  // namespace
}  // namespace tirna
