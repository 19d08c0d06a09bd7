#pragma once
// The scene's methods reach its parts through here: a part that is missing (an object made
// without its scene constructor, or a field written by name with a value of the wrong kind) is
// a failure naming the method and the field, never a null dereference.

#include <memory>
#include <string>

#include "platform/runtime/Failure.h"

namespace tirna {

template <class T>
T& scenePart(const std::shared_ptr<T>& part, const char* method, const char* field) {
    if (!part) fail(std::string(method) + ": the scene has no " + field);
    return *part;
}

}  // namespace tirna
