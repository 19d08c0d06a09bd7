/*
 * Holds a class's fields, properties and methods in three vectors kept in declaration order and
 * searched linearly by exact name. Each add first claims the name across all three vectors, so one
 * name means at most one member per table.
 */
#include "platform/runtime/MemberTable.h"

#include <stdexcept>

namespace tirna {

namespace {
template <class Entry>
const Entry* findIn(const std::vector<Entry>& entries, std::string_view name) {
    for (const Entry& e : entries) {
        if (e.name == name) return &e;
    }
    return nullptr;
}
}  // namespace

void MemberTable::claim(const std::string& name) const {
    // The claim spans all three kinds: adding method "x" after field "x" throws as well.
    if (findIn(fields_, name) || findIn(properties_, name) || findIn(methods_, name)) {
        throw std::logic_error("Member declared twice: " + name);
    }
}

void MemberTable::addField(Field field) {
    claim(field.name);
    fields_.push_back(std::move(field));
}

void MemberTable::addProperty(Field property) {
    claim(property.name);
    properties_.push_back(std::move(property));
}

void MemberTable::addMethod(Method method) {
    claim(method.name);
    methods_.push_back(std::move(method));
}

const MemberTable::Field* MemberTable::findField(std::string_view name, bool property) const {
    if (const Field* f = findIn(fields_, name)) return f;
    // Properties are searched only when asked for, and only after the fields.
    return property ? findIn(properties_, name) : nullptr;
}

const MemberTable::Method* MemberTable::findMethod(std::string_view name) const { return findIn(methods_, name); }

std::vector<std::string> MemberTable::memberNames() const {
    std::vector<std::string> out;
    // Properties are not member names, so the reservation covers just fields and methods.
    out.reserve(fields_.size() + methods_.size());
    appendFieldNames(out);
    for (const Method& m : methods_) out.push_back(m.name);
    return out;
}

void MemberTable::appendFieldNames(std::vector<std::string>& out) const {
    for (const Field& f : fields_) out.push_back(f.name);
}

}  // namespace tirna
