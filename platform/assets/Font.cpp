/*
 * Makes display-layer fonts, either by copying any media font's fields or through the class record
 * declared here.
 */
#include "platform/assets/Font.h"

#include "platform/runtime/ClassDeclaration.h"

namespace tirna {

Font::Font() = default;
Font::~Font() = default;

std::shared_ptr<Font> Font::copyOf(const MediaFont& source) {
    auto font = std::make_shared<Font>();
    font->copyFontFields(source);
    return font;
}

const ClassRecord* Font::classInfo() {
    return declareOnce([] {
        // Passing MediaFont::classInfo() as the parent registers the parent first.
        return ClassDeclaration<Font>("display.Font", MediaFont::classInfo())
            .constructedBy(&constructWith<Font>)
            .allocatedBy([] { return std::make_shared<Font>(); })
            .property("fontName", &Font::fontName, &Font::setFontName);
    });
}

}  // namespace tirna
