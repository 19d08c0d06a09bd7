#pragma once
// Root of every object the runtime can hold in a dynamic value.
//
// By-name access walks the member tables of the object's class record chain (ClassRecord::
// members, declared once per class in its ClassDeclaration); no class answers names by hand.
//
// Decisions:
// - A write to a read-only field or to a method's name is left to the superclasses, so it fails
//   with "Invalid field:" + name unless one of them declares that name writable.
// - Names that are data rather than declarations (a key-value object's keys, a window record's
//   attributes) are answered after every table, through the keyed-member hooks.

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

    // By-name access, answered by the member tables of the object's class record and of its
    // superclasses, most derived first, then by the keyed members. `property` asks for property
    // accessors to be used. Reading a name nobody knows gives null; reading a method gives a new
    // callable bound weakly to this object.
    Value getMember(std::string_view name, bool property = true);
    // Writes a field and gives back the value as passed. A read-only field or a method leaves
    // the name to the superclasses; throws "Invalid field:" + name when nobody accepts it.
    Value setMember(std::string_view name, const Value& value, bool property = true);
    // Appends the field names, the most derived class first, then the keyed ones.
    void listFields(std::vector<std::string>& out) const;

protected:
    // Members whose names are data rather than declarations (the keys of a key-value object),
    // asked after every member table.
    virtual std::optional<Value> readKeyedMember(std::string_view name);
    virtual bool writeKeyedMember(std::string_view name, const Value& value);
    virtual void listKeyedFields(std::vector<std::string>& out) const;

private:
    // The member table of each record in the chain that declares members for this object.
    template <class Visit>
    void forEachTable(Visit&& visit) const;
};

using ObjectPtr = std::shared_ptr<Object>;

}  // namespace tirna
