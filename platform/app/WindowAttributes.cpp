/*
 * Reads a WindowAttributes from a window record, one key at a time, over the struct's defaults.
 * readInt and readBool accept a few value kinds per key and leave the default when the value is
 * null. Anything else fails with "Invalid value for <key>: <value>".
 */
#include "platform/app/WindowAttributes.h"

#include "platform/runtime/Failure.h"
#include "platform/runtime/KeyValueObject.h"
#include "platform/runtime/Strings.h"

namespace tirna {

namespace {

[[noreturn]] void invalid(std::string_view key, const Value& value) {
    fail("Invalid value for " + std::string(key) + ": " + value.textForm().str());
}

std::optional<int> readInt(const KeyValueObject& record, std::string_view key) {
    Value v = record.get(key);
    switch (v.kind()) {
        case Value::Kind::Int:
        case Value::Kind::Int64:
        // Numeric kinds are taken through toInt; a boolean is not taken as a number.
        case Value::Kind::Double: return v.toInt();
        case Value::Kind::Bool: invalid(key, v);
        case Value::Kind::Text:
            if (auto parsed = parseInt(v.toText())) return *parsed;
            invalid(key, v);
        case Value::Kind::Object:
            if (v.isNull()) return std::nullopt;
            invalid(key, v);
    }
    return std::nullopt;
}

void readInt(const KeyValueObject& record, std::string_view key, int& out) {
    // Without a value, out keeps its default.
    if (auto v = readInt(record, key)) out = *v;
}

void readBool(const KeyValueObject& record, std::string_view key, bool& out) {
    Value v = record.get(key);
    switch (v.kind()) {
        case Value::Kind::Bool: out = v.toBool(); return;
        case Value::Kind::Int:
        case Value::Kind::Int64:
        // Any nonzero number is true, so 2 and 0.5 both read as true.
        case Value::Kind::Double: out = v.toDouble() != 0; return;
        case Value::Kind::Text: {
            const std::string& s = v.toText().str();
            if (s == "true" || s == "1") out = true;
            else if (s == "false" || s == "0") out = false;
            else invalid(key, v);
            return;
        }
        case Value::Kind::Object:
            if (!v.isNull()) invalid(key, v);
            return;
    }
}

}  // namespace

WindowAttributes WindowAttributes::fromSettings(const KeyValueObject& record) {
    WindowAttributes a;
    readInt(record, "width", a.width);
    readInt(record, "height", a.height);
    // Checked after reading, so a given width or height of 0 or less fails.
    if (a.width < 1) invalid("width", record.get("width"));
    if (a.height < 1) invalid("height", record.get("height"));
    if (Value t = record.get("title"); !t.isNull()) a.title = t.toText().str();
    readBool(record, "resizable", a.resizable);
    readBool(record, "borderless", a.borderless);
    readBool(record, "fullscreen", a.fullscreen);
    readBool(record, "maximized", a.maximized);
    readBool(record, "minimized", a.minimized);
    readBool(record, "hidden", a.hidden);
    readBool(record, "alwaysOnTop", a.alwaysOnTop);
    readBool(record, "allowHighDPI", a.allowHighDPI);
    readBool(record, "vsync", a.vsync);
    // Only the low 24 bits are kept as the colour: -1 becomes 0xFFFFFFFF, then 0xFFFFFF.
    if (auto bg = readInt(record, "background")) a.background = static_cast<std::uint32_t>(*bg) & 0xFFFFFFu;
    // x and y stay optional, so a missing position is told apart from 0.
    a.x = readInt(record, "x");
    a.y = readInt(record, "y");
    readInt(record, "display", a.display);
    // display may be 0 but not negative.
    if (a.display < 0) invalid("display", record.get("display"));
    readInt(record, "colorDepth", a.colorDepth);
    readInt(record, "antialiasing", a.antialiasing);
    readBool(record, "depthBuffer", a.depthBuffer);
    readBool(record, "stencilBuffer", a.stencilBuffer);
    readBool(record, "hardware", a.hardware);
    return a;
}

}  // namespace tirna
