/*
 * Builds a window's stage and root movie clip, asks the backend for the native side, then relays
 * backend events to the stage. The window owns the native object and drops it on close or
 * destruction; closing with an application goes through Application::closeWindow. Readable members
 * come from the class record's fields and, failing those, from the window record.
 */
#include "platform/app/Window.h"

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/app/NativeWindow.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/runtime/ClassDeclaration.h"
#include "platform/runtime/Failure.h"

namespace tirna {

Window::Window(Application* application, KeyValuePtr record, Backend& backend)
    : application_(application),
      record_(std::move(record)),
      attributes_(WindowAttributes::fromSettings(*record_)),
      title_(attributes_.title),
      width_(attributes_.width),
      height_(attributes_.height) {
    // The stage starts at the asked size and is linked to this window before the backend sees the
    // window.
    stage_ = Stage::make(width_, height_);
    stage_->setWindow(this);
    root_ = MovieClip::make();
    stage_->addChild(root_);
    stage_->setRoot(root_);
    // The backend keeps a reference to *this, so the native object must go before the window does.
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
    // The native side goes first; the stage link is cleared only if the stage still points here.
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
    // A closed window stays closed: a second call does nothing.
    if (!native_) return;
    // With an application, Application::closeWindow does the release and the forgetting; a window
    // without one only drops its native side.
    if (application_) {
        application_->closeWindow(*this);
    } else {
        releaseNative();
    }
}

void Window::resized(int width, int height) {
    // An unchanged size sends no resize event.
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
    // Held as in resized, since pointer listeners can close the window too.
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

std::optional<Value> Window::readKeyedMember(std::string_view name) {
    if (record_->has(name)) return record_->get(name);
    return std::nullopt;
}

const ClassRecord* Window::classInfo() {
    // A window belongs to its application, which alone can open one.
    return declareOnce([] {
        // Scripts can read every field but can set only title.
        return ClassDeclaration<Window>("Window", nullptr)
            .constructedBy([](const std::vector<Value>&) -> Value { fail("A Window is opened by Application.create"); })
            .field("stage", &Window::stage)
            .field("title", &Window::title, &Window::setTitle)
            .field("width", &Window::width)
            .field("height", &Window::height)
            .field("fullscreen", &Window::fullscreen)
            .field("application", &Window::application);
    });
}

}  // namespace tirna
