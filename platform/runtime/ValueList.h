#pragma once
// A list of dynamic values.

#include <vector>

#include "platform/runtime/Value.h"

namespace tirna {

class ValueList : public Object {
public:
    ValueList() = default;
    explicit ValueList(std::vector<Value> initial) : items(std::move(initial)) {}
    static std::shared_ptr<ValueList> make(std::vector<Value> items = {}) {
        return std::make_shared<ValueList>(std::move(items));
    }

    std::string className() const override { return "Array"; }
    Text toText() const override;

    std::vector<Value> items;
};

using ValueListPtr = std::shared_ptr<ValueList>;

}  // namespace tirna
