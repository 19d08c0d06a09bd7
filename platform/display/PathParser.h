#pragma once
// A parser of SVG path data (the "d" attribute): M L H V C S Q T A Z, absolute and relative,
// with implicit repetition of a command's arguments. Bad data is a failure whose text names the
// position and what was expected there.

#include <string_view>
#include <vector>

#include "platform/display/PathCommand.h"

namespace tirna {

class PathParser {
public:
    static std::vector<PathCommand> parse(std::string_view data);
};

}  // namespace tirna
