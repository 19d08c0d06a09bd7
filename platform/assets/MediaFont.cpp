#include "platform/assets/MediaFont.h"

#include "platform/assets/FileBytes.h"
#include "platform/assets/SfntNames.h"
#include "platform/runtime/ClassRecord.h"
#include "platform/runtime/ClassRegistry.h"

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

void MediaFont::listFields(std::vector<std::string>& out) const {
    out.emplace_back("name");
    out.emplace_back("__fontPath");
    Object::listFields(out);
}

std::optional<Value> MediaFont::readMember(std::string_view name, bool property) {
    if (name == "name") return Value(name_);
    if (name == "__fontPath") return Value(fontPath_);
    return Object::readMember(name, property);
}

bool MediaFont::writeMember(std::string_view name, const Value& value, bool property) {
    if (name == "name") {
        name_ = value.toText();
        return true;
    }
    if (name == "__fontPath") {
        fontPath_ = value.toText();
        return true;
    }
    return Object::writeMember(name, value, property);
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
        r.memberNames = {"name", "__fontPath"};
        return ClassRegistry::global().add(std::move(r));
    }();
    return record;
}

}  // namespace tirna
