#pragma once
// The program's way from its compiled settings to a running scene: main builds the settings and
// hands them to the platform, create runs the application and its event loop, and start puts
// the scene on the stage once the preloader has loaded the libraries.

#include <functional>
#include <memory>

#include "platform/runtime/ClassRecord.h"

namespace tirna {

class DisplayContainer;
class Stage;

class ApplicationMain : public Object {
public:
    // Builds the project settings, registers create with them under "Tirna", applies the
    // command line and calls create. Returns only when the exit event was cancelled.
    static void main();
    // Opens the window, registers the assets, starts the preloader and runs the event loop;
    // then exits with the loop's exit code (returns only when the exit event was cancelled).
    static void create(const Value& config);
    // Puts the scene into the stage's display container (a new movie clip when the stage's
    // first child is missing or not a container), then sends the stage "resize", and
    // "fullScreen" when the window is full screen. A failure of any kind goes to the stage's
    // error handling (Stage::guard).
    static void start(const std::shared_ptr<Stage>& stage);

    // Closes the window of the application that create made, if it still runs. The entry point
    // calls it after a failure has been shown, so that the window stays open behind the box.
    static void releaseApplication();

    // What start constructs in the container: the document class of the program, installed in
    // the application context by the entry point's static set-up. Tests put a stand-in here.
    using DocumentConstructor = std::function<void(const std::shared_ptr<DisplayContainer>& container)>;
    static void setDocumentConstructor(DocumentConstructor constructor);

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }
};

}  // namespace tirna
