#pragma once
// A list of texts (each may be null).

#include <vector>

#include "platform/runtime/Value.h"

namespace tirna {

class TextList : public Object {
public:
    TextList() = default;
    explicit TextList(std::vector<Text> initial) : items(std::move(initial)) {}
    static std::shared_ptr<TextList> make(std::vector<Text> items = {}) {
        return std::make_shared<TextList>(std::move(items));
    }

    // The value as a list of texts: a list of texts itself (shared, not copied); a list of
    // values as a new list of their text forms; anything else null.
    static std::shared_ptr<TextList> from(const Value& value);

    std::string className() const override { return "Array"; }
    Text toText() const override;

    std::vector<Text> items;
};

using TextListPtr = std::shared_ptr<TextList>;

}  // namespace tirna
