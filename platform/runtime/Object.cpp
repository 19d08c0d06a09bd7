/*
 * Answers by-name reads, writes and field listings by walking the object's class record chain,
 * most derived first, then the virtual keyed-member hooks; the default hooks here answer nothing.
 */
#include "platform/runtime/Object.h"

#include "platform/runtime/Callable.h"
#include "platform/runtime/ClassRecord.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Value.h"

namespace tirna {

Object::~Object() = default;

std::string Object::className() const {
    const ClassRecord* record = classRecord();
    return record ? record->name : std::string("Object");
}

Text Object::toText() const { return Text(className()); }

template <class Visit>
void Object::forEachTable(Visit&& visit) const {
    for (const ClassRecord* r = classRecord(); r; r = r->superclass) {
        const MemberTable& table = r->members;
        // Empty tables, and tables whose accepts test is missing or refuses this object, are
        // skipped rather than ending the walk, so superclasses are still asked.
        if (table.empty() || !table.accepts || !table.accepts(*this)) continue;
        if (visit(table)) return;
    }
}

Value Object::getMember(std::string_view name, bool property) {
    std::optional<Value> found;
    forEachTable([&](const MemberTable& table) {
        // Within one table a field wins over a method of the same name, and reading a method
        // builds a fresh bound callable on every read.
        if (const MemberTable::Field* field = table.findField(name, property)) {
            found = field->read(*this);
        } else if (const MemberTable::Method* method = table.findMethod(name)) {
            found = Value(Callable::bound(weak_from_this(), method->name, method->arity, method->call));
        }
        return found.has_value();
    });
    if (!found) found = readKeyedMember(name);
    return found ? *found : Value();
}

Value Object::setMember(std::string_view name, const Value& value, bool property) {
    bool written = false;
    forEachTable([&](const MemberTable& table) {
        const MemberTable::Field* field = table.findField(name, property);
        // A read-only field has no write function, so the walk goes on to the superclasses instead
        // of stopping here.
        if (field && field->write) {
            field->write(*this, value);
            written = true;
        }
        return written;
    });
    if (!written && !writeKeyedMember(name, value)) {
        throw Failure(Value("Invalid field:" + std::string(name)));
    }
    return value;
}

void Object::listFields(std::vector<std::string>& out) const {
    forEachTable([&](const MemberTable& table) {
        table.appendFieldNames(out);
        // Returning false visits every table, so a name declared in several classes is appended
        // once per class.
        return false;
    });
    listKeyedFields(out);
}

std::optional<Value> Object::readKeyedMember(std::string_view) { return std::nullopt; }

bool Object::writeKeyedMember(std::string_view, const Value&) { return false; }

void Object::listKeyedFields(std::vector<std::string>&) const {}

}  // namespace tirna
