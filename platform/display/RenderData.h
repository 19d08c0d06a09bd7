#pragma once
// The renderer's per-object slot. The display layer owns it with the object and never looks
// inside, except for the one question below, asked when an object leaves the stage.

#include "platform/display/Rect.h"

namespace tirna {

struct RenderData {
    RenderData() = default;
    RenderData(const RenderData&) = delete;
    RenderData& operator=(const RenderData&) = delete;
    virtual ~RenderData();
    // The stage area the object covered when it was last drawn, if the renderer knows it. The
    // stage repaints it when the object is removed.
    virtual bool lastDrawnBounds(Rect& out) const;
};

}  // namespace tirna
