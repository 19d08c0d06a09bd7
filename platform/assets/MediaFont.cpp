#include "platform/assets/MediaFont.h"

#include "platform/assets/FileBytes.h"
#include "platform/assets/SfntNames.h"
#include "platform/runtime/ClassRecord.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Members.h"

namespace tirna {

namespace {
Text fileNamePart(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return Text(cut == std::string::npos ? path : path.substr(cut + 1));
}
}  // namespace

MediaFont::MediaFont() = default;
MediaFont::~MediaFont() = default;

void MediaFont::init(const Text& name) {
    if (!name.isNull()) name_ = name;
    if (fontPath_.isNull()) return;
    fileName_ = fileNamePart(fontPath_.str());
    std::string error;
    auto bytes = readFileBytes(fontPath_.str(), kMaxFontFileBytes, error);
    if (!bytes) {
        glyphSource_ = nullptr;
        return;
    }
    glyphSource_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    if (name_.isNull()) {
        if (auto family = SfntNames::familyName(*glyphSource_)) name_ = Text(std::move(*family));
    }
}

void MediaFont::copyFontFields(const MediaFont& other) {
    name_ = other.name_;
    fontPath_ = other.fontPath_;
    fileName_ = other.fileName_;
    glyphSource_ = other.glyphSource_;
}

const ClassRecord* MediaFont::classInfo() {
    static const ClassRecord* record = [] {
        ClassRecord r = recordFor<MediaFont>("media.Font", nullptr);
        // The first argument, when given, is the font name.
        r.create = [](const std::vector<Value>& args) {
            auto font = std::make_shared<MediaFont>();
            font->init(args.empty() ? Text() : args[0].toText());
            return Value(font);
        };
        r.createEmpty = [] { return Value(std::make_shared<MediaFont>()); };
        r.members = Members<MediaFont>()
                        .field("name", &MediaFont::name, &MediaFont::setName)
                        .field("__fontPath", &MediaFont::fontPath, &MediaFont::setFontPath);
        return ClassRegistry::global().add(std::move(r));
    }();
    return record;
}

}  // namespace tirna
