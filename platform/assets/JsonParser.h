#pragma once
// Parses the bytes of a library file into a JSON tree, refusing what nlohmann would accept but a
// hand-written asset file should not hold: a key written twice in one object (nlohmann keeps the
// last one silently), nesting deeper than kMaxDepth and more than kMaxValues values. A fault is a failure that begins with
// the file and names the line and column, e.g.
//     lib/tirna.json: line 4, column 12: duplicate field "frames"
//
// Decisions: the tree is built by our own SAX handler. nlohmann's callback parser, the other
// way to see every key, walks the enclosing object each time an object closes, which made a
// file of many small symbols load in time quadratic in its size; this one is linear. What the
// file held is quoted short (Quoting.h), however long the number or the string was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tirna {

class JsonParser {
public:
    // The deepest nesting of objects and arrays, the outermost counted. The library format needs
    // ten; the cap keeps a file of brackets from costing memory per level, and code that walks
    // a tree recursively (nlohmann's dump) from exhausting the stack.
    static constexpr std::size_t kMaxDepth = 64;
    // The most values (objects, arrays, texts, numbers, booleans, nulls) one file may hold. A
    // scene's library holds some thousands; the tree costs up to ~500 bytes a value by the time
    // the loader has read it, and a 16 MiB file of tiny values would otherwise hold millions and
    // take seconds and gigabytes to refuse.
    static constexpr std::size_t kMaxValues = 250000;

    static nlohmann::json parse(const std::string& file, const std::vector<std::uint8_t>& bytes);
};

}  // namespace tirna
