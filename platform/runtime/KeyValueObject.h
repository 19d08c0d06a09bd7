#pragma once
// A key-value object: string keys, dynamic values, insertion order kept.
// A present key holding null differs from an absent key.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runtime/Value.h"

namespace tirna {

class KeyValueObject : public Object {
public:
    static std::shared_ptr<KeyValueObject> make() { return std::make_shared<KeyValueObject>(); }

    bool has(std::string_view key) const;
    // The value under the key; null when the key is absent.
    Value get(std::string_view key) const;
    // Replaces the value of a present key in place, or appends the key.
    void set(std::string_view key, Value value);
    bool remove(std::string_view key);
    std::vector<std::string> keys() const;
    std::size_t size() const { return entries_.size(); }

    std::string className() const override { return "Object"; }
    Text toText() const override { return Text("[object Object]"); }

protected:
    // By name, the keys are the fields, and a write to any name sets that key.
    std::optional<Value> readKeyedMember(std::string_view name) override;
    bool writeKeyedMember(std::string_view name, const Value& value) override;
    void listKeyedFields(std::vector<std::string>& out) const override;

private:
    std::vector<std::pair<std::string, Value>> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

using KeyValuePtr = std::shared_ptr<KeyValueObject>;

}  // namespace tirna
