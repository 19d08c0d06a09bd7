// The layout: the background and the overlay get one uniform scale, the window's height over
// the design height when the window is wider than high, its width over the design width
// otherwise (a square window included); both then sit at the top edge, centred horizontally
// by the design width. The bubble and the firework are left alone: they live in window pixels.

#include "platform/app/Window.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Failure.h"
#include "scene/Main.h"
#include "scene/ScenePart.h"

namespace tirna {

void Main::resize() {
    sysTitle("resize");
    updateBackground();
}

void Main::updateBackground() {
    sysTitle("updateBackground");
    const Window* window = stage() ? stage()->window() : nullptr;
    if (!window) fail("updateBackground: the scene is not on a stage with a window");
    myWidth = window->width();
    myHeight = window->height();
    sys("Size");
    const bool wide = myWidth > myHeight;
    const double side = wide ? myHeight : myWidth;
    const double design = wide ? myStage_height : myStage_width;
    // A design without extent scales to nothing rather than to infinity.
    const double s = design != 0 ? side / design : 0;
    sys(Text("par:" + formatDouble(s)));
    MovieClip& background = scenePart(myStage, "updateBackground", "myStage");
    background.setScaleX(s);
    background.setScaleY(s);
    sys("posting");
    background.setX((myWidth - myStage_width * s) * 0.5);
    background.setY(0);
    MovieClip& overlay = scenePart(myStage_P, "updateBackground", "myStage_P");
    overlay.setScaleX(s);
    overlay.setScaleY(s);
    overlay.setX(background.x());
    overlay.setY(0);
}

}  // namespace tirna
