/*
 * Builds the compiled settings as new key-value records on each call: make wraps one record from
 * makeWindowSettings in the windows list and adds the project keys. A caller may change the
 * records it gets without affecting later calls.
 */
#include "startup/ProjectSettings.h"

#include "platform/runtime/ValueList.h"

namespace tirna {

KeyValuePtr ProjectSettings::makeWindowSettings() {
    auto parameters = KeyValueObject::make();
    auto window = KeyValueObject::make();
    window->set("resizable", Value(true));
    window->set("allowHighDPI", Value(false));
    window->set("display", Value(0));
    window->set("width", Value(500));
    window->set("fullscreen", Value(false));
    window->set("colorDepth", Value(16));
    window->set("maximized", Value(false));
    // X and y are set to a null value rather than left out, so the keys exist but give no
    // position.
    window->set("x", Value());
    window->set("y", Value());
    window->set("height", Value(707));
    window->set("title", Value("Tirna"));
    window->set("alwaysOnTop", Value(false));
    window->set("borderless", Value(false));
    window->set("background", Value(0));
    window->set("minimized", Value(false));
    window->set("stencilBuffer", Value(true));
    window->set("vsync", Value(false));
    window->set("antialiasing", Value(0));
    window->set("hidden", Value(false));
    window->set("parameters", Value(parameters));
    window->set("depthBuffer", Value(false));
    window->set("hardware", Value(true));
    return window;
}

KeyValuePtr ProjectSettings::make() {
    auto windows = ValueList::make({Value(makeWindowSettings())});
    auto project = KeyValueObject::make();
    project->set("company", Value("Pelurd"));
    project->set("build", Value("23"));
    project->set("windows", Value(windows));
    project->set("orientation", Value("landscape"));
    // Fps is stored as an integer; the application rejects a non-numeric fps when it creates, as
    // the tests show with "fast".
    project->set("fps", Value(60));
    project->set("packageName", Value("Tirna"));
    project->set("file", Value("Tirna"));
    project->set("name", Value("Tirna"));
    project->set("version", Value("1.0.0"));
    return project;
}

}  // namespace tirna
