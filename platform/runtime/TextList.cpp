/*
 * Converts a value list through each element's toText, so null elements become null texts rather
 * than "null"; any other value yields no list.
 */
#include "platform/runtime/TextList.h"

#include "platform/runtime/ValueList.h"

namespace tirna {

std::shared_ptr<TextList> TextList::from(const Value& value) {
    if (auto texts = value.as<TextList>()) return texts;
    if (auto values = value.as<ValueList>()) {
        auto out = make();
        out->items.reserve(values->items.size());
        for (const Value& v : values->items) out->items.push_back(v.toText());
        return out;
    }
    return nullptr;
}

Text TextList::toText() const {
    return joined([](const Text& item) { return item.written(); });
}

}  // namespace tirna
