#pragma once
// A list of dynamic values.

#include <memory>

#include "platform/runtime/ArrayOf.h"

namespace tirna {

class ValueList : public ArrayOf<ValueList, Value> {
public:
    using ArrayOf::ArrayOf;

    Text toText() const override;
};

using ValueListPtr = std::shared_ptr<ValueList>;

}  // namespace tirna
