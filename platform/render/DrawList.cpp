/*
 * Each draw list gets its own cache budget. A record being destroyed clears its op slot and, if it
 * was drawn, leaves its area to repaint.
 */
#include "platform/render/DrawList.h"

#include "platform/render/CacheBudget.h"

namespace tirna {

DrawList::DrawList() : budget(std::make_shared<CacheBudget>()) {}

DrawList::~DrawList() = default;

void DrawList::forget(const RenderRecord& record, std::size_t slot, const Rect& drawnArea, bool drawn) {
    // The slot is cleared only while it still points at this record; an out-of-range or reused
    // slot is left alone.
    if (slot < ops.size() && ops[slot].record == &record) ops[slot].record = nullptr;
    if (drawn) lostAreas.push_back(drawnArea);
}

}  // namespace tirna
