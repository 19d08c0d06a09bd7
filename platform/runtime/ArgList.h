#pragma once
// Reading the argument list of a by-name construction: a missing argument is null, or the
// default the class gives it.

#include <cstddef>
#include <vector>

#include "platform/runtime/Value.h"

namespace tirna {

inline Value argAt(const std::vector<Value>& args, std::size_t index) {
    return index < args.size() ? args[index] : Value();
}
inline bool argBool(const std::vector<Value>& args, std::size_t index, bool fallback) {
    return index < args.size() ? args[index].toBool() : fallback;
}
inline double argDouble(const std::vector<Value>& args, std::size_t index, double fallback) {
    return index < args.size() ? args[index].toDouble() : fallback;
}
inline int argInt(const std::vector<Value>& args, std::size_t index, int fallback) {
    return index < args.size() ? args[index].toInt() : fallback;
}
inline std::string argString(const std::vector<Value>& args, std::size_t index) {
    return index < args.size() ? args[index].toText().str() : std::string();
}

}  // namespace tirna
