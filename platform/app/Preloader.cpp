/*
 * Drives loading through Idle, Loading, then Complete. load counts the libraries given as objects
 * as already loaded, each update loads the next named library and reports progress, and the update
 * after the last name removes the display and dispatches onComplete. Only a DefaultPreloader
 * display gets its bar updated; any other display learns of progress through onProgress alone.
 */
#include "platform/app/Preloader.h"

#include "platform/app/DefaultPreloader.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"
#include "platform/display/DisplayContainer.h"
#include "platform/runtime/ClassDeclaration.h"
#include "platform/runtime/Failure.h"

namespace tirna {

Preloader::Preloader(std::shared_ptr<DisplayObject> display) : display_(std::move(display)) {}

Preloader::~Preloader() = default;

std::shared_ptr<Preloader> Preloader::make(std::shared_ptr<DisplayObject> display) {
    return std::make_shared<Preloader>(std::move(display));
}

void Preloader::create(const Value&) {}

void Preloader::addLibrary(std::shared_ptr<AssetLibrary> library) {
    if (!library) fail("Preloader.addLibrary: null library");
    libraries_.push_back(std::move(library));
    // load set loaded_ to the object count at that moment, so an object added while loading is
    // counted here instead.
    if (state_ == State::Loading) ++loaded_;
}

void Preloader::addLibraryName(std::string name) { names_.push_back(std::move(name)); }

int Preloader::total() const { return static_cast<int>(libraries_.size() + names_.size()); }

void Preloader::load() {
    if (state_ != State::Idle) return;
    state_ = State::Loading;
    // Example: two objects and three names start at 2 of 5; three updates reach 5 of 5, and a
    // fourth completes.
    loaded_ = static_cast<int>(libraries_.size());
    if (auto bar = std::dynamic_pointer_cast<DefaultPreloader>(display_)) bar->setProgress(loaded_, total());
}

void Preloader::update() {
    if (state_ != State::Loading) return;
    if (nextName_ < names_.size()) {
        // Moved on first: a failing library is not tried again by a later iteration.
        std::string name = names_[nextName_++];
        Assets::loadLibrary(name);
        ++loaded_;
        showProgress();
        return;
    }
    state_ = State::Complete;
    if (display_) {
        if (auto* parent = display_->parentContainer()) parent->removeChild(display_);
    }
    onComplete.dispatch();
}

void Preloader::showProgress() {
    if (auto bar = std::dynamic_pointer_cast<DefaultPreloader>(display_)) bar->setProgress(loaded_, total());
    onProgress.dispatch(static_cast<std::int32_t>(loaded_), static_cast<std::int32_t>(total()));
}

const ClassRecord* Preloader::classInfo() {
    return declareOnce([] {
        return ClassDeclaration<Preloader>("Preloader", nullptr)
            .constructedBy([](const std::vector<Value>& args) {
                // The display argument is optional; allocatedBy makes a preloader with no display.
                return Preloader::make(args.empty() ? nullptr : args[0].cast<DisplayObject>());
            })
            .allocatedBy([] { return Preloader::make(); })
            .field("loaded", &Preloader::loaded)
            .field("total", &Preloader::total)
            .field("complete", &Preloader::complete);
    });
}

}  // namespace tirna
