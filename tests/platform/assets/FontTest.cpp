#include <gtest/gtest.h>

#include <filesystem>

#include "platform/assets/Font.h"
#include "platform/assets/FontRegistry.h"
#include "platform/assets/MediaFont.h"
#include "platform/assets/SfntNames.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Failure.h"
#include "tests/platform/assets/TestFiles.h"
#include "tests/platform/assets/TestFonts.h"
#include "tests/support/FailureText.h"
#include "tests/support/FreshContext.h"

namespace tirna {
namespace {

using test::failureText;
using testfiles::makeSfnt;
using testfiles::ScratchDir;
using testfiles::utf16be;

// ---- family names out of sfnt files

TEST(SfntNames, PicksTheFamilyNameByPlatformAndLanguage) {
    const std::vector<std::uint8_t> macCafe = {'C', 'a', 'f', 0x8E};  // 0x8E is é in Mac Roman
    struct Case {
        const char* what;
        std::vector<testfiles::NameRecord> records;
        std::optional<std::string> family;
    };
    const Case cases[] = {
        {"Windows US English", {{3, 1, 0x409, 1, utf16be(u"Mushin")}}, "Mushin"},
        {"Windows English beats other Windows languages and Mac",
         {{1, 0, 0, 1, testfiles::bytesOf("MacName")},
          {3, 1, 0x411, 1, utf16be(u"Japanese")},
          {3, 1, 0x409, 1, utf16be(u"English")}},
         "English"},
        {"any Windows record beats Mac",
         {{1, 0, 0, 1, testfiles::bytesOf("MacName")}, {3, 1, 0x411, 1, utf16be(u"いろは")}},
         "いろは"},
        {"Mac Roman decoded", {{1, 0, 0, 1, macCafe}}, "Café"},
        {"surrogate pair", {{3, 10, 0x409, 1, utf16be(u"A\U0001F600")}}, "A\U0001F600"},
        {"unpaired surrogate", {{3, 1, 0x409, 1, utf16be(u"A\xD800")}}, "A\uFFFD"},
        {"other name ids only",
         {{3, 1, 0x409, 2, utf16be(u"Regular")}, {3, 1, 0x409, 4, utf16be(u"Full")}},
         std::nullopt},
        {"undecodable platforms only",
         {{0, 3, 0, 1, utf16be(u"Uni")}, {1, 1, 0, 1, testfiles::bytesOf("x")}},
         std::nullopt},
        {"empty Windows record falls back to Mac",
         {{3, 1, 0x409, 1, {}}, {1, 0, 0, 1, testfiles::bytesOf("Mac")}},
         "Mac"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SfntNames::familyName(makeSfnt(c.records)), c.family) << c.what;
    }
}

TEST(SfntNames, AcceptsOnlySingleSfntFiles) {
    const std::vector<testfiles::NameRecord> records = {{3, 1, 0x409, 1, utf16be(u"Name")}};
    EXPECT_EQ(SfntNames::familyName(makeSfnt(records, 0x4F54544F)), "Name");        // 'OTTO'
    EXPECT_EQ(SfntNames::familyName(makeSfnt(records, 0x74746366)), std::nullopt);  // 'ttcf'
    EXPECT_EQ(SfntNames::familyName(makeSfnt(records, 0x774F4646)), std::nullopt);  // 'wOFF'
    EXPECT_EQ(SfntNames::familyName(testfiles::bytesOf("<html>not a font</html>")), std::nullopt);
    EXPECT_EQ(SfntNames::familyName({}), std::nullopt);
}

TEST(SfntNames, EveryTruncationGivesNoNameAndReadsNothingOutside) {
    // The string is the last thing in the file, so every cut damages it or what leads to it.
    const auto full = makeSfnt({{3, 1, 0x409, 1, utf16be(u"Mushin")}});
    ASSERT_EQ(SfntNames::familyName(full), "Mushin");
    for (std::size_t n = 0; n < full.size(); ++n) {
        const std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(SfntNames::familyName(cut), std::nullopt) << "cut at " << n;
    }
}

TEST(SfntNames, OffsetsPointingOutsideAreIgnored) {
    auto data = makeSfnt({{3, 1, 0x409, 1, utf16be(u"Mushin")}});
    // Table record offset (bytes 20..23) far beyond the file.
    auto badTable = data;
    badTable[20] = 0x7F;
    EXPECT_EQ(SfntNames::familyName(badTable), std::nullopt);
    // Name count (bytes 30..31) claiming more records than the table holds.
    auto badCount = data;
    badCount[30] = 0xFF;
    EXPECT_EQ(SfntNames::familyName(badCount), std::nullopt);
    // String offset of the record (bytes 44..45) beyond the string storage.
    auto badString = data;
    badString[44] = 0xFF;
    EXPECT_EQ(SfntNames::familyName(badString), std::nullopt);
}

// ---- the media-layer font and its construction protocol

// A media font made as a subclass's by-name constructor makes one: its path and preset name
// first, then the constructor step with the name given to it. A null Text leaves a field unset.
std::shared_ptr<MediaFont> constructed(const Text& path, const Text& preset = Text(), const Text& given = Text()) {
    auto font = std::make_shared<MediaFont>();
    font->setFontPath(path);
    font->setName(preset);
    font->init(given);
    return font;
}

TEST(MediaFont, PresetNameStandsWhateverTheFileCarries) {
    ScratchDir dir("font");
    dir.write("font/Other.ttf", testfiles::fontNamed(u"Some Other Family"));
    auto font = constructed(dir.file("font/Other.ttf"), "Mushin");
    EXPECT_EQ(font->name(), Text("Mushin"));
    EXPECT_EQ(font->fileName(), Text("Other.ttf"));
    ASSERT_TRUE(font->glyphSource());
    EXPECT_EQ(*font->glyphSource(), testfiles::fontNamed(u"Some Other Family"));
}

TEST(MediaFont, FontWithoutNameTakesTheFileFamily) {
    ScratchDir dir("font");
    dir.write("a.ttf", testfiles::fontNamed(u"いろは角"));
    auto font = constructed(dir.file("a.ttf"));
    EXPECT_EQ(font->name(), Text("いろは角"));

    // A name given to the constructor step beats both the preset and the file.
    auto given = constructed(dir.file("a.ttf"), "Preset", "Given");
    EXPECT_EQ(given->name(), Text("Given"));
}

TEST(MediaFont, MissingOrUnreadableFileIsNoFailure) {
    ScratchDir dir("font");
    dir.write("dir-not-file/x", std::string("x"));
    for (const std::string& path : {std::string("no-such-dir/mushin.otf"), dir.file("dir-not-file"), std::string()}) {
        std::shared_ptr<MediaFont> named;
        EXPECT_NO_THROW(named = constructed(path, "Mushin")) << path;
        EXPECT_EQ(named->name(), Text("Mushin")) << path;
        EXPECT_EQ(named->fontPath(), Text(path));
        EXPECT_FALSE(named->glyphSource()) << path;

        auto unnamed = constructed(path);
        EXPECT_TRUE(unnamed->name().isNull()) << path;
    }
    // Without a path nothing is loaded and no file name is recorded.
    auto bare = constructed(Text());
    EXPECT_TRUE(bare->fileName().isNull());
    EXPECT_FALSE(bare->glyphSource());
}

TEST(MediaFont, RelativePathIsOpenedFromTheWorkingDirectoryExactlyAsWritten) {
    ScratchDir dir("font");
    dir.write("font/Mushin.otf", testfiles::fontNamed(u"Mushin"));
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.file(""));
    auto exact = constructed("font/Mushin.otf");
    auto otherCase = constructed("font/mushin.otf");
    std::filesystem::current_path(previous);

