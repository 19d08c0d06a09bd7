#pragma once
// Root of every object the runtime can hold in a dynamic value.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Text.h"

namespace tirna {

class ClassRecord;
class Value;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // The class-name text, as the class record names the class.
    virtual std::string className() const;
    // The class record of the object's class, or null for classes outside the registry.
    virtual const ClassRecord* classRecord() const { return nullptr; }
    // The text form of the object.
    virtual Text toText() const;
    // The object's own integer conversion.
    virtual std::int32_t toInt() const { return 0; }

    // By-name access. `property` asks for property accessors to be used.
    // Reading a name nobody knows gives null.
    Value getMember(std::string_view name, bool property = true);
    // Writes a field and gives back the value as passed; throws "Invalid field:" + name when
    // no class of the object accepts the name.
    Value setMember(std::string_view name, const Value& value, bool property = true);
    // Appends the field names, the most derived class first.
    virtual void listFields(std::vector<std::string>& out) const;

protected:
    // Overrides answer their own names and pass any other to the base class.
    virtual std::optional<Value> readMember(std::string_view name, bool property);
    virtual bool writeMember(std::string_view name, const Value& value, bool property);
};

using ObjectPtr = std::shared_ptr<Object>;

}  // namespace tirna
