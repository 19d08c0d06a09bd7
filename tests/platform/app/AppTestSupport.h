/*
 * Gives each application test a fresh context and a headless backend that Application will use,
 * plus a terminate hook that records exit codes instead of ending the process. A test then calls
 * start with a record built from windowRecord and projectSettings.
 */
#pragma once
// Shared set-up of the application tests: settings records like the program's, and an
// application on the headless backend.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/runtime/KeyValueObject.h"
#include "platform/runtime/ValueList.h"
#include "tests/support/FreshContext.h"

namespace tirna::test {

inline KeyValuePtr windowRecord(int width, int height, const std::string& title,
                                std::optional<int> background = std::nullopt) {
    auto r = KeyValueObject::make();
    r->set("resizable", true);
    r->set("width", width);
    r->set("x", Value());
    r->set("y", Value());
    r->set("height", height);
    r->set("title", title);
    // The background is set only when given; without it the key is absent and the window takes its
    // own default, which the application tests expect to be white.
    if (background) r->set("background", *background);
    r->set("parameters", KeyValueObject::make());
    return r;
}

// Fps defaults to 60; passing nullopt leaves the key out, so the application's own default can be
// checked.
inline KeyValuePtr projectSettings(const std::vector<KeyValuePtr>& windows, std::optional<int> fps = 60) {
    auto s = KeyValueObject::make();
    auto list = ValueList::make();
    for (const auto& w : windows) list->items.emplace_back(w);
    s->set("windows", list);
    if (fps) s->set("fps", *fps);
    return s;
}

class HeadlessAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = HeadlessBackend::make();
        // The factory returns the same backend every time, so the test drives and inspects the
        // backend the application uses.
        Application::setBackendFactory([b = backend] { return b; });
        Application::setTerminateHook([this](int code) { terminatedWith.push_back(code); });
    }

public:
    ApplicationPtr start(const KeyValuePtr& settings) {
        app = Application::make();
        app->create(Value(settings));
        return app;
    }
    ApplicationPtr startOne(int width = 200, int height = 100, std::optional<int> background = 0) {
        return start(projectSettings({windowRecord(width, height, "Test", background)}));
    }
    Window& window(std::size_t i = 0) { return *app->windows().at(i); }

    FreshContext context;
    std::shared_ptr<HeadlessBackend> backend;
    ApplicationPtr app;
    std::vector<int> terminatedWith;
};

}  // namespace tirna::test
