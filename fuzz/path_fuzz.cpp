// Arbitrary bytes as SVG path data. A parse either gives commands whose every coordinate is
// finite and within range, or fails with a text that names the position and stays short and
// readable.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/display/PathParser.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Quoting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        for (const tirna::PathCommand& c : tirna::PathParser::parse(text)) {
            for (double v : {c.x1, c.y1, c.x2, c.y2, c.x, c.y}) {
                if (!(std::fabs(v) <= tirna::PathParser::kMaxCoordinate)) std::abort();
            }
        }
    } catch (const tirna::Failure& f) {
        const std::string message = f.text().str();
        // Two quoted pieces of at most 64 characters, each up to 6 bytes once escaped.
        if (message.rfind("Invalid path data at position ", 0) != 0 || message.size() > 1000 ||
            tirna::shown(message, message.size()) != message) {
            std::abort();
        }
    }
    return 0;
}
