#include "platform/app/Window.h"

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/app/NativeWindow.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/runtime/ClassRecord.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Failure.h"

namespace tirna {

Window::Window(Application* application, KeyValuePtr record, Backend& backend)
    : application_(application),
      record_(std::move(record)),
      attributes_(WindowAttributes::fromSettings(*record_)),
      title_(attributes_.title),
      width_(attributes_.width),
      height_(attributes_.height) {
    stage_ = Stage::make(width_, height_);
    stage_->setWindow(this);
    root_ = MovieClip::make();
    stage_->addChild(root_);
    stage_->setRoot(root_);
    native_ = backend.createWindow(*this, attributes_);
    // The system may not give the size asked for (maximised, full screen, high DPI); nobody
    // listens yet, so the stage just takes the real size.
    if (native_->pixelWidth() > 0 && native_->pixelHeight() > 0) {
        width_ = native_->pixelWidth();
        height_ = native_->pixelHeight();
        stage_->setSize(width_, height_);
    }
}

Window::~Window() {
    releaseNative();
    if (stage_ && stage_->window() == this) stage_->setWindow(nullptr);
}

void Window::releaseNative() { native_.reset(); }

void Window::setTitle(std::string title) {
    title_ = std::move(title);
    if (native_) native_->setTitle(title_);
}

bool Window::fullscreen() const { return native_ ? native_->fullscreen() : attributes_.fullscreen; }

void Window::close() {
    if (!native_) return;
    if (application_) {
        application_->closeWindow(*this);
    } else {
        releaseNative();
    }
}

void Window::resized(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    stage_->setSize(width, height);
    // Held for the dispatch: a listener may close the window and drop the application's hold.
    auto self = shared_from_this();
    auto stage = stage_;
    stage->guard([&] { stage->dispatchEvent(Event::make(Event::RESIZE, false, false)); });
}

void Window::pointerDown(double x, double y) {
    auto self = shared_from_this();
    auto stage = stage_;
    stage->pointerDown(x, y);
}

void Window::pointerMove(double x, double y) {
    auto self = shared_from_this();
    auto stage = stage_;
    stage->pointerMove(x, y);
}

void Window::pointerUp(double x, double y) {
    auto self = shared_from_this();
    auto stage = stage_;
    stage->pointerUp(x, y);
}

void Window::render() {
    if (native_) native_->render(*stage_);
}

void Window::listFields(std::vector<std::string>& out) const {
    for (const char* n : {"stage", "title", "width", "height", "fullscreen", "application"}) out.emplace_back(n);
    Object::listFields(out);
}

std::optional<Value> Window::readMember(std::string_view name, bool property) {
    if (name == "stage") return Value(stage_);
    if (name == "title") return Value(title_);
    if (name == "width") return Value(static_cast<std::int32_t>(width_));
    if (name == "height") return Value(static_cast<std::int32_t>(height_));
    if (name == "fullscreen") return Value(fullscreen());
    if (name == "application") {
        return application_ ? Value(application_->weak_from_this().lock()) : Value();
    }
    if (record_->has(name)) return record_->get(name);
    return Object::readMember(name, property);
}

bool Window::writeMember(std::string_view name, const Value& value, bool property) {
    if (name == "title") {
        setTitle(value.toText().str());
        return true;
    }
    return Object::writeMember(name, value, property);
}

const ClassRecord* Window::classInfo() {
    static const ClassRecord* record = [] {
        ClassRecord r = recordFor<Window>("Window", nullptr);
        // A window belongs to its application, which alone can open one.
        r.create = [](const std::vector<Value>&) -> Value { fail("A Window is opened by Application.create"); };
        r.memberNames = {"stage", "title", "width", "height", "fullscreen", "application"};
        return ClassRegistry::global().add(std::move(r));
    }();
    return record;
}

}  // namespace tirna
