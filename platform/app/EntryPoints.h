#pragma once
// The entry functions of projects and their settings, each in a table keyed by project name
// ("__registerEntryPoint"), in the current application context. Registering a name again
// replaces both entries.

#include <map>
#include <string>
#include <string_view>

#include "platform/runtime/Callable.h"

namespace tirna {

class EntryPoints {
public:
    static void registerEntryPoint(const std::string& projectName, CallablePtr entry, Value settings);

    // Null when the project is not registered.
    static CallablePtr entryFunction(std::string_view projectName);
    static Value settings(std::string_view projectName);
    static const std::map<std::string, CallablePtr, std::less<>>& functions();
    static const std::map<std::string, Value, std::less<>>& settingsTable();
};

inline void registerEntryPoint(const std::string& projectName, CallablePtr entry, Value settings) {
    EntryPoints::registerEntryPoint(projectName, std::move(entry), std::move(settings));
}

}  // namespace tirna
