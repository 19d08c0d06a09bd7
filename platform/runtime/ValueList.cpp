#include "platform/runtime/ValueList.h"

namespace tirna {

Text ValueList::toText() const {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += items[i].textForm().str();
    }
    return Text(out);
}

}  // namespace tirna
