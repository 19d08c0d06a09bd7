/*
 * Lays out one text field with a single pango layout, made lazily and kept for the block's
 * lifetime. update compares the field's content version, box and wrap setting with the copies kept
 * from the last call, and only on a change does it reset the font, alignment, spacing and width.
 * It then calls layOutPart with growing byte budgets until runsPastTheBox says the box is
 * overfilled. paint draws that layout later, clipped to the box and offset by the gutter and by
 * offsetX_.
 */
#include "platform/render/TextBlock.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/display/TextField.h"
#include "platform/render/TextEngine.h"

namespace tirna {
namespace {

// Pango keeps lengths as ints of 1/PANGO_SCALE pixel; a field's box, leading or font size can be
// any double, so it is brought into range before the cast. Nothing past a million pixels shows.
constexpr double kMaxPixels = 1e6;
// FreeType refuses sizes from about 65536 pixels on; a glyph far taller than any window is
// clipped whole anyway.
constexpr double kMaxFontSize = 10000;

// std::clamp returns NaN for a NaN input, so NaN is mapped to 0 first.
double inRange(double pixels, double low, double high) {
    return std::isnan(pixels) ? 0 : std::clamp(pixels, low, high);
}

// With PANGO_SCALE at 1024, 1.5 pixels becomes 1536. The clamp to a million pixels keeps the
// product within an int.
int pangoUnits(double pixels) {
    return static_cast<int>(std::lround(inRange(pixels, -kMaxPixels, kMaxPixels) * PANGO_SCALE));
}

// The bytes of the character at `at`: its lead byte and the continuation bytes after it.
std::size_t characterSize(std::string_view text, std::size_t at) {
    // Counts the bytes whose top two bits are 10; for example, a three-byte character gives 3.
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end - at;
}

// A character that joins the one before it into one cluster: a combining mark or a joiner.
bool isMark(std::string_view text, std::size_t at, std::size_t size) {
    // A single byte can never be a mark. An invalid sequence makes the glib call return a value of
    // 0x110000 or more, which is rejected before g_unichar_ismark sees it.
    if (size == 1) return false;
    const gunichar c = g_utf8_get_char_validated(text.data() + at, static_cast<gssize>(size));
    return c == 0x200C || c == 0x200D || (c < 0x110000 && g_unichar_ismark(c));
}

}  // namespace

TextBlock::~TextBlock() {
    if (layout_) g_object_unref(layout_);
}

bool TextBlock::update(const TextField& field, TextEngine& engine) {
    // Nothing that shapes the layout changed, so the old layout stands and the render skips
    // relayout.
    if (laidOut_ && version_ == field.contentVersion() && boxWidth_ == field.boxWidth() &&
        boxHeight_ == field.boxHeight() && wordWrap_ == field.wordWrap()) {
        return false;
    }
    laidOut_ = true;
    version_ = field.contentVersion();
    boxWidth_ = field.boxWidth();
    boxHeight_ = field.boxHeight();
    wordWrap_ = field.wordWrap();
    const Text& text = field.text();
    // Written as !(x > 0) so that NaN box sizes also count as blank.
    blank_ = text.isNull() || text.str().empty() || !(boxWidth_ > 0) || !(boxHeight_ > 0);
    if (blank_) return true;

    if (!layout_) layout_ = engine.newLayout();
    const TextFormat& format = field.textFormat();
    // A copy, because the setters below change it; pango keeps its own copy, so it is freed
    // straight after.
    PangoFontDescription* description = pango_font_description_copy_static(engine.fonts().resolve(format.font));
    double size = format.size.value_or(kDefaultSize);
    if (std::isnan(size)) size = kDefaultSize;
    pango_font_description_set_absolute_size(description, inRange(size, 0, kMaxFontSize) * PANGO_SCALE);
    pango_font_description_set_weight(description,
                                      format.bold.value_or(false) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description,
                                     format.italic.value_or(false) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout_, description);
    pango_font_description_free(description);

    TextAlign align = format.align.value_or(TextAlign::Left);
    PangoAlignment pangoAlign = align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                : align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                            : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(layout_, pangoAlign);
    pango_layout_set_spacing(layout_, pangoUnits(format.leading.value_or(0)));
    // At least one pixel, so a box narrower than its two gutters still gets a positive wrap width:
    // boxWidth 3 gives max(-1, 1) = 1.
    double inner = std::max(boxWidth_ - 2 * kGutter, 1.0);
    if (wordWrap_) {
        pango_layout_set_width(layout_, pangoUnits(inner));
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_justify(layout_, align == TextAlign::Justify);
    } else {
        // A width of -1 turns wrapping off, so lines keep their length.
        pango_layout_set_width(layout_, -1);
        pango_layout_set_justify(layout_, FALSE);
    }
    const std::string_view whole = text.str();
    // Budgets run 4096, then 16384, then 65536, which is the cap, so there are at most three
    // layouts per update. The loop stops early when the whole text fitted (layOutPart returned
    // false) or the part runs past the box.
    std::size_t budget = kFirstLaidOutBytes;
    while (layOutPart(whole, budget) && budget < kMaxLaidOutBytes && !runsPastTheBox()) {
        budget = std::min(budget * 4, kMaxLaidOutBytes);
    }

    // Without a width, pango aligns the lines within the widest one; the block as a whole is
    // placed in the box here.
    offsetX_ = 0;
    // Places the widest line within the inner width: inner 100 and a width of 60 give 20 when
    // centred and 40 when right-aligned. A line wider than the box gives a negative offset.
    if (!wordWrap_ && (align == TextAlign::Center || align == TextAlign::Right)) {
        PangoRectangle logical;
        pango_layout_get_extents(layout_, nullptr, &logical);
        double width = static_cast<double>(logical.width) / PANGO_SCALE;
        offsetX_ = align == TextAlign::Center ? (inner - width) / 2 : inner - width;
    }
    color_ = format.color.value_or(0);
    return true;
}

bool TextBlock::layOutPart(std::string_view text, std::size_t budget) {
    // part_ is rebuilt from the start each time. The budget is checked before each character, so
    // part_ can exceed it by at most one character.
    part_.clear();
    std::size_t at = 0;
    std::size_t lineBytes = 0;
    std::size_t marks = 0;
    while (at < text.size() && part_.size() < budget) {
        const char c = text[at];
        // A NUL is dropped but still stepped over.
        if (c == '\0') {  // pango would end the text there
            ++at;
            continue;
        }
        // A line break resets the per-line byte count and the run of marks.
        if (c == '\n' || c == '\r') {
            part_.push_back(c);
            ++at;
            lineBytes = marks = 0;
            continue;
        }
        const std::size_t size = characterSize(text, at);
        // Without wrapping, once a line reaches kMaxLineBytes the rest of it is skipped up to the
        // next line break, or to the end of the text.
        if (!wordWrap_ && lineBytes + size > kMaxLineBytes) {
            at = std::min(text.find_first_of("\r\n", at), text.size());
            continue;
        }
        const bool mark = isMark(text, at, size);
        marks = mark ? marks + 1 : 0;
        // Marks past the run limit are dropped but still stepped over, so the scan keeps moving.
        if (marks <= kMaxMarksInARow) {
            part_.append(text.substr(at, size));
            lineBytes += size;
        }
        at += size;
    }
    pango_layout_set_text(layout_, part_.data(), static_cast<int>(part_.size()));
    return at < text.size();
}

bool TextBlock::runsPastTheBox() const {
    // Counts the lines whose top, shifted down by the gutter, starts above the box's bottom edge.
    // The layout has overfilled the box once it holds two more lines than that.
    int shown = 0;
    PangoLayoutIter* line = pango_layout_get_iter(layout_);
    do {
        int top = 0;
        pango_layout_iter_get_line_yrange(line, &top, nullptr);
        if (static_cast<double>(top) / PANGO_SCALE + kGutter >= boxHeight_) break;
        ++shown;
    } while (pango_layout_iter_next_line(line));
    pango_layout_iter_free(line);
    return pango_layout_get_line_count(layout_) >= shown + 2;
}

// Does nothing when there is nothing to draw. save and restore keep the caller's clip, source and
// current point.
void TextBlock::paint(cairo_t* cr, double alpha) const {
    if (blank_ || !layout_) return;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, boxWidth_, boxHeight_);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, static_cast<double>((color_ >> 16) & 0xFFu) / 255.0,
                          static_cast<double>((color_ >> 8) & 0xFFu) / 255.0,
                          static_cast<double>(color_ & 0xFFu) / 255.0, alpha);
    // The layout's top-left corner goes to the gutter, shifted by the offset that alignment
    // computed for unwrapped text.
    cairo_move_to(cr, kGutter + offsetX_, kGutter);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

}  // namespace tirna
