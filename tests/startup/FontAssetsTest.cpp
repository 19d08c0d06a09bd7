#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Font.h"
#include "platform/assets/FontRegistry.h"
#include "platform/assets/MediaFont.h"
#include "platform/runtime/ClassRegistry.h"
#include "startup/FontAssets.h"
#include "tests/platform/assets/TestFiles.h"
#include "tests/startup/StartupTestSupport.h"

namespace tirna::test {
namespace {

struct FontClass {
    const char* className;
    bool display;
    const char* path;
    const char* name;
};

const FontClass kFontClasses[] = {
    {"__ASSET__DISPLAY__font_irohakakuc_extralight_ttf", true, "font/irohakakuC-ExtraLight.ttf",
     "irohakakuC ExtraLight"},
    {"__ASSET__DISPLAY__font_mushin_otf", true, "font/mushin.otf", "Mushin"},
    {"__ASSET__font_irohakakuc_extralight_ttf", false, "font/irohakakuC-ExtraLight.ttf", "irohakakuC ExtraLight"},
    {"__ASSET__font_mushin_otf", false, "font/mushin.otf", "Mushin"},
};

// Each test runs in a working directory of its own: the font files are looked up there.
class FontAssetsTest : public RegisteredClassesTest {
protected:
    MediaFontPtr make(const FontClass& c, const std::vector<Value>& args = {}) {
        Value v = ClassRegistry::global().create(c.className, args);
        auto font = v.as<MediaFont>();
        EXPECT_TRUE(font) << c.className;
        return font;
    }

    FreshContext context;
    ScratchDir dir{"fonts"};
    WorkingDirectory cwd{dir.path()};
};

TEST_F(FontAssetsTest, ConstructionByNameGivesTheTablesNameAndPathWithoutAFontFile) {
    for (const FontClass& c : kFontClasses) {
        SCOPED_TRACE(c.className);
        const ClassRecord* record = ClassRegistry::global().find(c.className);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->superclass, c.display ? Font::classInfo() : MediaFont::classInfo());
        EXPECT_TRUE(record->staticNames.empty());
        EXPECT_TRUE(record->memberNames().empty());
        EXPECT_FALSE(record->readStatic("name"));
        EXPECT_FALSE(record->writeStatic("name", Value("x")));

        // A missing file is no failure: the font keeps its name and path and loads nothing.
        MediaFontPtr font;
        ASSERT_NO_THROW(font = make(c));
        ASSERT_TRUE(font);
        EXPECT_EQ(font->name(), Text(c.name));
        EXPECT_EQ(font->fontPath(), Text(c.path));
        EXPECT_FALSE(font->glyphSource());
        EXPECT_EQ(font->className(), c.className);
        EXPECT_EQ(font->classRecord(), record);
        EXPECT_TRUE(record->test(Value(font)));
        EXPECT_EQ(font->getMember("name"), Value(c.name));
        EXPECT_EQ(font->getMember("__fontPath"), Value(c.path));
        if (c.display) {
            auto display = std::dynamic_pointer_cast<Font>(font);
            ASSERT_TRUE(display);
            EXPECT_EQ(display->fontName(), Text(c.name));
        } else {
            EXPECT_FALSE(std::dynamic_pointer_cast<Font>(font)) << "a media-layer class is no display font";
        }

        // Arguments are not read.
        MediaFontPtr withArgs = make(c, {Value("Other Name"), Value(12)});
        ASSERT_TRUE(withArgs);
        EXPECT_EQ(withArgs->name(), font->name());
        EXPECT_EQ(withArgs->fontPath(), font->fontPath());
        EXPECT_EQ(withArgs->fileName(), font->fileName());
        EXPECT_NE(withArgs, font);

        // Without running the constructor: an empty font of the class.
        auto empty = record->createEmpty().as<MediaFont>();
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->name().isNull());
        EXPECT_TRUE(empty->fontPath().isNull());
        EXPECT_TRUE(empty->fileName().isNull());
        EXPECT_FALSE(empty->glyphSource());
        EXPECT_EQ(empty->className(), c.className);
        EXPECT_TRUE(record->test(Value(empty)));
    }
    // A platform font is not an instance of a font asset class.
    EXPECT_FALSE(ClassRegistry::global().find(kFontClasses[0].className)->test(Value(std::make_shared<Font>())));
    EXPECT_FALSE(ClassRegistry::global().find(kFontClasses[1].className)->test(Value(make(kFontClasses[0]))));
}

TEST_F(FontAssetsTest, FontFileUnderTheWorkingDirectoryLoadsAndThePresetNameStands) {
    const auto bytes = testfiles::fontNamed(u"Some Other Family");
    dir.write("font/mushin.otf", std::string(bytes.begin(), bytes.end()));
    // Opened exactly as written: a lower-case copy does not stand in for the mixed-case path.
    dir.write("font/irohakakuc-extralight.ttf", std::string(bytes.begin(), bytes.end()));

    for (const FontClass& c : kFontClasses) {
        SCOPED_TRACE(c.className);
        MediaFontPtr font = make(c);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->name(), Text(c.name));
        const bool mushin = std::string(c.path) == "font/mushin.otf";
        ASSERT_EQ(static_cast<bool>(font->glyphSource()), mushin);
        if (mushin) {
            EXPECT_EQ(*font->glyphSource(), bytes);
            EXPECT_EQ(font->fileName(), Text("mushin.otf"));
        }
    }
}

TEST_F(FontAssetsTest, ShippedManifestGivesTheFontsThroughTheMediaClasses) {
    // The library "default" as the program ships it names the media-layer classes; its manifest
    // lies in the source tree, the font files (not shipped) are looked up in the working directory.
    Assets::setDefaultRootPath(Text(std::string(TIRNA_SOURCE_DIR) + "/assets/"));
    Assets::libraryPaths()["default"] = std::string(TIRNA_SOURCE_DIR) + "/assets/manifest/default.json";
    AssetLibraryPtr library = Assets::loadLibrary("default");

    for (const FontClass& c : kFontClasses) {
        if (c.display) continue;
        SCOPED_TRACE(c.path);
        const MediaFontPtr& own = library->font(c.path);
        ASSERT_TRUE(own);
        EXPECT_EQ(own->className(), c.className);
        EXPECT_EQ(own->name(), Text(c.name));
        FontPtr given = Assets::getFont(c.path);
        ASSERT_TRUE(given);
        EXPECT_EQ(given->fontName(), Text(c.name));
        EXPECT_NE(given, own);
    }
}

}  // namespace
}  // namespace tirna::test
