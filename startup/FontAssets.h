#pragma once
// The program's four font asset classes: a platform font with a fixed file and a fixed font
// name, one class per font and layer. The display-layer classes go to the font registry at
// start-up; the media-layer classes are named only by the library manifest, which the asset
// system constructs by name.
//
// The registry names begin with a double underscore, which C++ reserves; the C++ names drop it.

#include <memory>

#include "platform/assets/Font.h"
#include "platform/assets/MediaFont.h"
#include "platform/runtime/ClassDeclaration.h"

namespace tirna {

struct FontAssetSpec {
    const char* className;
    const char* path;
    const char* fontName;
};

template <class Base, const FontAssetSpec& spec>
class FontAsset final : public Base {
public:
    // The full construction: preset path and name, then the platform font's own constructor
    // with no name, which loads the glyph source from the path as written.
    static std::shared_ptr<FontAsset> make() {
        auto font = std::make_shared<FontAsset>();
        font->setFontPath(Text(spec.path));
        font->setName(Text(spec.fontName));
        font->init(Text());
        return font;
    }

    static const ClassRecord* classInfo() {
        return declareOnce([] {
            return ClassDeclaration<FontAsset>(spec.className, Base::classInfo())
                .constructedBy(&FontAsset::make)
                .allocatedBy([] { return std::make_shared<FontAsset>(); });
        });
    }
    const ClassRecord* classRecord() const override { return classInfo(); }
};

inline constexpr FontAssetSpec kIrohakakuDisplay{"__ASSET__DISPLAY__font_irohakakuc_extralight_ttf",
                                                 "font/irohakakuC-ExtraLight.ttf", "irohakakuC ExtraLight"};
inline constexpr FontAssetSpec kMushinDisplay{"__ASSET__DISPLAY__font_mushin_otf", "font/mushin.otf", "Mushin"};
inline constexpr FontAssetSpec kIrohakakuMedia{"__ASSET__font_irohakakuc_extralight_ttf",
                                               "font/irohakakuC-ExtraLight.ttf", "irohakakuC ExtraLight"};
inline constexpr FontAssetSpec kMushinMedia{"__ASSET__font_mushin_otf", "font/mushin.otf", "Mushin"};

using ASSET_DISPLAY_font_irohakakuc_extralight_ttf = FontAsset<Font, kIrohakakuDisplay>;
using ASSET_DISPLAY_font_mushin_otf = FontAsset<Font, kMushinDisplay>;
using ASSET_font_irohakakuc_extralight_ttf = FontAsset<MediaFont, kIrohakakuMedia>;
using ASSET_font_mushin_otf = FontAsset<MediaFont, kMushinMedia>;

}  // namespace tirna
