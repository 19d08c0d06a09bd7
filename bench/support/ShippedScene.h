#pragma once
// The shipped scene (assets/ of the source tree) started in-process the way the program starts
// it, for benchmarks: the application and its window from the project settings at a chosen size,
// the libraries loaded, ApplicationMain::start building the document class, the scene's log
// silenced and the random source seeded. frame() moves the scene's clock on to the next frame
// tick, running the loop's iterations on the way: any timer that falls due, the frame tick with
// the scripts, and the render.
//
// The window is the headless backend's, which renders into an image, or a real SDL window,
// whose render draws into SDL's framebuffer of the window and pushes what changed to it, as in
// the program. Either way the scene's time is the bench's: a clock that moves only when told,
// so every frame has its frame tick and timers fall due as in the program, while nothing waits.
// SDL runs on its dummy video driver (no display needed) unless SDL_VIDEODRIVER names another.
// In an SDL window, a bench can see what each render repainted and pushed (onDamage) and reach
// the SDL window itself, to draw into its framebuffer and push as the program does.
//
// It runs in an application context of its own, which goes with it, so sizes can be measured one
// after another in one process; only the class registry, the process's, keeps what it entered.
// One at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/AppContext.h"

struct SDL_Window;

namespace tirna {

class Application;
class Backend;
class ManualClock;
class Renderer;
class Stage;
struct Rect;

class ShippedScene {
public:
    enum class Shown { Headless, InSdlWindow };

    // The seed the benchmarks play the scene with unless told otherwise.
    static constexpr unsigned kSeed = 20261212;

    // `root` is the folder holding manifest/ and lib/, ending in "/".
    ShippedScene(int width, int height, unsigned seed, const std::string& root, Shown shown = Shown::Headless);
    ShippedScene(const ShippedScene&) = delete;
    ShippedScene& operator=(const ShippedScene&) = delete;
    ~ShippedScene();

    // The assets folder of this source tree.
    static std::string sourceAssets();

    void frame();
    void frames(int count);

    Renderer& renderer();
    Stage& stage();
    double framePeriod() const;
    // Frame ticks run so far.
    std::uint64_t frameTicks() const;
    // This thread's CPU ms spent so far in the window's render and push; in an SDL window only
    // (0 for the headless one).
    double renderCpuMs() const;
    // Called after every render of the SDL window that repainted something, with its
    // rectangles (whole pixels), which were also pushed to the window; outside renderCpuMs. The
    // rectangles are the renderer's and change with its next render. An empty observer stops the
    // calls. Never called for the headless window.
    void onDamage(std::function<void(const std::vector<Rect>&)> observer);
    // The SDL window the scene plays in; null for the headless one.
    SDL_Window* sdlWindow() const;

private:
    class SteppedSdlBackend;

    // First, so that everything below goes before it.
    AppContext context_;
    AppContext* previousContext_ = AppContext::makeCurrent(&context_);
    std::shared_ptr<Backend> backend_;
    // backend_ itself when it is the SDL one.
    SteppedSdlBackend* sdl_ = nullptr;
    std::shared_ptr<Application> app_;
    // The backends' clock, which they own.
    ManualClock* clock_ = nullptr;
    // The window's, which the application owns.
    Renderer* renderer_ = nullptr;
};

}  // namespace tirna
