#pragma once
// The record of a class in the class registry: what lets any class be found, created and
// tested by name, its member table, which by-name access to its objects walks from the
// object's own record up through the superclasses, and its static table. A class declares its
// record once, with ClassDeclaration<T> (platform/runtime/ClassDeclaration.h).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/MemberTable.h"
#include "platform/runtime/StaticTable.h"
#include "platform/runtime/Value.h"

namespace tirna {

class ClassRecord {
public:
    std::string name;
    const ClassRecord* superclass = nullptr;
    // Construction from an argument list (runs the constructor).
    std::function<Value(const std::vector<Value>& args)> create;
    // Construction without running the constructor.
    std::function<Value()> createEmpty;
    // The names of `statics`, in declaration order (ClassDeclaration lists them).
    std::vector<std::string> staticNames;
    // The class's own members; those of the superclasses stay in their records.
    MemberTable members;
    // The class's own statics.
    StaticTable statics;
    // The type test: is the value an instance of this class or of a subclass.
    std::function<bool(const Value& value)> isInstance;

    // By-name static access; nullopt / false report that no such static exists.
    std::optional<Value> readStatic(std::string_view n) const { return statics.read(n); }
    bool writeStatic(std::string_view n, const Value& v) const { return statics.write(n, v); }
    bool test(const Value& v) const { return isInstance ? isInstance(v) : false; }
    // The class's own fields, then its own methods, each in declaration order.
    std::vector<std::string> memberNames() const { return members.memberNames(); }
    // This class or one of its ancestors is `other`.
    bool extends(const ClassRecord& other) const;
};

}  // namespace tirna
