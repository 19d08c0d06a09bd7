/*
 * Gives the list's text form: each item's text form, joined.
 */
#include "platform/runtime/ValueList.h"

namespace tirna {

Text ValueList::toText() const {
    return joined([](const Value& item) { return item.textForm().str(); });
}

}  // namespace tirna
