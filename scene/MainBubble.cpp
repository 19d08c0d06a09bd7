// The speech bubble's cycle. While no dialogue is open the timer ticks every 3000 ms; on a
// tick with the bubble hidden, nine draws in ten bring up a random saying at a random place
// within the window size of the last layout. The bubble rises to frame index 60, where
// SerifStop holds it and restarts the timer; the next tick plays it out; at its last frame
// SerifHide hides it. A dialogue suspends the cycle (StageTimerStop) and its end resumes it
// (StageTimerStart).

#include <string>

#include "platform/display/TextField.h"
#include "platform/events/TimerEvent.h"
#include "platform/runtime/Random.h"
#include "platform/timer/Timer.h"
#include "scene/Main.h"
#include "scene/ScenePart.h"

namespace tirna {

void Main::onTimer(const std::shared_ptr<TimerEvent>&) {
    MovieClip& bubble = scenePart(SerifBox, "onTimer", "SerifBox");
    if (bubble.visible()) {
        bubble.play();
        return;
    }
    if (Random::next(10) > 8) return;
    sysTitle("Serif Add");
    const Text saying = getText("serif");
    sys("SerifTxtBox.text add <- " + saying + ")");
    scenePart(SerifTxtBox, "onTimer", "SerifTxtBox").setText(saying);
    sys("txtBox Serif");
    // Measured with the new text, on whatever frame the clip stands.
    const std::int32_t w = toInt32(bubble.width());
    const std::int32_t h = toInt32(bubble.height());
    // Widened: a window and a bubble of extreme sizes must not overflow the difference.
    const std::int32_t rx = toInt32(static_cast<double>(myWidth) - w);
    const std::int32_t ry = toInt32(static_cast<double>(myHeight) - h);
    sys(Text(":::" + std::to_string(w) + "," + std::to_string(h)));
    sys(Text(":::" + std::to_string(rx) + "," + std::to_string(ry)));
    bubble.setX(Random::next(rx));
    bubble.setY(Random::next(ry));
    bubble.gotoAndPlay(1);
    bubble.setVisible(true);
    scenePart(StageTimer, "onTimer", "StageTimer").stop();
}

void Main::SerifStop() {
    scenePart(SerifBox, "SerifStop", "SerifBox").stop();
    scenePart(StageTimer, "SerifStop", "StageTimer").start();
}

void Main::SerifHide() {
    scenePart(SerifBox, "SerifHide", "SerifBox").setVisible(false);
    scenePart(StageTimer, "SerifHide", "StageTimer").start();
}

void Main::StageTimerStart() { SerifHide(); }

void Main::StageTimerStop() {
    MovieClip& bubble = scenePart(SerifBox, "StageTimerStop", "SerifBox");
    bubble.gotoAndStop(1);
    bubble.setVisible(false);
    scenePart(StageTimer, "StageTimerStop", "StageTimer").stop();
}

}  // namespace tirna
