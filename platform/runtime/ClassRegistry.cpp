#include "platform/runtime/ClassRegistry.h"

#include "platform/runtime/Failure.h"

namespace tirna {

ClassRegistry& ClassRegistry::global() {
    // The process's, not an application context's: it describes the program's C++ classes, each
    // record made once by its class's function-local static and pointed at for the process's life.
    static ClassRegistry registry;
    return registry;
}

const ClassRecord* ClassRegistry::add(ClassRecord record) {
    auto it = records_.find(record.name);
    if (it != records_.end()) {
        *it->second = std::move(record);  // keep the address: subclasses point at it
        return it->second.get();
    }
    std::string name = record.name;
    auto stored = std::make_unique<ClassRecord>(std::move(record));
    const ClassRecord* p = stored.get();
    records_.emplace(std::move(name), std::move(stored));
    return p;
}

const ClassRecord* ClassRegistry::find(std::string_view name) const {
    auto it = records_.find(name);
    return it == records_.end() ? nullptr : it->second.get();
}

Value ClassRegistry::create(std::string_view name, const std::vector<Value>& args) const {
    const ClassRecord* r = find(name);
    if (!r || !r->create) fail("Class not found: " + std::string(name));
    return r->create(args);
}

bool ClassRegistry::isInstance(const Value& value, std::string_view className) const {
    const ClassRecord* r = find(className);
    if (!r || value.isNull()) return false;
    if (const ObjectPtr& o = value.object()) {
        if (const ClassRecord* own = o->classRecord(); own && own->extends(*r)) return true;
    }
    return r->test(value);
}

std::vector<std::string> ClassRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [n, r] : records_) out.push_back(n);
    return out;
}

}  // namespace tirna
