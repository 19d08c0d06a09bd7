#pragma once
// The frame scripts of the firework clips and of the title. Each holds the clip it acts on
// (weakly: the clip holds its scripts); fireFlowerShow also holds the scene and the clip's
// index.
//
//   hide              frame index 0: hides the clip
//   fireFlowerShow    frame index 1: a random gate 0..9; 8 and 9 hide the clip and send it
//                     back to frame 1, 0 to 7 log "add:<index>/<w>,<h>" with the window's size
//                     read now, name the clip "f<index>", place it at a random point of the
//                     window and show it
//   fireFlowerRepeat  last frame: a random gate 0..9; 0 to 7 replay the tail from frame
//                     number totalFrames - 10, 8 and 9 let the clip run on to frame 1
//   titleEnd          the title's last frame: stops and hides it for good

#include <cstdint>
#include <memory>

#include "platform/runtime/Callable.h"

namespace tirna {

class Main;
class MovieClip;

class FireworkScripts {
public:
    static CallablePtr hide(const std::shared_ptr<MovieClip>& clip);
    static CallablePtr fireFlowerShow(const std::shared_ptr<MovieClip>& clip, const std::shared_ptr<Main>& scene,
                                      std::int32_t index);
    static CallablePtr fireFlowerRepeat(const std::shared_ptr<MovieClip>& clip);
    static CallablePtr titleEnd(const std::shared_ptr<MovieClip>& clip);
};

}  // namespace tirna
