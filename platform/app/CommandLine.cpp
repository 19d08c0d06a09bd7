/*
 * Keeps the process arguments in the current application context and turns name=value arguments
 * into edits of the window records in the project settings. set or setArguments store the list,
 * and parseArguments hands it to applyArguments. That splits each argument at its first '=' and
 * gives the pair to applyToRecord for every window record. applyToRecord converts the text to the
 * kind of the record's current value, or files it as text under the record's parameters object
 * when the record lacks the name.
 */
#include "platform/app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/KeyValueObject.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/ValueList.h"

namespace tirna {

namespace {

// A type of its own, so the list gets its own slot, found by type, in the application context.
struct Arguments {
    std::vector<std::string> list;
};

std::vector<std::string>& stored() { return AppContext::current().get<Arguments>().list; }

[[noreturn]] void invalid(const std::string& name, const std::string& text) {
    fail("Invalid value for " + name + ": " + text);
}

// Takes the whole text as a finite double: strtod stops at the 'x' of "1.5x", and "1e999"
// overflows, so both give nullopt, as does empty text.
std::optional<double> parseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The argument's text as a value of the kind `current` has.
Value convert(const std::string& name, const std::string& text, const Value& current) {
    // invalid never returns, so no case runs on into the next.
    switch (current.kind()) {
        case Value::Kind::Int:
            if (auto v = parseInt(Text(text))) return Value(*v);
            invalid(name, text);
        case Value::Kind::Int64:
            if (auto v = parseInt(Text(text))) return Value(static_cast<std::int64_t>(*v));
            invalid(name, text);
        case Value::Kind::Double:
            // Integer forms that parseInt accepts are tried first, then a plain strtod number such
            // as 2.5.
            if (auto v = parseInt(Text(text))) return Value(static_cast<double>(*v));
            if (auto v = parseNumber(text)) return Value(*v);
            invalid(name, text);
        case Value::Kind::Bool:
            if (text == "true" || text == "1") return Value(true);
            if (text == "false" || text == "0") return Value(false);
            invalid(name, text);
        case Value::Kind::Text: return Value(text);
        case Value::Kind::Object:
            if (current.isNull()) {
                if (auto v = parseInt(Text(text))) return Value(*v);
                return Value(text);
            }
            // An attribute holding an object (such as parameters itself) takes no text.
            invalid(name, text);
    }
    invalid(name, text);
}

void applyToRecord(KeyValueObject& record, const std::string& name, const std::string& text) {
    if (record.has(name)) {
        record.set(name, convert(name, text, record.get(name)));
        return;
    }
    // A name the record lacks is kept as text under parameters, which is made when first needed;
    // for example "debug=yes" sets parameters.debug to "yes".
    KeyValuePtr parameters = record.get("parameters").as<KeyValueObject>();
    if (!parameters) {
        parameters = KeyValueObject::make();
        record.set("parameters", parameters);
    }
    parameters->set(name, Value(text));
}

}  // namespace

void CommandLine::set(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        // Null argv entries are dropped, so the stored list can be shorter than argc - 1.
        if (argv[i]) arguments.emplace_back(argv[i]);
    }
    stored() = std::move(arguments);
}

void CommandLine::setArguments(std::vector<std::string> arguments) { stored() = std::move(arguments); }

const std::vector<std::string>& CommandLine::arguments() { return stored(); }

void parseArguments(const Value& settings) { applyArguments(settings, CommandLine::arguments()); }

void applyArguments(const Value& settings, const std::vector<std::string>& arguments) {
    KeyValuePtr project = settings.as<KeyValueObject>();
    if (!project) return;
    ValueListPtr windows = project->get("windows").as<ValueList>();
    if (!windows) return;
    for (const std::string& argument : arguments) {
        std::size_t eq = argument.find('=');
        // find gives the first '=', so "a=b=c" sets a to "b=c".
        if (eq == std::string::npos || eq == 0) continue;
        std::string name = argument.substr(0, eq);
        std::string text = argument.substr(eq + 1);
        // Each argument reaches every window record in turn, so one override changes all windows;
        // list items that are not objects are passed over.
        for (const Value& item : windows->items) {
            if (KeyValuePtr record = item.as<KeyValueObject>()) applyToRecord(*record, name, text);
        }
    }
}

}  // namespace tirna
