#pragma once
// The backend without a system window: the same Application, windows and stages, a clock that
// moves only when told, pointer input and window changes injected by tests, and each window's
// frames rendered with the Renderer into an image that can be saved as PNG.
//
// Injected events wait in a queue and reach the windows at the next loop iteration, like
// system events do. The loop can be driven step by step:
//   step()          one iteration at the current time
//   run(n)          n iterations, the clock jumping to the next deadline after each
//   runFor(ms)      iterations until the clock has moved on by ms
// exec() on the application runs the same loop, jumping from deadline to deadline, until
// quit(), the last window closing, or the run budget (clock time) is used up.

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Backend.h"

namespace tirna {

class HeadlessWindow;
class ManualClock;
class Renderer;

class HeadlessBackend : public Backend {
public:
    // The budget of exec(), in clock milliseconds, unless setRunBudget says otherwise.
    static constexpr double kDefaultRunBudget = 60000;

    explicit HeadlessBackend(double startTime = 0);
    ~HeadlessBackend() override;
    static std::shared_ptr<HeadlessBackend> make(double startTime = 0) {
        return std::make_shared<HeadlessBackend>(startTime);
    }

    void attach(Application& application) override { application_ = &application; }
    void detach(Application& application) override {
        if (application_ == &application) application_ = nullptr;
    }
    std::shared_ptr<Clock> clock() override;
    std::unique_ptr<NativeWindow> createWindow(Window& window, const WindowAttributes& attributes) override;
    void pumpEvents(Application& application) override;
    bool waitUntil(double deadline) override;

    double now() const;
    // exec() ends once the clock would pass now + ms.
    void setRunBudget(double ms);
    bool budgetUsedUp() const { return budgetUsedUp_; }

    // Injected input, in window pixels; a null window means the application's first window.
    void pointerDown(double x, double y, Window* window = nullptr);
    void pointerMove(double x, double y, Window* window = nullptr);
    void pointerUp(double x, double y, Window* window = nullptr);
    // Press and release at one point.
    void click(double x, double y, Window* window = nullptr);
    // The window's new size, as if the user resized it.
    void resize(int width, int height, Window* window = nullptr);
    // The user's close request.
    void requestClose(Window* window = nullptr);
    // The system's full-screen state of the window (no event).
    void setFullscreen(bool fullscreen, Window* window = nullptr);

    void step();
    void run(int iterations);
    void runFor(double ms);

    // The window's renderer and its last frame; a window of another backend is a failure.
    Renderer& renderer(Window* window = nullptr);
    void savePng(const std::string& path, Window* window = nullptr);
    // Frames actually drawn (stage changed) in the window so far.
    int renderCount(Window* window = nullptr);
    // The title the system window would show.
    const std::string& nativeTitle(Window* window = nullptr);

private:
    struct Injected;
    Window& target(Window* window) const;
    HeadlessWindow& nativeOf(Window* window);
    void inject(int kind, Window* window, double x, double y);
    Application& app() const;

    std::shared_ptr<ManualClock> clock_;
    Application* application_ = nullptr;
    double budgetEnd_;
    bool budgetUsedUp_ = false;
    std::vector<Injected> queue_;
    std::vector<Injected> delivering_;
};

}  // namespace tirna
