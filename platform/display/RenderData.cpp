/*
 * Base defaults: a renderer slot that knows no drawn bounds and leaves out untouched.
 */
#include "platform/display/RenderData.h"

namespace tirna {

RenderData::~RenderData() = default;

bool RenderData::lastDrawnBounds(Rect&) const { return false; }

}  // namespace tirna
