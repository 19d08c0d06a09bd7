/*
 * A font for the media layer: init reads the font file at the path set beforehand into a shared,
 * read-only byte buffer and, when no name was given, takes the family name from the file.
 * copyFontFields shares that buffer rather than reading the file again, and classInfo registers
 * the class with its name and path fields.
 */
#include "platform/assets/MediaFont.h"

#include "platform/assets/FileBytes.h"
#include "platform/assets/SfntNames.h"
#include "platform/runtime/ClassDeclaration.h"

namespace tirna {

namespace {
// Everything after the last slash or backslash, or the whole path when it has neither.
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
    // An unreadable file leaves no glyph source rather than failing, and the error text is
    // dropped.
    if (!bytes) {
        glyphSource_ = nullptr;
        return;
    }
    glyphSource_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    // A name passed to init wins; the file's family name is used only when none was given.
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
    return declareOnce([] {
        return ClassDeclaration<MediaFont>("media.Font", nullptr)
            .constructedBy(&constructWith<MediaFont>)
            .allocatedBy([] { return std::make_shared<MediaFont>(); })
            .field("name", &MediaFont::name, &MediaFont::setName)
            .field("__fontPath", &MediaFont::fontPath, &MediaFont::setFontPath);
    });
}

}  // namespace tirna
