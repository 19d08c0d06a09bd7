#pragma once
// Loads the asset libraries a program needs before it starts, and shows the progress.
//
// Libraries given as objects are already registered and count as loaded; libraries given by
// name are loaded through the asset system (Assets::loadLibrary), one per loop iteration on the
// main thread, so that the progress display moves and the order is fixed. Once all are loaded,
// a later iteration removes the display from the stage and dispatches onComplete, once, from
// within the event loop: also when there was nothing to load. onProgress(loaded, total) follows
// each library loaded by name. A library that fails to load is a Failure out of the loop.
//
// The application drives it (Application::setPreloader), which also puts the display on the
// first window's stage, inside the platform's root display object, until completion.

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Signal.h"
#include "platform/runtime/Object.h"

namespace tirna {

class AssetLibrary;
class DisplayObject;

class Preloader : public Object {
public:
    explicit Preloader(std::shared_ptr<DisplayObject> display = nullptr);
    ~Preloader() override;
    static std::shared_ptr<Preloader> make(std::shared_ptr<DisplayObject> display = nullptr);

    const std::shared_ptr<DisplayObject>& display() const { return display_; }

    // Nothing to set up on this platform; kept as the step the program calls.
    void create(const Value& config);
    // A null library is a failure.
    void addLibrary(std::shared_ptr<AssetLibrary> library);
    void addLibraryName(std::string name);
    // Starts loading; a second call changes nothing.
    void load();
    // One step of loading; the application calls it once per loop iteration.
    void update();

    bool loading() const { return state_ == State::Loading; }
    bool complete() const { return state_ == State::Complete; }
    int loaded() const { return loaded_; }
    int total() const;

    Signal onComplete;
    Signal onProgress;

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

private:
    enum class State { Idle, Loading, Complete };
    void showProgress();

    std::shared_ptr<DisplayObject> display_;
    std::vector<std::shared_ptr<AssetLibrary>> libraries_;
    std::vector<std::string> names_;
    std::size_t nextName_ = 0;
    int loaded_ = 0;
    State state_ = State::Idle;
};

using PreloaderPtr = std::shared_ptr<Preloader>;

}  // namespace tirna