    EXPECT_TRUE(exact->glyphSource());
    EXPECT_EQ(exact->name(), Text("Mushin"));
    EXPECT_FALSE(otherCase->glyphSource());
}

// ---- class records and by-name access

TEST(FontClasses, RecordsConstructAndTestByName) {
    const ClassRecord* media = MediaFont::classInfo();
    const ClassRecord* display = Font::classInfo();
    auto& registry = ClassRegistry::global();
    EXPECT_EQ(registry.find("media.Font"), media);
    EXPECT_EQ(registry.find("display.Font"), display);
    EXPECT_EQ(display->superclass, media);

    auto named = registry.create("display.Font", {Value("Serif")}).as<Font>();
    ASSERT_TRUE(named);
    EXPECT_EQ(named->fontName(), Text("Serif"));
    EXPECT_TRUE(registry.create("media.Font", {}).as<MediaFont>()->name().isNull());
    auto empty = display->createEmpty().as<Font>();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->name().isNull());
    EXPECT_TRUE(empty->fontPath().isNull());

    EXPECT_TRUE(registry.isInstance(Value(named), "media.Font"));
    EXPECT_TRUE(registry.isInstance(Value(testfonts::DisplayMushin::make()), "display.Font"));
    EXPECT_FALSE(registry.isInstance(Value(std::make_shared<MediaFont>()), "display.Font"));
    EXPECT_EQ(testfonts::DisplayMushin::make()->className(), "test.DisplayMushin");
}

