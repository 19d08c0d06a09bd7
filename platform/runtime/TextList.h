#pragma once
// A list of texts (each may be null).

#include <memory>

#include "platform/runtime/ArrayOf.h"

namespace tirna {

class TextList : public ArrayOf<TextList, Text> {
public:
    using ArrayOf::ArrayOf;

    // The value as a list of texts: a list of texts itself (shared, not copied); a list of
    // values as a new list of their text forms; anything else null.
    static std::shared_ptr<TextList> from(const Value& value);

    Text toText() const override;
};

using TextListPtr = std::shared_ptr<TextList>;

}  // namespace tirna
