/*
 * Tests ancestry by walking superclass pointers from this record, so a class extends itself.
 */
#include "platform/runtime/ClassRecord.h"

namespace tirna {

bool ClassRecord::extends(const ClassRecord& other) const {
    for (const ClassRecord* r = this; r; r = r->superclass) {
        if (r == &other) return true;
    }
    return false;
}

}  // namespace tirna
