#pragma once
// The hook through which the asset layer decodes PNG bitmaps. The layer itself decodes nothing:
// the renderer installs a decoder (Assets::setImageDecoder). For bytes it cannot decode a
// decoder throws a Failure whose text names the fault, in a short line that the loader's
// failure text ends with; null is a fault it cannot name. `path` is only for its messages.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"

namespace tirna {

using ImageDecoder = std::function<BitmapDataPtr(const std::vector<std::uint8_t>& bytes, const std::string& path)>;

}  // namespace tirna
