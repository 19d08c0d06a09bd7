#pragma once
// The asset system: where libraries are found, the libraries that are loaded, and access to
// their assets by identifier. The state is the current application context's; main thread only.
//
// An identifier "lib:id" names the asset `id` of library `lib` (the part before the first
// ":"); one without ":" names an asset of the library "default". Every miss (library,
// symbol, font, text) is a thrown failure naming the identifier, never a null result.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Font.h"
#include "platform/assets/ImageDecoder.h"
#include "platform/display/MovieClip.h"

namespace tirna {

class Assets {
public:
    // The base of the asset paths that manifests list; joined by plain concatenation, so it
    // ends in its separator. Null counts as empty.
    static const Text& defaultRootPath();
    static void setDefaultRootPath(Text root);

    // Library name -> path of its manifest.
    static std::map<std::string, std::string, std::less<>>& libraryPaths();

    // Registers (or replaces) a library under the name; a null library is a failure.
    static void registerLibrary(const std::string& name, AssetLibraryPtr library);
    // The library registered under the name, or null.
    static AssetLibraryPtr getLibrary(std::string_view name);
    // Reads the manifest at libraryPaths()[name], validates it, registers the library under
    // the name and gives it. A name without a path, or any fault of the file, is a failure.
    static AssetLibraryPtr loadLibrary(const std::string& name);

    // A new instance of a symbol, e.g. "tirna:MBack", on every call.
    static MovieClipPtr getMovieClip(std::string_view id);
    // A new display-layer font copying every font field of the library's font.
    static FontPtr getFont(std::string_view id);
    // The text of a text asset (its bytes as UTF-8).
    static Text getText(std::string_view id);

    // The PNG decoder used by loadLibrary; the renderer installs it.
    static void setImageDecoder(ImageDecoder decoder);
    static const ImageDecoder& imageDecoder();

    // Forgets the root path, the library paths, the libraries and the decoder (for tests).
    static void reset();
};

}  // namespace tirna
