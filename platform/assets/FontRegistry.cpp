/*
 * Keeps, per application context, a list of every registered font and a table of them by name.
 * Registering constructs the class through its create hook and casts the value to a Font. It then
 * appends the font to the list and, when its name is not null, files it by name, replacing any
 * earlier entry under that name.
 */
#include "platform/assets/FontRegistry.h"

#include <map>
#include <string>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/ClassRecord.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Failure.h"

namespace tirna {

namespace {
struct State {
    std::vector<FontPtr> fonts;
    std::map<std::string, FontPtr, std::less<>> byName;
};
State& state() { return AppContext::current().get<State>(); }
}  // namespace

FontPtr FontRegistry::registerFont(const ClassRecord* fontClass) {
    if (!fontClass) fail("registerFont: no font class given");
    if (!fontClass->create) fail("Class cannot be constructed: " + fontClass->name);
    const Value made = fontClass->create({});
    FontPtr font = made.as<Font>();
    if (!font) fail("Invalid Cast");
    State& s = state();
    s.fonts.push_back(font);
    // The name is read once, right after construction, so a font renamed later stays filed under
    // its old name, or stays unfiled.
    if (!font->name().isNull()) s.byName[font->name().str()] = font;
    return font;
}

FontPtr FontRegistry::registerFont(std::string_view className) {
    const ClassRecord* record = ClassRegistry::global().find(className);
    if (!record) fail("Class not found: " + std::string(className));
    return registerFont(record);
}

const std::vector<FontPtr>& FontRegistry::registeredFonts() { return state().fonts; }

FontPtr FontRegistry::findFont(std::string_view name) {
    const State& s = state();
    auto it = s.byName.find(name);
    return it == s.byName.end() ? nullptr : it->second;
}

void FontRegistry::reset() {
    state().fonts.clear();
    state().byName.clear();
}

}  // namespace tirna
