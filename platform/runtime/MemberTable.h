#pragma once
// The members one class exposes by name, declared once: the class record holds the table, and
// the record's member names, Object::getMember/setMember/listFields and the "Invalid field:"
// failure all follow from it. A class builds its table in its ClassDeclaration, through Members<T>
// (platform/runtime/ClassDeclaration.h, Members.h).
//
// A table holds, each in declaration order:
//   fields ....... name, reader, optional writer (a field without one is read-only)
//   properties ... the same, answered only when by-name access asks for property accessors;
//                  not fields: neither the field list nor the member names carry them
//   methods ...... name, arity (0 or 1), call; reading one gives a new callable bound to the
//                  object
//
// Decisions:
// - Entries take the object as Object&: the table checks once, through `accepts`, that the
//   object is of its class, so that a record whose class is not the object's answers nothing
//   instead of casting wrongly.
// - A name is declared once per table (a repeat is a programming error and throws
//   std::logic_error while the table is built). A subclass may declare a name again: the most
//   derived class answers first.
// - Names match exactly: same length, same characters, case-sensitive.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Value.h"

namespace tirna {

class MemberTable {
public:
    struct Field {
        std::string name;
        std::function<Value(Object& self)> read;
        // Empty for a read-only field.
        std::function<void(Object& self, const Value& value)> write;
    };
    struct Method {
        std::string name;
        int arity = 0;
        std::function<Value(Object& self, const std::vector<Value>& args)> call;
    };

    // Is the object of the class this table was declared for; an empty table accepts nothing.
    std::function<bool(const Object& object)> accepts;

    void addField(Field field);
    void addProperty(Field property);
    void addMethod(Method method);

    // The field of that name, or, when `property` is set, the property of that name; null when
    // neither is declared here.
    const Field* findField(std::string_view name, bool property) const;
    const Method* findMethod(std::string_view name) const;

    // The fields, then the methods, each in declaration order.
    std::vector<std::string> memberNames() const;
    // Appends the field names in declaration order.
    void appendFieldNames(std::vector<std::string>& out) const;
    bool empty() const { return fields_.empty() && properties_.empty() && methods_.empty(); }

private:
    void claim(const std::string& name) const;

    std::vector<Field> fields_;
    std::vector<Field> properties_;
    std::vector<Method> methods_;
};

}  // namespace tirna
