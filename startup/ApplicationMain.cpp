#include "startup/ApplicationMain.h"

#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/DefaultPreloader.h"
#include "platform/app/EntryPoints.h"
#include "platform/app/Preloader.h"
#include "platform/app/Window.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/FullScreenEvent.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Callable.h"
#include "platform/runtime/ClassDeclaration.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/TextList.h"
#include "platform/runtime/ValueList.h"
#include "startup/ManifestResources.h"
#include "startup/ProjectSettings.h"

namespace tirna {

namespace {

struct Installed {
    // The running application. Held here rather than by create's frame, so that a failure
    // leaving the loop reaches the "Error" box while the window is still open; the entry point
    // releases it after the box. The process ends through std::exit while create is still on the
    // stack, which leaves main's context, and the application in it, alone.
    ApplicationPtr running;
    ApplicationMain::DocumentConstructor documentConstructor;
};

ApplicationPtr& runningApplication() { return AppContext::current().get<Installed>().running; }

ApplicationMain::DocumentConstructor& documentConstructor() {
    return AppContext::current().get<Installed>().documentConstructor;
}

}  // namespace

void ApplicationMain::main() {
    KeyValuePtr settings = ProjectSettings::make();
    registerEntryPoint("Tirna", functionValue("create", &ApplicationMain::create), Value(settings));
    parseArguments(Value(settings));
    ApplicationMain::create(Value(settings));
}

void ApplicationMain::create(const Value& config) {
    auto app = Application::make();
    runningApplication() = app;
    app->create(config);
    ManifestResources::init(config);

    auto preloader = Preloader::make(DefaultPreloader::make());
    app->setPreloader(preloader);
    preloader->create(config);

    if (app->windows().empty()) fail("The project settings open no window");
    std::shared_ptr<Stage> stage = app->windows()[0]->stage();
    // Holds the stage weakly: the window owns it, and the listener stays registered after it ran.
    std::weak_ptr<Stage> weakStage = stage;
    preloader->onComplete.add(Callable::make("preloadCompleteListener", 0, [weakStage](const std::vector<Value>&) {
        if (auto s = weakStage.lock()) ApplicationMain::start(s);
        return Value();
    }));

    for (const Value& library : ManifestResources::preloadLibraries()->items) {
        preloader->addLibrary(library.as<AssetLibrary>());
    }
    for (const Text& name : ManifestResources::preloadLibraryNames()->items) {
        preloader->addLibraryName(name.str());
    }
    preloader->load();

    int code = app->exec();
    app->exit(code);
    // The exit event was cancelled: create returns, and the application ends here.
    runningApplication().reset();
}

void ApplicationMain::start(const std::shared_ptr<Stage>& stage) {
    // Only a stage can hold the scene; the by-name entry passes null for anything else.
    if (!stage) return;
    stage->guard([&] {
        auto container = std::dynamic_pointer_cast<DisplayContainer>(stage->getChildAt(0));
        if (!container) {
            auto clip = MovieClip::make();
            stage->addChild(clip);
            container = clip;
        }
        if (documentConstructor()) documentConstructor()(container);
        stage->dispatchEvent(Event::make(Event::RESIZE, false, false));
        if (stage->window() && stage->window()->fullscreen()) {
            stage->dispatchEvent(FullScreenEvent::make(Event::FULL_SCREEN, false, false, true, true));
        }
    });
}

void ApplicationMain::releaseApplication() { runningApplication().reset(); }

void ApplicationMain::setDocumentConstructor(DocumentConstructor constructor) {
    documentConstructor() = std::move(constructor);
}

const ClassRecord* ApplicationMain::classInfo() {
    return declareOnce([] {
        return ClassDeclaration<ApplicationMain>("ApplicationMain", nullptr)
            .constructedBy([] { return std::make_shared<ApplicationMain>(); })
            .staticMethod("main", &ApplicationMain::main)
            .staticMethod("create", &ApplicationMain::create)
            .staticMethod("start", &ApplicationMain::start);
    });
}

}  // namespace tirna
