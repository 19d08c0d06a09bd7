#pragma once
// The laid-out text of one text field, rebuilt only when the field's content changes, and drawn
// in the field's own coordinates, clipped to its box.
//
// Layout decisions: a gutter of kGutter pixels on every side of the box; wordWrap wraps at the
// box width inside the gutters (between words, inside a word only when it alone is too long);
// line feeds in the text always start a new line; without wordWrap the lines keep their length
// and the alignment places them in the box. Defaults where the format leaves an attribute
// unset: the fallback font, 12 pixels, black, left, regular weight and style, no leading.
//
// Only what the box can show is laid out: pango spends about 90 bytes and half a microsecond on
// every character it is given, so a field holding megabytes would cost a second and a gigabyte
// at each change. The field keeps its whole text; the block lays out a leading part of it and
// takes more (four times as much each time) until that part runs at least two lines past the
// box's bottom, or it is the whole text, or it reaches kMaxLaidOutBytes. Lines above the last of
// a part are broken as in the whole text, so what shows is the same. Without wordWrap a line
// keeps at most kMaxLineBytes: a longer line shows its first part, placed by the alignment as if
// that part were the whole line. Both limits lie far beyond what the scene's boxes show. Pango's
// time grows with the square of a cluster's length, so a run of combining marks and joiners
// keeps its first kMaxMarksInARow, as Unicode's stream-safe text format does; no script needs
// more on one character. A NUL is not drawn: pango would take it for the end of the text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/CairoPangoTypes.h"

namespace tirna {

class TextEngine;
class TextField;

class TextBlock {
public:
    static constexpr double kGutter = 2;
    static constexpr double kDefaultSize = 12;
    static constexpr std::size_t kFirstLaidOutBytes = 4096;
    static constexpr std::size_t kMaxLaidOutBytes = std::size_t{64} << 10;
    static constexpr std::size_t kMaxLineBytes = 4096;
    static constexpr std::size_t kMaxMarksInARow = 30;

    TextBlock() = default;
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;
    ~TextBlock();

    // Re-lays the text out when the field changed since the last call; true when it did.
    bool update(const TextField& field, TextEngine& engine);
    // Nothing to draw (null or empty text).
    bool blank() const { return blank_; }
    // The bytes of the text given to pango at the last layout (at most kMaxLaidOutBytes and one
    // character).
    std::size_t laidOutBytes() const { return part_.size(); }
    // Draws in the context's user space (the field's coordinates) with the given opacity;
    // leaves the context's clip and current point as they were.
    void paint(cairo_t* cr, double alpha = 1) const;

private:
    // Lays out the start of `text` that a budget of bytes allows; true when some of it is left.
    bool layOutPart(std::string_view text, std::size_t budget);
    // Whether the layout runs at least two lines past the bottom of the box.
    bool runsPastTheBox() const;

    PangoLayout* layout_ = nullptr;
    // What pango was given: a start of the field's text, its lines and runs of marks cut.
    std::string part_;
    std::uint64_t version_ = 0;
    bool laidOut_ = false;
    bool blank_ = true;
    double boxWidth_ = 0;
    double boxHeight_ = 0;
    bool wordWrap_ = false;
    double offsetX_ = 0;
    std::uint32_t color_ = 0;
};

}  // namespace tirna
