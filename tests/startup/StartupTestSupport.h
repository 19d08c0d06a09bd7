#pragma once
// Shared set-up of the start-up tests: a scratch directory, a working-directory switch, a
// stand-in for the document class that start constructs, and a fresh application context.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayContainer.h"
#include "platform/display/Sprite.h"
#include "startup/ApplicationMain.h"
#include "startup/EntryPoint.h"
#include "startup/ManifestResources.h"
#include "tests/support/FreshContext.h"
#include "tests/support/ScratchDir.h"

namespace tirna::test {

// Makes a directory the working directory for one scope: the font files are opened relative
// to it.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~WorkingDirectory() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

// Stands in for the document class while it lives: each construction adds a marker sprite to
// the container, records the container, and then runs `then` (which may throw).
class DocumentStandIn {
public:
    explicit DocumentStandIn(std::function<void(const std::shared_ptr<DisplayContainer>&)> then = nullptr)
        : then_(std::move(then)) {
        ApplicationMain::setDocumentConstructor([this](const std::shared_ptr<DisplayContainer>& container) {
            auto marker = Sprite::make();
            markers.push_back(marker);
            containers.push_back(container);
            container->addChild(marker);
            if (then_) then_(container);
        });
    }
    ~DocumentStandIn() { ApplicationMain::setDocumentConstructor(nullptr); }
    DocumentStandIn(const DocumentStandIn&) = delete;
    DocumentStandIn& operator=(const DocumentStandIn&) = delete;

    int count() const { return static_cast<int>(containers.size()); }

    std::vector<std::shared_ptr<DisplayContainer>> containers;
    std::vector<std::shared_ptr<Sprite>> markers;

private:
    std::function<void(const std::shared_ptr<DisplayContainer>&)> then_;
};

// Every class of the platform and of the program in the registry, as at program start.
class RegisteredClassesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerAllClasses(); }
};

}  // namespace tirna::test
