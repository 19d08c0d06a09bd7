#pragma once
// One loaded asset library: text assets, fonts, bitmaps and movie-clip symbols, each by id.
// Symbols are kept as timelines, so that every instance is built from the same description and
// shares the library's decoded bitmaps. Filled by LibraryLoader (or by code, for tests), then
// only read.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/MediaFont.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Timeline.h"

namespace tirna {

class AssetLibrary : public Object {
public:
    // `source` is the manifest the library came from (empty for one built in code).
    explicit AssetLibrary(std::string name, std::string source = {});
    ~AssetLibrary() override;

    const std::string& name() const { return name_; }
    const std::string& source() const { return source_; }

    void addText(std::string id, std::string text);
    void addFont(std::string id, MediaFontPtr font);
    void addBitmap(std::string id, BitmapDataPtr bitmap);
    void addSymbol(std::string name, TimelinePtr timeline);

    // Each of these throws a failure naming the id and the library when it has no such asset.
    Text text(std::string_view id) const;
    // The library's own font (callers copy it before handing it out).
    const MediaFontPtr& font(std::string_view id) const;
    const BitmapDataPtr& bitmap(std::string_view id) const;
    // A new instance of the symbol, with its own display objects.
    MovieClipPtr createMovieClip(std::string_view symbol) const;

    bool hasSymbol(std::string_view name) const { return symbols_.find(name) != symbols_.end(); }
    TimelinePtr symbol(std::string_view name) const;
    std::vector<std::string> symbolNames() const;

    std::string className() const override { return "AssetLibrary"; }

private:
    std::string name_;
    std::string source_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, MediaFontPtr, std::less<>> fonts_;
    std::map<std::string, BitmapDataPtr, std::less<>> bitmaps_;
    std::map<std::string, TimelinePtr, std::less<>> symbols_;
};

using AssetLibraryPtr = std::shared_ptr<AssetLibrary>;

}  // namespace tirna
