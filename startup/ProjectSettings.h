#pragma once
// The compiled project settings: one ProjectSettings record holding one WindowSettings record.

#include "platform/runtime/KeyValueObject.h"

namespace tirna {

class ProjectSettings {
public:
    ProjectSettings() = delete;

    // The window's 22 attributes, in the order they are set; x and y present and null,
    // parameters a new empty object.
    static KeyValuePtr makeWindowSettings();
    // The project's 9 keys, in order, with `windows` a list of one window record. No rootPath.
    static KeyValuePtr make();
};

}  // namespace tirna
