#pragma once
// The statics one class exposes by name, declared once: the class record holds the table, and
// its readStatic and writeStatic answer from it. Build one with ClassDeclaration::staticField /
// staticMethod (platform/runtime/ClassDeclaration.h), which also lists the names in the record.
//
// A table holds, in declaration order, one entry per static: its name, a reader (for a static
// function, a reader that makes a new function value on every read) and an optional writer.
//
// Decisions:
// - Statics are the class's own: a subclass's record does not answer its superclass's statics,
//   so a by-name static access never walks the chain.
// - A static without a writer (every static function) refuses a write, as an unknown name does.
// - A name is declared once per table (a repeat is a programming error and throws
//   std::logic_error while the table is built). Names match exactly, case-sensitive.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Value.h"

namespace tirna {

class StaticTable {
public:
    struct Entry {
        std::string name;
        std::function<Value()> read;
        // Empty for a static that cannot be assigned.
        std::function<void(const Value& value)> write;
    };

    void add(Entry entry);

    // The static's value; nullopt when no static of that name is declared here.
    std::optional<Value> read(std::string_view name) const;
    // Writes the static; false when none of that name is declared here or it cannot be assigned.
    bool write(std::string_view name, const Value& value) const;

private:
    const Entry* find(std::string_view name) const;

    std::vector<Entry> entries_;
};

}  // namespace tirna
