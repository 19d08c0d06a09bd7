/*
 * Tests `Assets`, the global registry that loads asset libraries from JSON manifests by name and
 * hands out texts, fonts and movie clips by identifier. An identifier is either "library:name" or
 * a bare name, which is looked up in the "default" library. The fixture registers a font class and
 * sets the root path and the manifest paths for "default" and "clips". It also installs a fake PNG
 * decoder that counts decodes. The tests cover loading and replacing libraries, failure texts,
 * fonts, independent symbol instances, text field and shape descriptions, tweened frames, shared
 * bitmap data, and libraries built in code.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/assets/Assets.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/runtime/Failure.h"
#include "tests/platform/assets/FakeDecoder.h"
#include "tests/platform/assets/TestFiles.h"
#include "tests/platform/assets/TestFonts.h"
#include "tests/support/FailureText.h"
#include "tests/support/FreshContext.h"

namespace tirna {
namespace {

using test::failureText;

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The font class is registered before any manifest refers to it, since the class-backed
        // font asset in the default manifest names it.
        testfonts::ClassyMediaFont::classInfo();  // as the program registers its classes at start
        Assets::setDefaultRootPath(Text(root));
        Assets::libraryPaths()["default"] = root + "manifest/default.json";
        Assets::libraryPaths()["clips"] = root + "lib/clips.json";
        // The decoder increments the shared counter on each decode, so tests can count decodes per
        // library.
        Assets::setImageDecoder(testfiles::fakePngDecoder(decodes));
    }

    // Finds a direct child by name and casts it to `T`. A miss or a wrong type records a test
    // failure and returns null, so callers still guard with `ASSERT`.
    template <class T>
    static std::shared_ptr<T> child(const DisplayContainerPtr& parent, std::string_view name) {
        auto found = parent->getChildByName(name);
        EXPECT_TRUE(found) << name;
        auto typed = std::dynamic_pointer_cast<T>(found);
        EXPECT_TRUE(typed) << name;
        return typed;
    }

    test::FreshContext context;
    const std::string root = std::string(TIRNA_FIXTURES) + "/assets/";
    // The counter is held by a shared pointer so the decoder and the test see the same count.
    std::shared_ptr<int> decodes = std::make_shared<int>(0);
};

TEST_F(AssetsTest, LoadsALibraryByNameThroughItsPathAndTheRootPath) {
    // No library is registered until `loadLibrary` is called for it.
    EXPECT_EQ(Assets::getLibrary("default"), nullptr);
    AssetLibraryPtr library = Assets::loadLibrary("default");
    ASSERT_TRUE(library);
    EXPECT_EQ(Assets::getLibrary("default"), library);
    EXPECT_EQ(library->name(), "default");
    // The source is the path registered for the name, not a path under the root.
    EXPECT_EQ(library->source(), root + "manifest/default.json");

    // The text asset's path is under the root path; its bytes come back as UTF-8.
    const Text expected("<all><serif><data>こんにちは</data></serif></all>\n");
    EXPECT_EQ(Assets::getText("mySaying"), expected);
    EXPECT_EQ(Assets::getText("default:mySaying"), expected);

    // Loading again replaces the registered library.
    AssetLibraryPtr again = Assets::loadLibrary("default");
    // Each load builds a new library object, and the registry then holds the newer one.
    EXPECT_NE(again, library);
    EXPECT_EQ(Assets::getLibrary("default"), again);
}

// Each failure text ends with the requested identifier in parentheses. A bare identifier is
// reported against the "default" library, and an unknown library prefix is reported as not loaded.
TEST_F(AssetsTest, MissesAreFailuresNamingTheIdentifier) {
    Assets::loadLibrary("default");
    Assets::loadLibrary("clips");
    struct Case {
        std::function<void()> call;
        std::string text;
    };
    const Case cases[] = {
        {[] { Assets::getMovieClip("tirna:MBack"); }, "Library \"tirna\" is not loaded (tirna:MBack)"},
        {[] { Assets::getMovieClip("clips:MBack"); }, "No symbol \"MBack\" in library \"clips\" (clips:MBack)"},
        {[] { Assets::getMovieClip("Panel"); }, "No symbol \"Panel\" in library \"default\" (Panel)"},
        {[] { Assets::getFont("font/x.ttf"); }, "No font asset \"font/x.ttf\" in library \"default\" (font/x.ttf)"},
        {[] { Assets::getFont("clips:font/classy.ttf"); },
         "No font asset \"font/classy.ttf\" in library \"clips\" (clips:font/classy.ttf)"},
        {[] { Assets::getText("yourSaying"); }, "No text asset \"yourSaying\" in library \"default\" (yourSaying)"},
        {[] { Assets::getText("other:mySaying"); }, "Library \"other\" is not loaded (other:mySaying)"},
        {[] { Assets::loadLibrary("nowhere"); }, "No library path is registered for library \"nowhere\""},
    };
    for (const Case& c : cases) EXPECT_EQ(failureText(c.call), c.text);

    // After `reset()`, not even "default" is loaded, so a bare identifier fails on the missing
    // library rather than the missing asset.
    Assets::reset();
    EXPECT_EQ(failureText([] { Assets::getFont("font/classy.ttf"); }),
              "Library \"default\" is not loaded (font/classy.ttf)");
}

// A manifest naming a missing file fails with the manifest path, the asset kind and name, and the
// file path, and the library is not registered.
TEST_F(AssetsTest, ManifestNamingAMissingFileFailsAndRegistersNothing) {
    Assets::libraryPaths()["broken"] = root + "manifest/missing-text.json";
    EXPECT_EQ(failureText([] { Assets::loadLibrary("broken"); }),
              root + "manifest/missing-text.json: text \"mySaying\": cannot read \"" + root +
                  "text/not-there.xml\": no such file");
    EXPECT_EQ(Assets::getLibrary("broken"), nullptr);

    Assets::libraryPaths()["gone"] = root + "manifest/gone.json";
    // When the manifest itself is missing, the message names the library and the manifest path
    // instead.
    EXPECT_EQ(failureText([] { Assets::loadLibrary("gone"); }),
              "Cannot read library \"gone\" from \"" + root + "manifest/gone.json\": no such file");
}

TEST_F(AssetsTest, FontsComeAsNewDisplayFontsCopyingTheLibraryFont) {
    Assets::loadLibrary("default");
    // Class-backed: the class's name stands although its file is missing; its own relative
    // path is kept, not put under the root path.
    FontPtr classy = Assets::getFont("font/classy.ttf");
    EXPECT_EQ(classy->fontName(), Text("Classy Sans"));
    EXPECT_EQ(classy->className(), "display.Font");
    EXPECT_EQ(classy->fontPath(), Text(testfonts::ClassyTag::path));
    EXPECT_FALSE(classy->glyphSource());
    // Each `getFont` call returns a new font object rather than the library's own.
    EXPECT_NE(Assets::getFont("font/classy.ttf"), classy);

    // Path-backed with no file: an empty font, fontName null.
    FontPtr plain = Assets::getFont("default:font/plain.ttf");
    // The manifest gives this font the path font/not-shipped.ttf, which is resolved under the root
    // path.
    EXPECT_TRUE(plain->fontName().isNull());
    EXPECT_EQ(plain->fontPath(), Text(root + "font/not-shipped.ttf"));
}

TEST_F(AssetsTest, PathFontTakesItsNameFromTheFile) {
    // Writes a real font file into a scratch directory, so the name must come from reading the
    // file; `fileName` is the last path component.
    testfiles::ScratchDir dir("paths");
    dir.write("font/m.otf", testfiles::fontNamed(u"Mushin"));
    // A minimal manifest with one font whose relative path is resolved under the scratch root.
    dir.write("m.json", std::string(R"({"version": 1, "fonts": {"font/m.otf": {"path": "font/m.otf"}}})"));
    Assets::setDefaultRootPath(Text(dir.root()));
    Assets::libraryPaths()["default"] = dir.file("m.json");
    Assets::loadLibrary("default");
    FontPtr font = Assets::getFont("font/m.otf");
    EXPECT_EQ(font->fontName(), Text("Mushin"));
    EXPECT_EQ(font->fileName(), Text("m.otf"));
    EXPECT_TRUE(font->glyphSource());
}

// Two requests for the same symbol build separate trees, so state changed in one does not show in
// the other.
TEST_F(AssetsTest, NestedSymbolsGiveIndependentInstancesWithNamedChildren) {
    Assets::loadLibrary("clips");
    MovieClipPtr a = Assets::getMovieClip("clips:Bubble");
    MovieClipPtr b = Assets::getMovieClip("clips:Bubble");
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->totalFrames(), 3);
    // The top-level clip plays from creation; the one-frame inner clip does not.
    EXPECT_TRUE(a->isPlaying());

    auto innerA = child<MovieClip>(a, "SerifM");
    auto innerB = child<MovieClip>(b, "SerifM");
    ASSERT_TRUE(innerA && innerB);
    EXPECT_NE(innerA, innerB);
    EXPECT_EQ(innerA->totalFrames(), 1);
    EXPECT_FALSE(innerA->isPlaying());
    auto txtA = child<TextField>(innerA, "txt");
    auto txtB = child<TextField>(innerB, "txt");
    ASSERT_TRUE(txtA && txtB);
    EXPECT_NE(txtA, txtB);
    txtA->setText("only in a");
    // Setting text on a's field leaves b's text null.
    EXPECT_TRUE(txtB->text().isNull());

    // The bubble's drawing is one shape of two parts, bottom layer first.
    auto shape = std::dynamic_pointer_cast<Shape>(a->getChildAt(0));
    ASSERT_TRUE(shape);
    // The bubble's drawing is a single `Shape` child that holds both parts.
    ASSERT_EQ(shape->parts().size(), 2u);
    EXPECT_EQ(shape->parts()[0].kind, ShapeData::Kind::Ellipse);
    EXPECT_EQ(shape->parts()[1].kind, ShapeData::Kind::Path);
    EXPECT_EQ(shape->parts()[1].fill, ShapeData::Fill::solid(0xFFFFFF));
}

TEST_F(AssetsTest, TextFieldsAndShapesCarryTheLibraryDescription) {
    Assets::loadLibrary("clips");
    MovieClipPtr panel = Assets::getMovieClip("clips:Panel");
    auto txt = child<TextField>(panel, "txt");
    ASSERT_TRUE(txt);
    // These values come from the clips manifest's description of the Panel symbol.
    EXPECT_EQ(txt->boxWidth(), 180);
    EXPECT_EQ(txt->boxHeight(), 60);
    EXPECT_EQ(txt->text(), Text("..."));
    EXPECT_TRUE(txt->wordWrap());
    EXPECT_TRUE(txt->multiline());
    EXPECT_EQ(txt->x(), 10);
    EXPECT_EQ(txt->y(), 10);
    const TextFormat& fmt = txt->defaultTextFormat();
    EXPECT_EQ(fmt.font, "irohakakuC ExtraLight");
    EXPECT_EQ(fmt.size, 18);
    EXPECT_EQ(fmt.color, 0x402010u);
    EXPECT_EQ(fmt.align, TextAlign::Center);
    EXPECT_EQ(fmt.bold, true);
    // An italic flag absent from the description stays unset rather than false.
    EXPECT_FALSE(fmt.italic.has_value());

    auto shape = std::dynamic_pointer_cast<Shape>(panel->getChildAt(0));
    ASSERT_TRUE(shape);
    ASSERT_EQ(shape->parts().size(), 1u);
    const ShapeData& part = shape->parts()[0];
    EXPECT_EQ(part.kind, ShapeData::Kind::RoundedRect);
    EXPECT_EQ(part.cornerRadius, 12);
    EXPECT_EQ(part.fill.kind, ShapeData::Fill::Kind::LinearGradient);
    EXPECT_EQ(part.fill.y2, 80);
    // Each stop is checked as its position, color and alpha.
    EXPECT_EQ(part.fill.stops, (std::vector<ShapeData::GradientStop>{{0, 0xFFF8E0, 1}, {1, 0xF0D8A0, 0.9}}));
    EXPECT_EQ(part.stroke.width, 2);
    EXPECT_EQ(part.stroke.color, 0x806040u);
}

// Tween values are linear between keyframes. At frame 3, x is 0 + (3-1)/(5-1) × 40 = 20. At frame
// 8, y is 0 + (8-5)/(10-5) × 50 = 30, and alpha is 1 − 0.6 = 0.4.
TEST_F(AssetsTest, TweenedChildrenAtChosenFrames) {
    Assets::loadLibrary("clips");
    struct Expect {
        int frame;
        double x, y, alpha;
        bool blinkVisible;
    };
    // Keyframes: 1 (0, 0), 5 (x 40, y held), 10 (y 50, alpha 0, x held); "blink" spans 3..5.
    const Expect expects[] = {
        {1, 0, 0, 1, false}, {3, 20, 0, 1, true}, {5, 40, 0, 1, true}, {8, 40, 30, 0.4, false}, {10, 40, 50, 0, false},
    };
    MovieClipPtr jumping = Assets::getMovieClip("clips:Mover");
    for (const Expect& e : expects) {
        jumping->gotoAndStop(e.frame);
        auto ball = jumping->getChildByName("ball");
        EXPECT_DOUBLE_EQ(ball->x(), e.x) << "frame " << e.frame;
        EXPECT_DOUBLE_EQ(ball->y(), e.y) << "frame " << e.frame;
        EXPECT_NEAR(ball->alpha(), e.alpha, 1e-12) << "frame " << e.frame;
        EXPECT_EQ(jumping->getChildByName("blink")->visible(), e.blinkVisible) << "frame " << e.frame;
    }

    // The same by playing: the clip plays from creation, one frame per tick.
    MovieClipPtr playing = Assets::getMovieClip("clips:Mover");
    // Starting at frame 1, seven advances reach frame 8.
    for (int tick = 0; tick < 7; ++tick) playing->advanceFrame();
    EXPECT_EQ(playing->currentFrame(), 8);
    EXPECT_DOUBLE_EQ(playing->getChildByName("ball")->y(), 30);
    EXPECT_FALSE(playing->getChildByName("blink")->visible());
}

TEST_F(AssetsTest, BitmapsAreDecodedOncePerLibraryAndShared) {
    Assets::loadLibrary("clips");
    // The bitmap is decoded once, while the library loads, before any clip asks for it.
    EXPECT_EQ(*decodes, 1);
    auto first = std::dynamic_pointer_cast<Bitmap>(Assets::getMovieClip("clips:Mover")->getChildByName("blink"));
    auto second = std::dynamic_pointer_cast<Bitmap>(Assets::getMovieClip("clips:Mover")->getChildByName("blink"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // Separate Bitmap objects share one decoded `bitmapData`, and no further decode happens.
    EXPECT_EQ(first->bitmapData(), second->bitmapData());
    EXPECT_EQ(first->bitmapData()->width(), 2);
    EXPECT_EQ(first->bitmapData()->height(), 3);
    EXPECT_EQ(*decodes, 1);
}

TEST_F(AssetsTest, BitmapsWithoutADecoderFailNamingTheBitmap) {
    // Without a decoder, the clips library fails at load time on its bitmap.
    Assets::setImageDecoder(nullptr);
    EXPECT_EQ(
        failureText([] { Assets::loadLibrary("clips"); }),
        root + "lib/clips.json: bitmap \"dot\": no image decoder is installed to decode \"" + root + "img/dot.png\"");
    // The failed load leaves no library registered under the name.
    EXPECT_EQ(Assets::getLibrary("clips"), nullptr);
}

TEST_F(AssetsTest, LibrariesBuiltInCodeCanBeRegistered) {
    auto library = std::make_shared<AssetLibrary>("made");
    auto timeline = std::make_shared<Timeline>(2);
    timeline->addLayer(
        "dot", [] { return Shape::make(ShapeData::rect(0, 0, 1, 1)); }, 1, 2);
    library->addSymbol("Dot", timeline);
    library->addText("hello", "Hello");
    Assets::registerLibrary("made", library);
    EXPECT_EQ(Assets::getLibrary("made"), library);
    EXPECT_EQ(Assets::getMovieClip("made:Dot")->totalFrames(), 2);
    EXPECT_EQ(Assets::getText("made:hello"), Text("Hello"));
    // A null library is refused with a Failure.
    EXPECT_THROW(Assets::registerLibrary("none", nullptr), Failure);
}

}  // namespace
}  // namespace tirna
