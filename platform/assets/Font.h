#pragma once
// The display layer's font: the font of text fields and text formats. It is a media-layer font
// that also offers its name as `fontName` (by name too, as a property). Registry name
// "display.Font", subclass of "media.Font"; it follows the same construction protocol.

#include <memory>

#include "platform/assets/MediaFont.h"

namespace tirna {

class Font : public MediaFont {
public:
    Font();
    ~Font() override;

    const Text& fontName() const { return name(); }
    void setFontName(Text name) { setName(std::move(name)); }

    // A new display-layer font with every font field of `source` (name, path, file name and
    // the shared glyph source), whatever class `source` is.
    static std::shared_ptr<Font> copyOf(const MediaFont& source);

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace tirna
