#pragma once
// The operating-system side of one Window, made by the backend. It owns whatever draws the
// window's stage (the backend's renderer and its presentation).

#include <string>

namespace tirna {

class Stage;

class NativeWindow {
public:
    NativeWindow() = default;
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;
    virtual ~NativeWindow();

    virtual void setTitle(const std::string& title) = 0;
    virtual bool fullscreen() const = 0;
    // The drawable size in pixels right after creation (the system may not honour the size
    // asked for, e.g. when maximised or full screen).
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    // Renders the stage when it needs it and shows the result. Called once per loop iteration;
    // an unchanged stage must cost next to nothing.
    virtual void render(Stage& stage) = 0;
};

}  // namespace tirna
