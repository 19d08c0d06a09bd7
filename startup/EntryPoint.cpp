#include "startup/EntryPoint.h"

#include <exception>

#include "platform/app/AppClasses.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetClasses.h"
#include "platform/backend/SdlBackend.h"
#include "platform/backend/SdlErrorBox.h"
#include "platform/display/DisplayClasses.h"
#include "platform/display/DisplayContainer.h"
#include "platform/events/EventClasses.h"
#include "platform/runtime/Failure.h"
#include "platform/system/System.h"
#include "platform/timer/TimerClasses.h"
#include "startup/ApplicationMain.h"
#include "startup/DocumentClass.h"
#include "startup/FontAssets.h"
#include "startup/ManifestResources.h"

namespace tirna {

namespace {

void showFailure(const Value& failure) {
    // A failure thrown without a value (or one whose text is null) shows an empty box text.
    System::showErrorBox(failure.toText());
}

}  // namespace

void initialiseStatics() {
    Application::setBackendFactory([] { return SdlBackend::make(); });
    ApplicationMain::setDocumentConstructor(
        [](const std::shared_ptr<DisplayContainer>& container) { DocumentClass::make(container); });
}

void registerAllClasses() {
    registerEventClasses();
    registerTimerClasses();
    registerDisplayClasses();
    registerAssetClasses();
    registerAppClasses();
    ApplicationMain::classInfo();
    ManifestResources::classInfo();
    ASSET_DISPLAY_font_irohakakuc_extralight_ttf::classInfo();
    ASSET_DISPLAY_font_mushin_otf::classInfo();
    ASSET_font_irohakakuc_extralight_ttf::classInfo();
    ASSET_font_mushin_otf::classInfo();
    Main::classInfo();
    DocumentClass::classInfo();
}

int entryPoint() {
    System::prepareConsole();
    // Before anything can fail: the OS services cannot reach SDL's box themselves.
    System::setWindowBox(SdlErrorBox::show);
    const int code = runProtected([] {
        registerAllClasses();
        initialiseStatics();
        ApplicationMain::main();
    });
    // Only now, with the box closed, does a window that create opened go away.
    ApplicationMain::releaseApplication();
    return code;
}

int runProtected(const std::function<void()>& body) {
    try {
        body();
        return 0;
    } catch (const Failure& failure) {
        showFailure(failure.value());
    } catch (const std::exception& error) {
        // Library failures (out of memory, a file system error) end the program the same way.
        showFailure(Value(error.what()));
    }
    return -1;
}

}  // namespace tirna
