#pragma once
// Font asset classes as a program defines them: a platform font class with a preset name and
// path, registered in the class registry, constructed by name with the base constructor step.

#include <memory>
#include <vector>

#include "platform/assets/Font.h"
#include "platform/assets/MediaFont.h"
#include "platform/runtime/ClassDeclaration.h"

namespace tirna::testfonts {

template <class Base, class Tag>
class PresetFont : public Base {
public:
    static std::shared_ptr<PresetFont> make() {
        auto font = std::make_shared<PresetFont>();
        font->setFontPath(Tag::path);
        font->setName(Tag::name);
        font->init(Text());
        return font;
    }
    static const ClassRecord* classInfo() {
        return declareOnce([] {
            return ClassDeclaration<PresetFont>(Tag::className, Base::classInfo())
                .constructedBy(&PresetFont::make)
                .allocatedBy([] { return std::make_shared<PresetFont>(); });
        });
    }
    const ClassRecord* classRecord() const override { return classInfo(); }
};

// The file is never there: a class-backed font must keep its name without it.
struct ClassyTag {
    static constexpr const char* className = "test.ClassyMediaFont";
    static constexpr const char* name = "Classy Sans";
    static constexpr const char* path = "no-such-dir/classy.ttf";
};
struct IrohaTag {
    static constexpr const char* className = "test.DisplayIroha";
    static constexpr const char* name = "irohakakuC ExtraLight";
    static constexpr const char* path = "no-such-dir/irohakakuC-ExtraLight.ttf";
};
struct MushinTag {
    static constexpr const char* className = "test.DisplayMushin";
    static constexpr const char* name = "Mushin";
    static constexpr const char* path = "no-such-dir/mushin.otf";
};

using ClassyMediaFont = PresetFont<MediaFont, ClassyTag>;
using DisplayIroha = PresetFont<Font, IrohaTag>;
using DisplayMushin = PresetFont<Font, MushinTag>;

}  // namespace tirna::testfonts
