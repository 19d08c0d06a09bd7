/*
 * Maps a font name to a pango description through the font registry. The result is cached per name
 * and rebuilt when the registered font's glyph source changes. Font files are added to fontconfig
 * once per process under a shared lock. Each resolver then tells its own font map once per path.
 * Unknown names, fonts without a source and unreadable files resolve to the fallback description.
 */
#include "platform/render/FontResolver.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>
#include <mutex>

#include "platform/assets/FontRegistry.h"

namespace tirna {
namespace {

// fontconfig's configuration is process-wide, so is the record of the files added to it.
struct AddedFiles {
    std::mutex mutex;
    // Keyed by the normalized absolute path; a failed query or add is stored as none, so it is
    // never retried.
    std::map<std::string, std::optional<std::string>> familyByPath;
};

AddedFiles& addedFiles() {
    static AddedFiles files;
    return files;
}

std::optional<std::string> queryFamily(const std::string& path) {
    int count = 0;
    // Only the file's first face (index 0) is queried; a null pattern means fontconfig cannot read
    // the file.
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (!pattern) return std::nullopt;
    std::optional<std::string> family;
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &value) == FcResultMatch && value) {
        family = reinterpret_cast<const char*>(value);
    }
    FcPatternDestroy(pattern);
    return family;
}

}  // namespace

FontResolver::FontResolver(PangoFontMap* fontMap)
    : fontMap_(fontMap), fallback_(pango_font_description_from_string(kFallbackFamily)) {}

FontResolver::~FontResolver() {
    for (auto& [name, entry] : byName_) {
        // Entries hold their own descriptions and never `fallback_`, so freeing each non-null one
        // plus the fallback frees nothing twice.
        if (entry.description) pango_font_description_free(entry.description);
    }
    pango_font_description_free(fallback_);
}

std::optional<std::string> FontResolver::familyOfFile(const std::string& path) {
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
    // If the path cannot be made absolute, it is used as given.
    if (ec) absolute = path;
    std::optional<std::string> family;
    {
        AddedFiles& files = addedFiles();
        std::lock_guard<std::mutex> lock(files.mutex);
        auto it = files.familyByPath.find(absolute);
        if (it == files.familyByPath.end()) {
            family = queryFamily(absolute);
            if (family &&
                !FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(absolute.c_str()))) {
                // A file fontconfig refuses to load is treated as unreadable, so its family is
                // never named.
                family.reset();
            }
            files.familyByPath.emplace(absolute, family);
        } else {
            family = it->second;
        }
    }
    // A font map made before the file was added keeps its old view of the configuration.
    if (family && pathsSeen_.insert(absolute).second && PANGO_IS_FC_FONT_MAP(fontMap_)) {
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
    }
    return family;
}

const PangoFontDescription* FontResolver::resolve(const std::optional<std::string>& name) {
    if (!name) return fallback_;
    FontPtr font = FontRegistry::findFont(*name);
    const void* source = font && font->glyphSource() ? font->glyphSource().get() : nullptr;
    auto it = byName_.find(*name);
    // The pointer serves only as identity: a re-registered font with a new glyph source misses
    // here and is resolved again.
    if (it != byName_.end() && it->second.source == source) {
        return it->second.description ? it->second.description : fallback_;
    }
    Entry entry;
    entry.source = source;
    if (source && !font->fontPath().isNull()) {
        if (auto family = familyOfFile(font->fontPath().str())) {
            entry.description = pango_font_description_new();
            pango_font_description_set_family(entry.description, family->c_str());
        }
    }
    if (it != byName_.end()) {
        // The replaced description is freed before the new entry overwrites it.
        if (it->second.description) pango_font_description_free(it->second.description);
        it->second = entry;
    } else {
        byName_.emplace(*name, entry);
    }
    return entry.description ? entry.description : fallback_;
}

}  // namespace tirna
