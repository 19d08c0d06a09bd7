/*
 * Keeps the asset state in the current application context: the root path, the library paths, the
 * loaded libraries and the image decoder. loadLibrary reads a manifest through LibraryLoader with
 * that root and decoder, then registers the result. The getters split an identifier into library
 * and id, find the library, failing if it is not loaded, then ask it for the asset. Nothing loads
 * a library on demand, so loadLibrary or registerLibrary must come first.
 */
#include "platform/assets/Assets.h"

#include "platform/assets/LibraryLoader.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Failure.h"

namespace tirna {

namespace {

struct State {
    Text root;
    std::map<std::string, std::string, std::less<>> paths;
    std::map<std::string, AssetLibraryPtr, std::less<>> libraries;
    ImageDecoder decoder;
};

// The state lives in the current AppContext, so each context has its own.
State& state() { return AppContext::current().get<State>(); }

struct Split {
    std::string_view library;
    std::string_view id;
};

// Splits at the first colon: "tirna:MBack" gives "tirna" and "MBack", "a:b:c" gives "a" and "b:c",
// and "MBack" gives "default" and "MBack". The parts are views of the caller's string.
Split split(std::string_view identifier) {
    const std::size_t colon = identifier.find(':');
    if (colon == std::string_view::npos) return {"default", identifier};
    return {identifier.substr(0, colon), identifier.substr(colon + 1)};
}

AssetLibraryPtr libraryFor(std::string_view identifier, const Split& parts) {
    AssetLibraryPtr library = Assets::getLibrary(parts.library);
    if (!library) {
        fail("Library \"" + std::string(parts.library) + "\" is not loaded (" + std::string(identifier) + ")");
    }
    return library;
}

// A library names only its own id in a miss; the caller gave the full identifier (or one
// without a library), and that is what the failure names too.
template <class Lookup>
auto namingTheIdentifier(std::string_view identifier, Lookup lookup) {
    // Only a Failure is caught and rethrown with the identifier appended; any other exception
    // passes unchanged.
    try {
        return lookup();
    } catch (const Failure& f) {
        fail(f.text().str() + " (" + std::string(identifier) + ")");
    }
}

}  // namespace

const Text& Assets::defaultRootPath() { return state().root; }
void Assets::setDefaultRootPath(Text root) { state().root = std::move(root); }

std::map<std::string, std::string, std::less<>>& Assets::libraryPaths() { return state().paths; }

void Assets::registerLibrary(const std::string& name, AssetLibraryPtr library) {
    if (!library) fail("registerLibrary: no library given for \"" + name + "\"");
    state().libraries[name] = std::move(library);
}

AssetLibraryPtr Assets::getLibrary(std::string_view name) {
    const auto& libraries = state().libraries;
    auto it = libraries.find(name);
    return it == libraries.end() ? nullptr : it->second;
}

AssetLibraryPtr Assets::loadLibrary(const std::string& name) {
    const auto& paths = state().paths;
    auto it = paths.find(name);
    if (it == paths.end()) fail("No library path is registered for library \"" + name + "\"");
    // Registration happens only after the loader returns, so a failed load leaves any library
    // already under that name in place.
    AssetLibraryPtr library = LibraryLoader::load(name, it->second, state().root.str(), state().decoder);
    registerLibrary(name, library);
    return library;
}

MovieClipPtr Assets::getMovieClip(std::string_view id) {
    const Split parts = split(id);
    const AssetLibraryPtr library = libraryFor(id, parts);
    // Only the miss is re-worded: a failure while building an instance passes as it is.
    if (library->hasSymbol(parts.id)) return library->createMovieClip(parts.id);
    return namingTheIdentifier(id, [&] { return library->createMovieClip(parts.id); });
}

FontPtr Assets::getFont(std::string_view id) {
    const Split parts = split(id);
    const AssetLibraryPtr library = libraryFor(id, parts);
    // The library's font is copied, so changes to the returned font's fields do not reach the
    // library.
    return Font::copyOf(*namingTheIdentifier(id, [&] { return library->font(parts.id); }));
}

Text Assets::getText(std::string_view id) {
    const Split parts = split(id);
    const AssetLibraryPtr library = libraryFor(id, parts);
    return namingTheIdentifier(id, [&] { return library->text(parts.id); });
}

void Assets::setImageDecoder(ImageDecoder decoder) { state().decoder = std::move(decoder); }
const ImageDecoder& Assets::imageDecoder() { return state().decoder; }

void Assets::reset() {
    State& s = state();
    s.root = Text();
    s.paths.clear();
    s.libraries.clear();
    // With the decoder null, loadLibrary has none until setImageDecoder runs again.
    s.decoder = nullptr;
}

}  // namespace tirna