TEST(FontClasses, ByNameFields) {
    auto font = std::make_shared<Font>();
    font->setMember("__fontPath", Value("font/x.ttf"));
    font->setMember("fontName", Value("Via fontName"));
    EXPECT_EQ(font->fontPath(), Text("font/x.ttf"));
    EXPECT_EQ(font->getMember("name"), Value("Via fontName"));
    font->setMember("name", Value("Via name"));
    EXPECT_EQ(font->getMember("fontName"), Value("Via name"));
    // fontName is a property of the display-layer font only.
    EXPECT_TRUE(font->getMember("fontName", false).isNull());
    auto media = std::make_shared<MediaFont>();
    EXPECT_TRUE(media->getMember("fontName").isNull());
    EXPECT_THROW(media->setMember("fontName", Value("x")), Failure);
    std::vector<std::string> fields;
    font->listFields(fields);
    EXPECT_EQ(fields, (std::vector<std::string>{"name", "__fontPath"}));
}

TEST(FontClasses, CopyTakesEveryFontFieldAndSharesTheGlyphSource) {
    ScratchDir dir("font");
    dir.write("font/m.otf", testfiles::fontNamed(u"File Family"));
    auto source = constructed(dir.file("font/m.otf"), "Mushin");

    FontPtr copy = Font::copyOf(*source);
    EXPECT_NE(copy.get(), static_cast<MediaFont*>(source.get()));
    EXPECT_EQ(copy->className(), "display.Font");
    EXPECT_EQ(copy->fontName(), Text("Mushin"));
    EXPECT_EQ(copy->fontPath(), source->fontPath());
    EXPECT_EQ(copy->fileName(), Text("m.otf"));
    EXPECT_EQ(copy->glyphSource(), source->glyphSource());  // the same bytes, not a re-read

    // Copying an empty font gives an empty font: fontName null.
    EXPECT_TRUE(Font::copyOf(MediaFont())->fontName().isNull());
}

// ---- the font registry

class FontRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered up front, as a program registers its classes at start.
        testfonts::DisplayIroha::classInfo();
        testfonts::DisplayMushin::classInfo();
        testfonts::ClassyMediaFont::classInfo();
    }

    test::FreshContext context;
};

TEST_F(FontRegistryTest, RegistersInOrderAndFindsByName) {
    FontPtr iroha = FontRegistry::registerFont(testfonts::DisplayIroha::classInfo());
    FontPtr mushin = FontRegistry::registerFont("test.DisplayMushin");
    ASSERT_EQ(FontRegistry::registeredFonts().size(), 2u);
    EXPECT_EQ(FontRegistry::registeredFonts()[0], iroha);
    EXPECT_EQ(FontRegistry::registeredFonts()[1], mushin);
    // Filed under the class's name although the file is missing.
    EXPECT_EQ(FontRegistry::findFont("irohakakuC ExtraLight"), iroha);
    EXPECT_EQ(FontRegistry::findFont("Mushin"), mushin);
    EXPECT_EQ(iroha->fontPath(), Text(testfonts::IrohaTag::path));
    EXPECT_FALSE(iroha->glyphSource());
    EXPECT_EQ(FontRegistry::findFont("mushin"), nullptr);

    // A second registration is a new instance; the newest is the one found by name.
    FontPtr again = FontRegistry::registerFont(testfonts::DisplayMushin::classInfo());
    EXPECT_NE(again, mushin);
    EXPECT_EQ(FontRegistry::registeredFonts().size(), 3u);
    EXPECT_EQ(FontRegistry::findFont("Mushin"), again);
}

TEST_F(FontRegistryTest, RejectsWhatIsNotADisplayFont) {
    EXPECT_EQ(failureText([] { FontRegistry::registerFont(testfonts::ClassyMediaFont::classInfo()); }), "Invalid Cast");
    EXPECT_EQ(failureText([] { FontRegistry::registerFont("no.such.Font"); }), "Class not found: no.such.Font");
    EXPECT_TRUE(FontRegistry::registeredFonts().empty());
}

}  // namespace
}  // namespace tirna
