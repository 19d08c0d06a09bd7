#pragma once
// What the object model's lists share: their items in a vector, shown to the scene as an
// "Array", and the text form of the items joined by commas. Self is the list class itself, so
// that make gives one.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Value.h"

namespace tirna {

template <class Self, class Item>
class ArrayOf : public Object {
public:
    ArrayOf() = default;
    explicit ArrayOf(std::vector<Item> initial) : items(std::move(initial)) {}
    static std::shared_ptr<Self> make(std::vector<Item> items = {}) { return std::make_shared<Self>(std::move(items)); }

    std::string className() const override { return "Array"; }

    std::vector<Item> items;

protected:
    // Each item as `written` writes it, with a comma between two.
    template <class Written>
    Text joined(Written written) const {
        std::string out;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) out += ',';
            out += written(items[i]);
        }
        return Text(out);
    }
};

}  // namespace tirna
