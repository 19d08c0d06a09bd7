#include "platform/runtime/Object.h"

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

Value Object::getMember(std::string_view name, bool property) {
    std::optional<Value> v = readMember(name, property);
    return v ? *v : Value();
}

Value Object::setMember(std::string_view name, const Value& value, bool property) {
    if (!writeMember(name, value, property)) {
        throw Failure(Value("Invalid field:" + std::string(name)));
    }
    return value;
}

void Object::listFields(std::vector<std::string>&) const {}

std::optional<Value> Object::readMember(std::string_view, bool) { return std::nullopt; }

bool Object::writeMember(std::string_view, const Value&, bool) { return false; }

}  // namespace tirna
