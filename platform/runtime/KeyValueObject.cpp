/*
 * Keeps the entries in a vector, which holds insertion order, and an index from key to vector
 * position for look-up; set and remove keep the two in step, and the keyed-member hooks go through
 * them.
 */
#include "platform/runtime/KeyValueObject.h"

namespace tirna {

// The index has no heterogeneous look-up, so each look-up copies the key into a std::string.
bool KeyValueObject::has(std::string_view key) const { return index_.count(std::string(key)) != 0; }

Value KeyValueObject::get(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? Value() : entries_[it->second].second;
}

void KeyValueObject::set(std::string_view key, Value value) {
    std::string k(key);
    auto it = index_.find(k);
    if (it != index_.end()) {
        // A present key keeps its position, so the order stays that of first insertion.
        entries_[it->second].second = std::move(value);
        return;
    }
    // entries_.size() before the append is the new entry's position.
    index_.emplace(k, entries_.size());
    entries_.emplace_back(std::move(k), std::move(value));
}

bool KeyValueObject::remove(std::string_view key) {
    auto it = index_.find(std::string(key));
    if (it == index_.end()) return false;
    std::size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // The erase shifts every later entry down by one, so their indexes drop too: removing position
    // 1 of 3 turns index 2 into 1.
    for (auto& [k, i] : index_) {
        if (i > at) --i;
    }
    return true;
}

std::vector<std::string> KeyValueObject::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

std::optional<Value> KeyValueObject::readKeyedMember(std::string_view name) {
    // nullopt only for an absent key; a present key holding null gives null.
    if (!has(name)) return std::nullopt;
    return get(name);
}

bool KeyValueObject::writeKeyedMember(std::string_view name, const Value& value) {
    set(name, value);
    return true;
}

void KeyValueObject::listKeyedFields(std::vector<std::string>& out) const {
    for (const auto& e : entries_) out.push_back(e.first);
}

}  // namespace tirna
