#include "platform/assets/Font.h"

#include "platform/runtime/ClassRecord.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Members.h"

namespace tirna {

Font::Font() = default;
Font::~Font() = default;

std::shared_ptr<Font> Font::copyOf(const MediaFont& source) {
    auto font = std::make_shared<Font>();
    font->copyFontFields(source);
    return font;
}

const ClassRecord* Font::classInfo() {
    static const ClassRecord* record = [] {
        ClassRecord r = recordFor<Font>("display.Font", MediaFont::classInfo());
        // The name is passed straight on to the media layer's step.
        r.create = [](const std::vector<Value>& args) {
            auto font = std::make_shared<Font>();
            font->init(args.empty() ? Text() : args[0].toText());
            return Value(font);
        };
        r.createEmpty = [] { return Value(std::make_shared<Font>()); };
        r.members = Members<Font>().property("fontName", &Font::fontName, &Font::setFontName);
        return ClassRegistry::global().add(std::move(r));
    }();
    return record;
}

}  // namespace tirna
