#pragma once
// The laid-out text of one text field, rebuilt only when the field's content changes, and drawn
// in the field's own coordinates, clipped to its box.
//
// Layout decisions: a gutter of kGutter pixels on every side of the box; wordWrap wraps at the
// box width inside the gutters (between words, inside a word only when it alone is too long);
// line feeds in the text always start a new line; without wordWrap the lines keep their length
// and the alignment places them in the box. Defaults where the format leaves an attribute
// unset: the fallback font, 12 pixels, black, left, regular weight and style, no leading.

#include <cstdint>
#include <memory>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace tirna {

class TextEngine;
class TextField;

class TextBlock {
public:
    static constexpr double kGutter = 2;
    static constexpr double kDefaultSize = 12;

    TextBlock() = default;
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;
    ~TextBlock();

    // Re-lays the text out when the field changed since the last call; true when it did.
    bool update(const TextField& field, TextEngine& engine);
    // Nothing to draw (null or empty text).
    bool blank() const { return blank_; }
    // Draws in the context's user space (the field's coordinates) with the given opacity;
    // leaves the context's clip and current point as they were.
    void paint(cairo_t* cr, double alpha = 1) const;

private:
    PangoLayout* layout_ = nullptr;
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
