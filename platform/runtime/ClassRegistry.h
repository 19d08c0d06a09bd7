#pragma once
// The registry of classes by name. Records live as long as the process; pointers to them stay
// valid.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/ClassRecord.h"

namespace tirna {

class ClassRegistry {
public:
    static ClassRegistry& global();

    // Enters the record under its name, replacing an earlier one of that name, and gives the
    // stored record. A class enters through its ClassDeclaration, which calls this.
    const ClassRecord* add(ClassRecord record);
    // The record of that name, or null.
    const ClassRecord* find(std::string_view name) const;
    // Construction by name; throws a failure naming the class when none is registered.
    Value create(std::string_view name, const std::vector<Value>& args) const;
    // Is the value an instance of the named class or of a subclass of it.
    bool isInstance(const Value& value, std::string_view className) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<ClassRecord>, std::less<>> records_;
};

}  // namespace tirna
