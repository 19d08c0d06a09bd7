#pragma once
// One window of the application: its stage, its title and size, and the attributes its window
// record gave it. Made by Application::create, one per window record; the backend makes the
// native side and reports size changes, pointer input and close requests here.
//
// The stage's first child is the platform's root display object, a movie clip. Every size
// change sets the stage's size and then dispatches "resize" (not bubbling, not cancelable) on
// the stage, inside the stage's failure handling like pointer input.

#include <memory>
#include <string>

#include "platform/app/WindowAttributes.h"
#include "platform/runtime/KeyValueObject.h"

namespace tirna {

class Application;
class Backend;
class MovieClip;
class NativeWindow;
class Stage;

class Window : public Object {
public:
    // Opens the native side through `backend`. Use Application::create rather than this.
    Window(Application* application, KeyValuePtr record, Backend& backend);
    ~Window() override;

    const std::shared_ptr<Stage>& stage() const { return stage_; }
    const std::shared_ptr<MovieClip>& rootObject() const { return root_; }
    Application* application() const { return application_; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    // The size in whole pixels, as the stage has it.
    int width() const { return width_; }
    int height() const { return height_; }
    bool fullscreen() const;

    const WindowAttributes& attributes() const { return attributes_; }
    // The window record it was made from.
    const KeyValuePtr& record() const { return record_; }

    // Closes the window: the native side goes at once, and the application forgets it.
    void close();
    bool closed() const { return !native_; }
    NativeWindow* native() const { return native_.get(); }

    // Backend events, in window pixels.
    void resized(int width, int height);
    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    // Draws the stage when it needs it.
    void render();

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

protected:
    // Any name of the window record that is no field reads as the record has it.
    std::optional<Value> readKeyedMember(std::string_view name) override;

private:
    friend class Application;
    void releaseNative();

    Application* application_;
    KeyValuePtr record_;
    WindowAttributes attributes_;
    std::string title_;
    int width_;
    int height_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<MovieClip> root_;
    std::unique_ptr<NativeWindow> native_;
};

using WindowPtr = std::shared_ptr<Window>;

}  // namespace tirna
