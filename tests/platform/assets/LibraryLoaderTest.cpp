/*
 * Checks how LibraryLoader refuses bad library manifests, always by the exact failure text it
 * produces. The fixture fills a scratch directory with a one-pixel PNG header, a file that is not
 * a PNG, a one-letter text and a symbolic link that points to itself. loadText writes a manifest
 * to lib/bad.json, loads it with a chosen image decoder and returns the failure text with the
 * scratch root shown as {root}, or "(loaded)". String builders make one-symbol manifests, nested
 * and doubling symbol chains, long paths and many bitmaps, so each test can sit just under and
 * just over one of the loader's limits.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/assets/JsonParser.h"
#include "platform/assets/LibraryLoader.h"
#include "platform/events/Event.h"
#include "platform/runtime/Failure.h"
#include "tests/platform/assets/FakeDecoder.h"
#include "tests/platform/assets/TestFiles.h"

namespace tirna {
namespace {

// Replaces every occurrence of from, left to right; for example, the scratch root becomes "{root}"
// in each path that a failure quotes.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // The next search starts after the inserted text, so a replacement that itself contains from
    // is never replaced again and the loop cannot run forever.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
    return s;
}

class LibraryLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 24 bytes: the eight-byte signature that fakePngDecoder checks, then a chunk header whose
        // big-endian words at offsets 16 and 20 are each 1, so the decoder returns a 1x1 bitmap.
        // The explicit length is needed because the string contains zero bytes, which would
        // otherwise end it early.
        dir.write("img/dot.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01", 24));
        // Fails the signature check, so a manifest that names it gets the decoder's "not a PNG
        // file" text.
        dir.write("img/bad.png", std::string("GIF89a, not a PNG"));
        dir.write("text/a.txt", std::string("a"));
        // The link named loop points to "loop" in its own directory, meaning itself, so opening it
        // gives the symbolic-link-loop failure.
        std::filesystem::create_symlink("loop", dir.path() / "text" / "loop");
    }

    // Writes the manifest and loads it; gives the failure text with the scratch root shown as
    // {root}, or "(loaded)".
    std::string loadText(const std::string& manifest, ImageDecoder decoder = testfiles::fakePngDecoder()) {
        // Every call overwrites the same file, so tests can call loadText repeatedly and each
        // manifest is read fresh.
        dir.write("lib/bad.json", manifest);
        try {
            // Only Failure is caught here; any other exception escapes to gtest and fails the
            // test, which keeps crashes separate from proper refusals.
            LibraryLoader::load("bad", dir.file("lib/bad.json"), dir.root(), decoder);
        } catch (const Failure& e) {
            // The root appears both in the file prefix and in quoted asset paths, so replacing
            // every occurrence keeps the expected strings independent of where the scratch
            // directory is.
            return replaceAll(e.text().written(), dir.root(), "{root}");
        }
        return "(loaded)";
    }

    // Created before SetUp runs, so the files that SetUp writes land under this directory.
    testfiles::ScratchDir dir{"loader"};
};

// A manifest of one symbol "A" whose layers are given.
std::string withLayers(const std::string& layers, int frames = 10) {
    // The default of 10 frames is the clip length that the frame-span and keyframe cases measure
    // against, as in "outside the clip's 10 frames".
    return R"({"version": 1, "symbols": {"A": {"frames": )" + std::to_string(frames) + R"(, "layers": [)" + layers +
           "]}}}";
}
// A single 1x1 rect: the smallest valid shape body, added to a layer wherever a case tests some
// other field of that layer.
const std::string kRect = R"("shape": [{"type": "rect", "width": 1, "height": 1}])";
std::string rectWith(const std::string& extra) {
    // The extra field is appended after a comma and space that are already written, so it must not
    // begin with a comma itself.
    return R"({"shape": [{"type": "rect", "width": 1, "height": 1, )" + extra + "}]}";
}

TEST_F(LibraryLoaderTest, ValidationFailuresNameTheFileThePlaceAndTheField) {
    // Registers a class that is not a font, so the "className": "Event" case gets "does not make a
    // media-layer font" instead of "no class is registered".
    Event::classInfo();  // a registered class that is no font
    struct Case {
        std::string manifest;
        // Each expectation is compared after the fixed file prefix, so a case lists only the place
        // and the field.
        std::string failure;  // after "{root}lib/bad.json: "
    };
    const Case cases[] = {
        // the file as a whole
        {"{}", "missing field \"version\""},
        {R"({"version": 2})", "unsupported version 2 (this program reads version 1)"},
        {R"({"version": "1"})", "unsupported version \"1\" (this program reads version 1)"},
        {R"([1])", "must be an object"},
        {R"({"version": 1, "symbol": {}})", "unknown field \"symbol\""},
        {R"({"version": 1, "symbols": []})", "field \"symbols\" must be an object"},
        {R"({"version": 1, "symbols": {"A": {}, "A": {}}})", "line 1, column 39: duplicate field \"A\""},
        {"{\"version\": 1,\n \"x\": " + std::string(70, '[') + std::string(70, ']') + "}",
         "line 2, column 70: objects and arrays nest deeper than 64 levels"},
        // what the file held, quoted short and escaped
        {R"({"version": 1, "\u001b[2J\u0000": 1})", "unknown field \"\\x1B[2J\\x00\""},
        {"{\"version\": 1, \"symbols\": {\"A\xff\": {}}}",
         "parse error at line 1, column 30: syntax error while parsing object key - invalid string: ill-formed UTF-8 "
         "byte; last read: '\"A\\xFF'; expected string literal"},
        {R"({"version": 1, ")" + std::string(100, 'k') + R"(": 1})",
         "unknown field \"" + std::string(32, 'k') + "..." + std::string(32, 'k') + "\""},
        // symbols
        {R"({"version": 1, "symbols": {"A": {"frames": 0}}})", "symbol \"A\": frame count 0 is less than 1"},
        {R"({"version": 1, "symbols": {"A": {"frames": 100001}}})",
         "symbol \"A\": frame count 100001 is more than 100000"},
        {R"({"version": 1, "symbols": {"A": {"frames": "10"}}})",
         "symbol \"A\": field \"frames\" must be a whole number"},
        {R"({"version": 1, "symbols": {"A": {"frames": 2.5}}})",
         "symbol \"A\": field \"frames\" must be a whole number"},
        {R"({"version": 1, "symbols": {"A": {"frames": 99999999999}}})",
         "symbol \"A\": field \"frames\" is out of range"},
        {R"({"version": 1, "symbols": {"A": {"layers": {}}}})", "symbol \"A\": field \"layers\" must be an array"},
        {R"({"version": 1, "symbols": {"A": {"label": "x"}}})", "symbol \"A\": unknown field \"label\""},
        // layers
        {withLayers("{" + kRect + "}, 3"), "symbol \"A\", layer 2: must be an object"},
        {withLayers("{" + kRect + R"(}, {"symbol": "A", "colour": "#FFFFFF"})"),
         "symbol \"A\", layer 2: unknown field \"colour\""},
        {withLayers(R"({"name": 7, )" + kRect + "}"), "symbol \"A\", layer 1: field \"name\" must be a text"},
        {withLayers("{}"), "symbol \"A\", layer 1: needs exactly one of \"symbol\", \"shape\", \"bitmap\", \"text\""},
        {withLayers(R"({"symbol": "B", "bitmap": "dot"})"),
         "symbol \"A\", layer 1: needs exactly one of \"symbol\", \"shape\", \"bitmap\", \"text\""},
        {withLayers(R"({"from": 5, "to": 12, )" + kRect + "}"),
         "symbol \"A\", layer 1: frame span 5..12 is outside the clip's 10 frames"},
        {withLayers(R"({"from": 0, )" + kRect + "}"),
         "symbol \"A\", layer 1: frame span 0..10 is outside the clip's 10 frames"},
        {withLayers(R"({"from": 6, "to": 5, )" + kRect + "}"), "symbol \"A\", layer 1: frame span 6..5 is reversed"},
        {withLayers(R"({"keyframes": [{"frame": 1}, {"frame": 11}], )" + kRect + "}"),
         "symbol \"A\", layer 1, keyframe 2: frame 11 is outside the clip's 10 frames"},
        {withLayers(R"({"keyframes": [{"frame": 3}, {"frame": 3}], )" + kRect + "}"),
         "symbol \"A\", layer 1, keyframe 2: frame 3 does not come after the previous keyframe's frame 3"},
        {withLayers(R"({"keyframes": [{"x": 3}], )" + kRect + "}"),
         "symbol \"A\", layer 1, keyframe 1: missing field \"frame\""},
        {withLayers(R"({"keyframes": [{"frame": 1, "x": "3"}], )" + kRect + "}"),
         "symbol \"A\", layer 1, keyframe 1: field \"x\" must be a number"},
        {withLayers(R"({"keyframes": [{"frame": 1, "skew": 3}], )" + kRect + "}"),
         "symbol \"A\", layer 1, keyframe 1: unknown field \"skew\""},
        // numbers out of range; one too large for a double stops the parser itself
        {withLayers(R"({"shape": [{"type": "rect", "width": 1e400, "height": 1}]})"),
         "parse error at line 1, column 100: number overflow parsing '1e400'"},
        {withLayers(R"({"keyframes": [{"frame": 1, "x": -1000001}], )" + kRect + "}"),
         "symbol \"A\", layer 1, keyframe 1: field \"x\" must lie in -1000000..1000000"},
        {withLayers(R"({"keyframes": [{"frame": 1, "scaleY": 1e5}], )" + kRect + "}"),
         "symbol \"A\", layer 1, keyframe 1: field \"scaleY\" must lie in -10000..10000"},
        {withLayers(R"({"shape": [{"type": "rect", "width": 1e300, "height": 1}]})"),
         "symbol \"A\", layer 1, shape part 1: field \"width\" must lie in -1000000..1000000"},
        {withLayers(R"({"shape": [{"type": "roundedRect", "width": 1, "height": 1, "radius": 2e6}]})"),
         "symbol \"A\", layer 1, shape part 1: field \"radius\" must lie in -1000000..1000000"},
        {withLayers(rectWith(R"("stroke": {"width": 3e6, "color": "#000000"})")),
         "symbol \"A\", layer 1, shape part 1, stroke: field \"width\" must lie in -1000000..1000000"},
        {withLayers(R"({"shape": [{"type": "path", "d": "M 0 0 L 999999 0 l 2 0"}]})"),
         "symbol \"A\", layer 1, shape part 1: bad path data: Invalid path data at position 18: 'l' makes a point "
         "outside -1000000..1000000 in \"M 0 0 L 999999 0 l 2 0\""},
        {withLayers(R"({"shape": [{"type": "path", "d": "M0 0 A1e100 1e100 0 0 0 1 0"}]})"),
         "symbol \"A\", layer 1, shape part 1: bad path data: Invalid path data at position 6: number 1e100 for 'A' "
         "lies outside -1000000..1000000 in \"M0 0 A1e100 1e100 0 0 0 1 0\""},
        {withLayers(R"({"shape": [{"type": "path", "d": "M0 0 A1e-320 1e-320 0 0 0 1 0"}]})"),
         "symbol \"A\", layer 1, shape part 1: bad path data: Invalid path data at position 6: the arc 'A' with radii "
         "1e-320 and 1e-320 has no finite curve in \"M0 0 A1e-320 1e-320 0 0 0 1 0\""},
        {withLayers(R"({"text": {"width": 10, "height": 1e7}})"),
         "symbol \"A\", layer 1, text: field \"height\" must lie in -1000000..1000000"},
        // symbol references
        {withLayers(R"({"symbol": "B"})"), "symbol \"A\", layer 1: no symbol \"B\" in this library"},
        {withLayers(R"({"symbol": "A"})"), "symbol \"A\", layer 1: symbol \"A\" contains itself (A -> A)"},
        {R"({"version": 1, "symbols": {"A": {"layers": [{"symbol": "B"}]}, "B": {"layers": [{"symbol": "A"}]}}})",
         "symbol \"B\", layer 1: symbol \"A\" contains itself (A -> B -> A)"},
        // shapes, fills, colours
        {withLayers(R"({"shape": []})"), "symbol \"A\", layer 1: field \"shape\" must hold at least one part"},
        {withLayers(R"({"shape": [{"type": "circle"}]})"),
         "symbol \"A\", layer 1, shape part 1: field \"type\" must be \"rect\", \"roundedRect\", \"ellipse\" or \"path\", not \"circle\""},
        {withLayers(R"({"shape": [{"type": "rect", "width": 1}]})"),
         "symbol \"A\", layer 1, shape part 1: missing field \"height\""},
        {withLayers(R"({"shape": [{"type": "rect", "width": -1, "height": 1}]})"),
         "symbol \"A\", layer 1, shape part 1: field \"width\" must not be negative"},
        {withLayers(R"({"shape": [{"type": "rect", "radius": 3, "width": 1, "height": 1}]})"),
         "symbol \"A\", layer 1, shape part 1: unknown field \"radius\""},
        {withLayers(rectWith(R"("fill": "#12345")")),
         "symbol \"A\", layer 1, shape part 1: field \"fill\" is not a colour: \"#12345\" (expected \"#RRGGBB\")"},
        {withLayers(rectWith(R"("fill": {"type": "solid", "color": "red"})")),
         "symbol \"A\", layer 1, shape part 1, fill: field \"color\" is not a colour: \"red\" (expected \"#RRGGBB\")"},
        {withLayers(rectWith(R"("fill": {"type": "linear", "x1": 0, "y1": 0, "x2": 1, "y2": 0})")),
         "symbol \"A\", layer 1, shape part 1, fill: missing field \"stops\""},
        {withLayers(rectWith(
             R"("fill": {"type": "radial", "cx": 0, "cy": 0, "r": 1, "stops": [{"offset": 0, "color": "#000000"}, {"offset": 1, "color": "#GG0000"}]})")),
         "symbol \"A\", layer 1, shape part 1, fill, stop 2: field \"color\" is not a colour: \"#GG0000\" (expected \"#RRGGBB\")"},
        {withLayers(rectWith(
             R"("fill": {"type": "linear", "x1": 0, "y1": 0, "x2": 1, "y2": 0, "stops": [{"offset": 0.5, "color": "#000000"}, {"offset": 0.2, "color": "#000000"}]})")),
         "symbol \"A\", layer 1, shape part 1, fill, stop 2: offsets must not decrease"},
        {withLayers(rectWith(R"("fill": {"type": "pattern"})")),
         "symbol \"A\", layer 1, shape part 1, fill: field \"type\" must be \"solid\", \"linear\" or \"radial\", not \"pattern\""},
        {withLayers(rectWith(R"("stroke": {"width": 1, "colour": "#000000"})")),
         "symbol \"A\", layer 1, shape part 1, stroke: unknown field \"colour\""},
        // bitmaps and text fields in layers
        {withLayers(R"({"bitmap": "sky"})"), "symbol \"A\", layer 1: no bitmap \"sky\" in this library"},
        {withLayers(R"({"text": {"width": 10}})"), "symbol \"A\", layer 1, text: missing field \"height\""},
        {withLayers(R"({"text": {"width": 10, "height": 10, "format": {"color": "#00000"}}})"),
         "symbol \"A\", layer 1, text, format: field \"color\" is not a colour: \"#00000\" (expected \"#RRGGBB\")"},
        {withLayers(R"({"text": {"width": 10, "height": 10, "format": {"align": "middle"}}})"),
         "symbol \"A\", layer 1, text, format: field \"align\" must be \"left\", \"center\", \"right\" or \"justify\", not \"middle\""},
        {withLayers(R"({"text": {"width": 10, "height": 10, "wordWrap": "yes"}})"),
         "symbol \"A\", layer 1, text: field \"wordWrap\" must be true or false"},
        // a text to be drawn must be UTF-8: the parser itself refuses anything else, escapes of
        // lone surrogates included
        {withLayers("{\"text\": {\"width\": 1, \"height\": 1, \"text\": \"ok\xFF\xFE\"}}"),
         "parse error at line 1, column 105: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; "
         "last read: '\"ok\\xFF'"},
        {withLayers("{\"text\": {\"width\": 1, \"height\": 1, \"text\": \"\xED\xA0\x80\"}}"),
         "parse error at line 1, column 104: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; "
         "last read: '\"\\xED\\xA0'"},
        {withLayers(R"({"text": {"width": 1, "height": 1, "text": "\uD800"}})"),
         "parse error at line 1, column 109: syntax error while parsing value - invalid string: surrogate "
         "U+D800..U+DBFF must be followed by U+DC00..U+DFFF; last read: '\"\\uD800\"'"},
        {withLayers(R"({"text": {"width": 1, "height": 1, "text": "\uDFFF"}})"),
         "parse error at line 1, column 108: syntax error while parsing value - invalid string: surrogate "
         "U+DC00..U+DFFF must follow U+D800..U+DBFF; last read: '\"\\uDFFF'"},
        // asset sections
        {R"({"version": 1, "texts": {"t": {"path": "text/none.txt"}}})",
         "text \"t\": cannot read \"{root}text/none.txt\": no such file"},
        {R"({"version": 1, "texts": {"t": {"path": "text"}}})",
         "text \"t\": cannot read \"{root}text\": not a regular file"},
        {R"({"version": 1, "texts": {"t": "text/a.txt"}})", "text \"t\": must be an object"},
        {R"({"version": 1, "texts": {"t": {"path": "text/loop"}}})",
         "text \"t\": cannot read \"{root}text/loop\": a loop of symbolic links"},
        {R"({"version": 1, "bitmaps": {"sky": {"path": "img/none.png"}}})",
         "bitmap \"sky\": cannot read \"{root}img/none.png\": no such file"},
        {R"({"version": 1, "bitmaps": {"sky": {"path": "img/bad.png"}}})",
         "bitmap \"sky\": cannot decode \"{root}img/bad.png\": not a PNG file"},
        {R"({"version": 1, "fonts": {"f": {"className": "x", "path": "y"}}})",
         "font \"f\": needs exactly one of \"className\", \"path\""},
        {R"({"version": 1, "fonts": {"f": {}}})", "font \"f\": needs exactly one of \"className\", \"path\""},
        {R"({"version": 1, "fonts": {"f": {"className": "no.Such"}}})",
         "font \"f\": no class \"no.Such\" is registered"},
        {R"({"version": 1, "fonts": {"f": {"className": "Event"}}})",
         "font \"f\": class \"Event\" does not make a media-layer font"},
    };
    // The manifest is streamed with a failing expectation, which shows which row of the table went
    // wrong.
    for (const Case& c : cases) {
        EXPECT_EQ(loadText(c.manifest), "{root}lib/bad.json: " + c.failure) << c.manifest;
    }
    // Returns an empty pointer without failing, which the loader reports as "not an image the
    // decoder reads", unlike a decoder that throws.
    const ImageDecoder namesNoFault = [](const std::vector<std::uint8_t>&, const std::string&) {
        return BitmapDataPtr();
    };
    EXPECT_EQ(
        loadText(R"({"version": 1, "bitmaps": {"sky": {"path": "img/dot.png"}}})", namesNoFault),
        "{root}lib/bad.json: bitmap \"sky\": cannot decode \"{root}img/dot.png\": not an image the decoder reads");
}

// The exact message from the path parser is not fixed here; the test requires only the loader's
// context prefix and some text after it.
TEST_F(LibraryLoaderTest, BadPathDataCarriesTheParsersMessage) {
    const std::string text = loadText(withLayers(R"({"shape": [{"type": "path", "d": "M 0 0 L 5"}]})"));
    const std::string prefix = "{root}lib/bad.json: symbol \"A\", layer 1, shape part 1: bad path data: ";
    EXPECT_EQ(text.substr(0, prefix.size()), prefix);
    EXPECT_GT(text.size(), prefix.size());
}

// Column 19 of the second line is the '{' that follows "A": two spaces, "symbols" in quotes
// (columns 3..11), the colon, a space, '{' at 14, "A" at 15..17, a space at 18.
TEST_F(LibraryLoaderTest, JsonSyntaxErrorsGiveThePosition) {
    EXPECT_EQ(loadText("{\"version\": 1,\n  \"symbols\": {\"A\" {}}}"),
              "{root}lib/bad.json: parse error at line 2, column 19: syntax error while parsing object separator - "
              "unexpected '{'; expected ':'");
}

TEST_F(LibraryLoaderTest, FailingAndThrowingDecodersAreReported) {
    const std::string manifest = R"({"version": 1, "bitmaps": {"dot": {"path": "img/dot.png"}}})";
    // With no decoder, the loader does not attempt the bitmap and says so, naming the file it
    // would have decoded.
    EXPECT_EQ(loadText(manifest, nullptr),
              "{root}lib/bad.json: bitmap \"dot\": no image decoder is installed to decode \"{root}img/dot.png\"");
    // A Failure thrown by the decoder is wrapped with the entry name and path, and the decoder's
    // own text ("crc mismatch") is kept at the end.
    auto throwing = [](const std::vector<std::uint8_t>&, const std::string&) -> BitmapDataPtr { fail("crc mismatch"); };
    EXPECT_EQ(loadText(manifest, throwing),
              "{root}lib/bad.json: bitmap \"dot\": cannot decode \"{root}img/dot.png\": crc mismatch");
    // The default decoder accepts dot.png, which shows that the manifest is valid and that the two
    // earlier refusals come only from the decoder.
    EXPECT_EQ(loadText(manifest), "(loaded)");
}

// A chain of `count` symbols, each nesting the next; `innerFirst` names them so that the inner
// ones sort (and are built) first.
std::string chain(int count, bool innerFirst) {
    // The rank is zero-padded to three digits so that string order matches numeric order for ranks
    // up to 999. With count 3, innerFirst gives S003, S002, S001 for i = 0, 1, 2; otherwise it
    // gives S000, S001, S002.
    auto name = [&](int i) {
        const int rank = innerFirst ? count - i : i;
        std::string n = std::to_string(rank);
        return "S" + std::string(3 - n.size(), '0') + n;
    };
    std::string symbols;
    // Each symbol's single layer nests the next symbol, and the last symbol holds the rect, so the
    // outermost symbol sits count levels deep.
    for (int i = 0; i < count; ++i) {
        if (i) symbols += ", ";
        // The symbol holding the rect is the deepest one, so nesting depth equals count whichever
        // naming order is used.
        symbols += "\"" + name(i) + "\": {\"layers\": [" +
                   (i + 1 < count ? "{\"symbol\": \"" + name(i + 1) + "\"}" : "{" + kRect + "}") + "]}";
    }
    return R"({"version": 1, "symbols": {)" + symbols + "}}";
}

TEST_F(LibraryLoaderTest, NestingIsCappedWhicheverSymbolIsBuiltFirst) {
    // Both orders are run so that the limit holds whether a symbol is built before or after the
    // symbols it nests.
    for (bool innerFirst : {false, true}) {
        // A chain exactly kMaxNesting long must load, so the limit counts levels inclusively; one
        // more level must be refused.
        EXPECT_EQ(loadText(chain(LibraryLoader::kMaxNesting, innerFirst)), "(loaded)") << innerFirst;
        const std::string text = loadText(chain(LibraryLoader::kMaxNesting + 1, innerFirst));
        EXPECT_NE(text.find("symbols nest deeper than 32 levels"), std::string::npos) << text;
    }
}

// Each symbol holds the next one twice: a short file whose instances would double at every
// level, so that 24 levels make some 33 million display objects per instance.
std::string doublingChain(int count) {
    // Both layers of each symbol name the same next symbol, so one instance of S0 expands into a
    // full binary tree of count + 1 levels.
    std::string symbols;
    for (int i = 0; i < count; ++i) {
        const std::string layer =
            i + 1 < count ? "{\"symbol\": \"S" + std::to_string(i + 1) + "\"}" : "{" + kRect + "}";
        if (i) symbols += ", ";
        // The layer is built once and written twice; in the last symbol that means two rects.
        symbols += "\"S" + std::to_string(i) + "\": {\"layers\": [" + layer + ", " + layer + "]}";
    }
    return R"({"version": 1, "symbols": {)" + symbols + "}}";
}

TEST_F(LibraryLoaderTest, InstancesThatWouldHoldTooManyObjectsAreRefused) {
    // For 10 symbols the tree has 2^0 + ... + 2^10 = 2047 objects, far below the limit, while 24
    // levels exceed it by a wide margin.
    EXPECT_EQ(loadText(doublingChain(10)), "(loaded)");  // 2047 objects per instance of S0
    const std::string text = loadText(doublingChain(24));
    EXPECT_NE(text.find("would make more than 100000 display objects"), std::string::npos) << text;
}

// Found text is quoted as its two ends joined by "...", whatever its size, so a failure never
// carries megabytes of manifest.
TEST_F(LibraryLoaderTest, HugeFoundTextIsQuotedShort) {
    // A number with five million zeros: too large for a double, so the JSON parser stops before
    // the loader sees it.
    const std::string digits = "1" + std::string(5'000'000, '0');
    const std::string longText = std::string(5'000'000, 'v');
    // In the first case the prefix before the number is 43 characters, so the number spans columns
    // 44..5000044, and the error names its last digit.
    const std::pair<std::string, std::string> cases[] = {
        // nlohmann refuses the number and names it whole; a double cannot hold it
        {R"({"version": 1, "symbols": {"A": {"frames": )" + digits + "}}}",
         "parse error at line 1, column 5000044: number overflow parsing '1" + std::string(31, '0') + "..." +
             std::string(32, '0') + "'"},
        {R"({"version": ")" + longText + R"("})", "unsupported version \"" + std::string(31, 'v') + "..." +
                                                      std::string(31, 'v') + "\" (this program reads version 1)"},
    };
    // Both cases go through loadText, so the shortened text is still checked within the loader's
    // full file prefix.
    for (const auto& [manifest, failure] : cases) EXPECT_EQ(loadText(manifest), "{root}lib/bad.json: " + failure);
}

TEST_F(LibraryLoaderTest, FilesOfTooManyValuesAreRefused) {
    // The top object, its version and the array count too: this file holds the most there may be.
    std::string values = R"({"version": 1, "x": [0)";
    // The array holds kMaxValues - 3 zeros; together with the top object, the version value and
    // the array itself, that is exactly kMaxValues values.
    for (std::size_t i = 4; i < JsonParser::kMaxValues; ++i) values += ",0";
    // At the limit the parse succeeds and the loader reaches its own check of field names, so
    // "unknown field" shows that the count was accepted.
    EXPECT_EQ(loadText(values + "]}"), "{root}lib/bad.json: unknown field \"x\"");
    // One more zero makes kMaxValues + 1 values, which the parser must refuse.
    const std::string text = loadText(values + ",0]}");
    // rfind with position 0 is a starts-with test. The last zero sits near column 500000, so only
    // the column's leading digits are matched here.
    EXPECT_EQ(text.rfind("{root}lib/bad.json: line 1, column 50", 0), 0u) << text;
    EXPECT_NE(text.find(": more than 250000 values in one file"), std::string::npos) << text;
}

// "P" draws one path of `commands` line-tos; "Q" nests "P" `copies` times.
std::string nestedPaths(int commands, int copies) {
    // The path starts with a move-to, and each added command is one more line-to, so the size of
    // the path data grows linearly with commands.
    std::string d = "M0 0";
    for (int i = 0; i < commands; ++i) d += " L1 1";
    std::string layers;
    // Q has one layer per copy, and each layer references P, so Q's instance would hold copies
    // separate copies of P's path.
    for (int i = 0; i < copies; ++i) layers += std::string(i ? ", " : "") + R"({"symbol": "P"})";
    return R"({"version": 1, "symbols": {"P": {"layers": [{"shape": [{"type": "path", "d": ")" + d +
           R"("}]}]}, "Q": {"layers": [)" + layers + "]}}}";
}

TEST_F(LibraryLoaderTest, InstancesThatWouldCopyTooMuchDrawingDataAreRefused) {
    // Some 1.1 MB of path commands per copy of "P".
    EXPECT_EQ(loadText(nestedPaths(20000, 50)), "(loaded)");
    const std::string text = loadText(nestedPaths(20000, 70));
    // The failure names layer 60, the layer at which the running total first passes the limit,
    // rather than the end of the symbol.
    EXPECT_NE(text.find("symbol \"Q\", layer 60: symbol \"Q\" would copy more than 64 MiB of paths, gradients and "
                        "texts per instance"),
              std::string::npos)
        << text;
}

TEST_F(LibraryLoaderTest, LibrariesThatWouldHoldTooMuchAreRefused) {
    // Every entry decodes to the same 16 MiB of pixels, counted once per entry as a decoder
    // that did not share would use it.
    auto pixels = BitmapData::make(2048, 2048, std::vector<std::uint32_t>(2048 * 2048));
    // Returns the same bitmap whatever bytes it gets, so dot.png's content does not matter; the
    // loader still counts the memory once for each entry.
    ImageDecoder sharing = [pixels](const std::vector<std::uint8_t>&, const std::string&) { return pixels; };
    std::string bitmaps;
    // Names b10..b26 all have two digits, so they sort in numeric order and b26 comes last; 16
    // entries make exactly 256 MiB, and the 17th, b26, is the first to exceed it.
    for (int i = 10; i < 27; ++i)
        bitmaps += std::string(i > 10 ? ", " : "") + "\"b" + std::to_string(i) + "\": {\"path\": \"img/dot.png\"}";
    EXPECT_EQ(
        loadText(R"({"version": 1, "bitmaps": {)" + bitmaps + "}}", sharing),
        "{root}lib/bad.json: bitmap \"b26\": the library's texts, bitmaps and fonts would hold more than 256 MiB");
}

TEST_F(LibraryLoaderTest, OversizedFilesAreRefused) {
    // One byte over kMaxFileBytes, made only of spaces, so the refusal can come only from the size
    // check and not from the content.
    std::string big(LibraryLoader::kMaxFileBytes + 1, ' ');
    // An oversized manifest is refused before any parsing, with a "Cannot read library" text
    // instead of the per-entry form used for failures inside the file.
    EXPECT_EQ(loadText(big), "Cannot read library \"bad\" from \"{root}lib/bad.json\": larger than 16 MiB");
    dir.write("text/big.txt", big);
    // The same size limit applies to a text asset, and there it is reported in the entry form,
    // under the manifest's path and the entry's name.
    EXPECT_EQ(loadText(R"({"version": 1, "texts": {"t": {"path": "text/big.txt"}}})"),
              "{root}lib/bad.json: text \"t\": cannot read \"{root}text/big.txt\": larger than 16 MiB");
}

}  // namespace
}  // namespace tirna
