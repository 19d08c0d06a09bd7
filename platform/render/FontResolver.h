#pragma once
// Turns the font name of a text format into a pango font description (family only; size and
// style are the caller's).
//
// The name is looked up in the font registry. A registered font that has a glyph source (its
// file was read) is drawn from that file: the file is added to fontconfig's current
// configuration once per path, and the description names the family that the FILE carries, so
// the registered name may differ from it. A font without a glyph source, a name the registry
// lacks, or no name at all gives fontconfig's "sans-serif", whose fallback list covers CJK
// where such fonts are installed. Results are cached per name and per registered font.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/render/CairoPangoTypes.h"

namespace tirna {

class FontResolver {
public:
    // The font map that must learn about added font files (not owned).
    explicit FontResolver(PangoFontMap* fontMap);
    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;
    ~FontResolver();

    // Owned by the resolver; valid until it is destroyed.
    const PangoFontDescription* resolve(const std::optional<std::string>& name);

    static constexpr const char* kFallbackFamily = "sans-serif";

private:
    struct Entry {
        // The registered font's glyph source the entry was made from (identity only).
        const void* source = nullptr;
        PangoFontDescription* description = nullptr;
    };

    // The family name of the font file, after making it known to fontconfig and the font map;
    // none when fontconfig cannot read it.
    std::optional<std::string> familyOfFile(const std::string& path);

    PangoFontMap* fontMap_;
    PangoFontDescription* fallback_;
    std::map<std::string, Entry, std::less<>> byName_;
    std::set<std::string> pathsSeen_;
};

}  // namespace tirna
