// A text block lays out only what its box can show: a field holding megabytes draws the same
// pixels as one holding just the start of that text, and pango is given a bounded part.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <string>

#include "platform/display/TextField.h"
#include "platform/render/TextBlock.h"
#include "platform/render/TextEngine.h"

namespace tirna {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 60;

// `unit` repeated until the text holds at least `bytes` bytes.
std::string repeated(const std::string& unit, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + unit.size());
    while (text.size() < bytes) text += unit;
    return text;
}

struct Drawn {
    std::string pixels;
    std::size_t laidOutBytes = 0;
};

// The field's text drawn by a fresh block into a transparent image of the box's size.
Drawn draw(TextEngine& engine, bool wrap, TextAlign align, const std::string& text) {
    auto field = TextField::make();
    field->setBox(kWidth, kHeight);
    field->setWordWrap(wrap);
    TextFormat format;
    format.size = 14;
    format.color = 0xFFFFFF;
    format.align = align;
    field->setDefaultTextFormat(format);
    field->setText(text);

    TextBlock block;
    block.update(*field, engine);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    block.paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(surface));
    Drawn drawn{std::string(data, static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) * kHeight),
                block.laidOutBytes()};
    cairo_surface_destroy(surface);
    EXPECT_EQ(field->text().str().size(), text.size());  // the field keeps its whole text
    return drawn;
}

bool blank(const std::string& pixels) { return pixels.find_first_not_of('\0') == std::string::npos; }

TEST(TextBlock, AHugeTextDrawsAsItsStartAndLaysOutABoundedPart) {
    constexpr std::size_t kHuge = std::size_t{10} << 20;
    struct Case {
        const char* name;
        bool wrap;
        TextAlign align;
        std::string text;
        // A start of the text that already runs well past the box, laid out whole.
        std::size_t start;
    };
    const Case cases[] = {
        {"wrapped words", true, TextAlign::Left, repeated("many words wrap here ", kHuge), 2000},
        {"wrapped and justified", true, TextAlign::Justify, repeated("ab cdefg hi jklmn ", kHuge), 2000},
        {"wrapped words in Japanese", true, TextAlign::Left,
         repeated("\xE6\x98\x9F\xE3\x81\x8C\xE6\xB5\x81\xE3\x82\x8C\xE3\x82\x8B ", kHuge), 2000},
        {"one wrapped word", true, TextAlign::Center, repeated("x", kHuge), 2000},
        {"empty lines", true, TextAlign::Left, "shown" + repeated("\n", kHuge) + "never shown", 2000},
        {"short lines", false, TextAlign::Left, repeated("a line\r\n", kHuge), 2000},
        {"one long line", false, TextAlign::Left, repeated("long line ", kHuge), 2000},
        {"one long line, right aligned", false, TextAlign::Right, repeated("long line ", kHuge),
         TextBlock::kMaxLineBytes},
    };
    TextEngine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn whole = draw(engine, c.wrap, c.align, c.text);
        const Drawn start = draw(engine, c.wrap, c.align, c.text.substr(0, c.start));
        EXPECT_LE(whole.laidOutBytes, TextBlock::kMaxLaidOutBytes + 3);
        EXPECT_EQ(start.laidOutBytes, c.start);
        EXPECT_FALSE(blank(whole.pixels));
        EXPECT_TRUE(whole.pixels == start.pixels);
    }
}

TEST(TextBlock, TextThatFitsIsLaidOutWhole) {
    TextEngine engine;
    for (bool wrap : {false, true}) {
        const std::string text = "Two lines,\nboth shown.";
        EXPECT_EQ(draw(engine, wrap, TextAlign::Left, text).laidOutBytes, text.size()) << wrap;
    }
    // A NUL is skipped, not taken for the end of the text.
    using namespace std::string_literals;
    EXPECT_TRUE(draw(engine, false, TextAlign::Left, "ab\0cd"s).pixels ==
                draw(engine, false, TextAlign::Left, "abcd").pixels);
    // Marks on one character keep their first 30; pango's time grows with the square of a
    // cluster. Text that takes no room stops at the bound.
    const std::string acute = "\xCC\x81";
    const std::string stacked = "a" + repeated(acute, std::size_t{4} << 20);
    EXPECT_EQ(draw(engine, true, TextAlign::Left, stacked).laidOutBytes, 1 + 30 * acute.size());
    EXPECT_TRUE(draw(engine, true, TextAlign::Left, stacked).pixels ==
                draw(engine, true, TextAlign::Left, stacked.substr(0, 1 + 30 * acute.size())).pixels);
    const std::string spaces = repeated("\xE2\x80\x8B", std::size_t{4} << 20);
    const std::size_t laidOut = draw(engine, true, TextAlign::Left, spaces).laidOutBytes;
    EXPECT_LE(laidOut, TextBlock::kMaxLaidOutBytes + 2);
    EXPECT_GE(laidOut, TextBlock::kMaxLaidOutBytes);
}

}  // namespace
}  // namespace tirna
