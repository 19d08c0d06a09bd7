/*
 * Builds the frame-script callables of the firework and title clips. Each script holds its clip
 * through a weak pointer and does nothing once that clip is destroyed. onClip covers scripts that
 * act on the clip alone. fireFlowerShow also holds the scene weakly and acts only while both are
 * alive. The random gates and positions come from Random::next.
 */
#include "scene/FireworkScripts.h"

#include <string>

#include "platform/app/Window.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Random.h"
#include "scene/Main.h"

namespace tirna {

namespace {

// A script of no argument on the clip, doing nothing once the clip is gone.
CallablePtr onClip(const char* name, const std::shared_ptr<MovieClip>& clip, void (*body)(MovieClip&)) {
    std::weak_ptr<MovieClip> weak = clip;
    return Callable::of(name, [weak, body] {
        // The clip is locked only for the length of the call, so the script never keeps the clip
        // alive.
        if (auto c = weak.lock()) body(*c);
    });
}

}  // namespace

CallablePtr FireworkScripts::hide(const std::shared_ptr<MovieClip>& clip) {
    return onClip("hide", clip, [](MovieClip& c) { c.setVisible(false); });
}

CallablePtr FireworkScripts::fireFlowerShow(const std::shared_ptr<MovieClip>& clip, const std::shared_ptr<Main>& scene,
                                            std::int32_t index) {
    std::weak_ptr<MovieClip> weakClip = clip;
    std::weak_ptr<Main> weakScene = scene;
    return Callable::of("fireFlowerShow", [weakClip, weakScene, index] {
        auto c = weakClip.lock();
        auto s = weakScene.lock();
        // If either the clip or the scene is gone, the script does nothing.
        if (!c || !s) return;
        // A gate of 8 or 9, two chances in ten, rewinds the clip while it is hidden. It then
        // passes this frame again and draws a new gate.
        if (Random::next(10) >= 8) {
            c->setVisible(false);
            c->gotoAndPlay(1);
            return;
        }
        // The window's size now, not the size of the last layout.
        const Window* window = s->stage() ? s->stage()->window() : nullptr;
        const std::int32_t w = window ? window->width() : 0;
        // With no stage or no window, both sizes are 0, and the log line reads "add:<index>/0,0".
        const std::int32_t h = window ? window->height() : 0;
        s->sys(Text("add:" + std::to_string(index) + "/" + std::to_string(w) + "," + std::to_string(h)));
        // For index 0, the name is "f0" and the log line reads "add:0/<w>,<h>".
        c->setName("f" + std::to_string(index));
        c->setX(Random::next(w));
        c->setY(Random::next(h));
        c->setVisible(true);
    });
}

CallablePtr FireworkScripts::fireFlowerRepeat(const std::shared_ptr<MovieClip>& clip) {
    return onClip("fireFlowerRepeat", clip, [](MovieClip& c) {
        // For a clip of 60 frames, this jumps to frame number 50. On a gate of 8 or 9, the clip
        // plays past its last frame instead.
        if (Random::next(10) < 8) c.gotoAndPlay(c.totalFrames() - 10);
    });
}

CallablePtr FireworkScripts::titleEnd(const std::shared_ptr<MovieClip>& clip) {
    return onClip("titleEnd", clip, [](MovieClip& c) {
        c.stop();
        c.setVisible(false);
    });
}

}  // namespace tirna
