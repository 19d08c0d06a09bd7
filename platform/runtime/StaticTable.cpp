/*
 * Keeps the statics in a vector searched linearly by exact name; add refuses duplicates, so find's
 * first match is the only one.
 */
#include "platform/runtime/StaticTable.h"

#include <stdexcept>

namespace tirna {

void StaticTable::add(Entry entry) {
    if (find(entry.name)) throw std::logic_error("Static declared twice: " + entry.name);
    entries_.push_back(std::move(entry));
}

const StaticTable::Entry* StaticTable::find(std::string_view name) const {
    for (const Entry& e : entries_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

std::optional<Value> StaticTable::read(std::string_view name) const {
    const Entry* e = find(name);
    if (!e) return std::nullopt;
    return e->read();
}

bool StaticTable::write(std::string_view name, const Value& value) const {
    const Entry* e = find(name);
    // A static function has no writer, so it reports failure exactly as an unknown name does.
    if (!e || !e->write) return false;
    e->write(value);
    return true;
}

}  // namespace tirna
