#pragma once
// The hook through which the asset layer decodes PNG bitmaps. The layer itself decodes nothing:
// the renderer installs a decoder (Assets::setImageDecoder). A decoder gives null, or throws,
// for bytes it cannot decode; `path` is only for its messages.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"

namespace tirna {

using ImageDecoder = std::function<BitmapDataPtr(const std::vector<std::uint8_t>& bytes, const std::string& path)>;

}  // namespace tirna
