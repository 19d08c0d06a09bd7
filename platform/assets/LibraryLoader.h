#pragma once
// Reads a library file (JSON, "version": 1; the format is documented in assets/README.md) into an
// AssetLibrary: text assets, fonts, bitmaps and movie-clip symbols. Everything is validated
// before the library is handed out; any fault is a failure whose text begins with the file
// and names the symbol, layer and field, e.g.
//     lib/tirna.json: symbol "MBack", layer 2: unknown field "colour"
//
// Asset paths in the file are joined to `rootPath` by plain concatenation (the root path ends
// in its separator). Text assets are read, bitmaps decoded and fonts constructed while
// loading, once per library.

#include <cstddef>
#include <string>

#include "platform/assets/AssetLibrary.h"
#include "platform/assets/ImageDecoder.h"

namespace tirna {

class LibraryLoader {
public:
    // The cap on every file the loader reads (manifest, text asset, bitmap).
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
    // The longest chain of symbols nested in one another, the outermost counted.
    static constexpr int kMaxNesting = 32;
    // The display objects one instance of a symbol may make, itself and its nested symbols
    // included: nesting a symbol twice at each level would otherwise double them per level.
    static constexpr std::size_t kMaxObjectsPerInstance = 100000;
    // The drawing data one instance copies (path commands, gradient stops, the texts of text
    // fields), its nested symbols' included: a short file can nest a long path many times over.
    static constexpr std::size_t kMaxBytesPerInstance = std::size_t{64} << 20;
    // What one library holds of its texts, decoded bitmaps and font files together: many
    // entries can name the same large file, and each is read (or decoded) on its own.
    static constexpr std::size_t kMaxHeldBytes = std::size_t{256} << 20;
    // The largest magnitude of a keyframe's scale; that of every other number (a coordinate,
    // size, radius, stroke width or keyframe value) is FieldReader::kMaxMagnitude. Both are far
    // beyond any scene, yet small enough that what the renderer computes stays finite and in range.
    static constexpr double kMaxScale = 1e4;
    // A clip's frame count; beyond it a slip of the pen would cost memory per frame.
    static constexpr int kMaxFrames = 100000;

    // `decoder` may be empty; a library that lists bitmaps then fails to load.
    static AssetLibraryPtr load(const std::string& libraryName, const std::string& manifestPath,
                                const std::string& rootPath, const ImageDecoder& decoder);
};

}  // namespace tirna
