#pragma once
// A parser of SVG path data (the "d" attribute): M L H V C S Q T A Z, absolute and relative,
// with implicit repetition of a command's arguments. Bad data is a failure whose text names the
// position and what was expected there.
//
// Decisions: every number read and every point made (end points, control points, those of the
// curves an arc becomes) lies in -kMaxCoordinate..kMaxCoordinate, so what is drawn from a path
// stays finite; an arc whose arithmetic still overflows (radii too small for the distance it
// spans) is refused rather than drawn as whatever NaN becomes.

#include <string_view>
#include <vector>

#include "platform/display/PathCommand.h"

namespace tirna {

class PathParser {
public:
    static constexpr double kMaxCoordinate = 1e6;

    static std::vector<PathCommand> parse(std::string_view data);
};

}  // namespace tirna
