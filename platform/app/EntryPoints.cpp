/*
 * Keeps the registered entry functions and settings of projects in two maps held in the current
 * application context, so each context has its own registry.
 */
#include "platform/app/EntryPoints.h"

#include "platform/runtime/AppContext.h"

namespace tirna {

namespace {

// std::less<> lets find take a string_view without building a std::string.
struct Tables {
    std::map<std::string, CallablePtr, std::less<>> functions;
    std::map<std::string, Value, std::less<>> settings;
};

std::map<std::string, CallablePtr, std::less<>>& functionTable() {
    return AppContext::current().get<Tables>().functions;
}

std::map<std::string, Value, std::less<>>& settingTable() { return AppContext::current().get<Tables>().settings; }

}  // namespace

void EntryPoints::registerEntryPoint(const std::string& projectName, CallablePtr entry, Value settings) {
    // Both maps are written together, so a name is in both or in neither.
    functionTable()[projectName] = std::move(entry);
    settingTable()[projectName] = std::move(settings);
}

CallablePtr EntryPoints::entryFunction(std::string_view projectName) {
    auto it = functionTable().find(projectName);
    return it == functionTable().end() ? nullptr : it->second;
}

Value EntryPoints::settings(std::string_view projectName) {
    auto it = settingTable().find(projectName);
    // An unregistered project yields a default-constructed Value.
    return it == settingTable().end() ? Value() : it->second;
}

const std::map<std::string, CallablePtr, std::less<>>& EntryPoints::functions() { return functionTable(); }

const std::map<std::string, Value, std::less<>>& EntryPoints::settingsTable() { return settingTable(); }

}  // namespace tirna
