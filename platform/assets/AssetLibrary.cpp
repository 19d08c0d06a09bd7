/*
 * Keeps four maps keyed by id that the add methods fill and the lookups read; a miss throws
 * through missing(), which names the kind, the id and this library's name. Adding an id again
 * replaces its earlier entry. symbol() and hasSymbol() are the only lookups that report a miss
 * without failing.
 */
#include "platform/assets/AssetLibrary.h"

#include "platform/runtime/Failure.h"

namespace tirna {

namespace {
// Declared noreturn, so each lookup can use it->second right after its check without an
// end-iterator path.
[[noreturn]] void missing(const char* what, std::string_view id, const std::string& library) {
    fail(std::string("No ") + what + " \"" + std::string(id) + "\" in library \"" + library + "\"");
}
}  // namespace

AssetLibrary::AssetLibrary(std::string name, std::string source) : name_(std::move(name)), source_(std::move(source)) {}
AssetLibrary::~AssetLibrary() = default;

void AssetLibrary::addText(std::string id, std::string text) { texts_[std::move(id)] = std::move(text); }
void AssetLibrary::addFont(std::string id, MediaFontPtr font) { fonts_[std::move(id)] = std::move(font); }
void AssetLibrary::addBitmap(std::string id, BitmapDataPtr bitmap) { bitmaps_[std::move(id)] = std::move(bitmap); }
void AssetLibrary::addSymbol(std::string name, TimelinePtr timeline) {
    symbols_[std::move(name)] = std::move(timeline);
}

Text AssetLibrary::text(std::string_view id) const {
    auto it = texts_.find(id);
    if (it == texts_.end()) missing("text asset", id, name_);
    return Text(it->second);
}

const MediaFontPtr& AssetLibrary::font(std::string_view id) const {
    auto it = fonts_.find(id);
    if (it == fonts_.end()) missing("font asset", id, name_);
    return it->second;
}

const BitmapDataPtr& AssetLibrary::bitmap(std::string_view id) const {
    auto it = bitmaps_.find(id);
    if (it == bitmaps_.end()) missing("bitmap", id, name_);
    return it->second;
}

MovieClipPtr AssetLibrary::createMovieClip(std::string_view symbol) const {
    auto it = symbols_.find(symbol);
    if (it == symbols_.end()) missing("symbol", symbol, name_);
    // MovieClip::make receives the stored timeline itself, so every instance of a symbol is built
    // from the same shared timeline.
    return MovieClip::make(it->second);
}

TimelinePtr AssetLibrary::symbol(std::string_view name) const {
    auto it = symbols_.find(name);
    return it == symbols_.end() ? nullptr : it->second;
}

std::vector<std::string> AssetLibrary::symbolNames() const {
    std::vector<std::string> out;
    out.reserve(symbols_.size());
    // Names come out in the map's order, which is sorted by name.
    for (const auto& entry : symbols_) out.push_back(entry.first);
    return out;
}

}  // namespace tirna
