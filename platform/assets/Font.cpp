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
    // The name is passed straight on to the media layer's step.
    static const ClassRecord* const record =
        ClassDeclaration<Font>("display.Font", MediaFont::classInfo())
            .constructedBy([](const std::vector<Value>& args) {
                auto font = std::make_shared<Font>();
                font->init(args.empty() ? Text() : args[0].toText());
                return font;
            })
            .allocatedBy([] { return std::make_shared<Font>(); })
            .property("fontName", &Font::fontName, &Font::setFontName)
            .record();
    return record;
}

}  // namespace tirna
