#pragma once
// What one renderer drew in its last render, in paint order, shared (by pointer) with every
// RenderRecord it made: a record that is destroyed takes itself out of the list and leaves the
// area it covered to be repainted, whether or not its renderer still exists.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/display/Rect.h"

namespace tirna {

class CacheBudget;
class RenderRecord;

class DrawList {
public:
    struct Op {
        enum class Kind : unsigned char {
            Leaf,        // paint `record` with `alpha`
            BeginGroup,  // paint ops up to `end` into a group, composite it with `alpha`
            EndGroup,
            Skip,  // a group that turned out not to be needed
        };
        Kind kind = Kind::Leaf;
        RenderRecord* record = nullptr;
        double alpha = 1;
        // Leaf: the painted area; BeginGroup: the union of its leaves.
        Rect bounds;
        std::size_t end = 0;
    };

    DrawList();
    ~DrawList();

    std::vector<Op> ops;
    // Areas of records destroyed while drawn, for the next render to repaint.
    std::vector<Rect> lostAreas;
    std::shared_ptr<CacheBudget> budget;

    // Called by a record's destructor.
    void forget(const RenderRecord& record, std::size_t slot, const Rect& drawnArea, bool drawn);
};

}  // namespace tirna
