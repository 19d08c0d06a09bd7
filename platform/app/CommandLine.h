#pragma once
// The process's command line, kept at start in the application context (the entry point calls
// set), and the platform's name=value overrides of the project settings.
//
// parseArguments(settings) applies every name=value argument to each window record in the
// settings' "windows" list, in place:
// - a name that the record has is a window attribute: the value is converted to the type of the
//   attribute's current value (integer: decimal or 0x hex; boolean: true/false or 1/0; string:
//   as is; null, as x and y are: an integer when the value reads as one, else the text) and
//   replaces it. A value that does not convert is a failure "Invalid value for <name>: <value>".
// - any other name is added to the record's "parameters" object as a string.
// Arguments without "=" are not overrides (the program has no other syntax) and are skipped, as
// are arguments with an empty name. Later arguments win over earlier ones.

#include <string>
#include <vector>

namespace tirna {

class Value;

class CommandLine {
public:
    // argv[0] is the program and is not kept.
    static void set(int argc, const char* const* argv);
    // The arguments after the program name.
    static void setArguments(std::vector<std::string> arguments);
    static const std::vector<std::string>& arguments();
};

// Applies CommandLine::arguments() to the settings.
void parseArguments(const Value& settings);
void applyArguments(const Value& settings, const std::vector<std::string>& arguments);

}  // namespace tirna
