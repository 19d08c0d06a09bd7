#pragma once
// The top of a window's display list.
//
// Index
//   window & size ..... window(), setWindow(), stageWidth/stageHeight, setSize (no event: the
//                       application dispatches "resize")
//   root & errors ..... root()/setRoot(), uncaughtErrorEvents(), handleError ("__handleError")
//   pointer input ..... pointerMove/Down/Up, hitTarget
//   frame ticks ....... advanceFrame
//   render flags ...... needsRender, clearNeedsRender, invalidate, invalidateRect,
//                       takeDirtyRects
//
// Pointer input finds the topmost visible interactive object under the pointer: hidden objects
// and their children get nothing; shapes and bitmaps give the hit to their nearest interactive
// ancestor; a container whose mouseChildren is false takes its children's hits; objects whose
// mouseEnabled is false are passed through; a button tests its hit state only; an empty spot
// hits the stage. "mouseDown", "mouseUp", "mouseMove" (and "mouseOut"/"mouseOver" when the
// object under the pointer changes) bubble from the target; a press and release over the same
// object send it "click". Every event is delivered inside the stage's failure handling: a
// Failure from a listener ends that event's delivery and goes to handleError with its value as
// it is, which may throw it on out of the pointer call; any other std::exception does the same
// with its what() text as the value.
//
// Frame ticks and their frame scripts run inside the same failure handling, per clip.

#include <memory>
#include <vector>

#include "platform/display/DisplayContainer.h"
#include "platform/runtime/OfferedFailure.h"

namespace tirna {

class Button;
class MovieClip;
class Window;  // platform/app; the display layer only carries the pointer.

class Stage : public DisplayContainer {
public:
    Stage(int width = 0, int height = 0);
    ~Stage() override;
    static std::shared_ptr<Stage> make(int width = 0, int height = 0) { return std::make_shared<Stage>(width, height); }

    Window* window() const { return window_; }
    void setWindow(Window* window) { window_ = window; }
    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    // Sets the size and marks a render; dispatches nothing.
    void setSize(int width, int height);

    // The platform's root display object (the application adds it as the stage's first child).
    // DisplayObject::root() of every object on this stage gives it.
    void setRoot(std::shared_ptr<DisplayObject> root);
    const std::shared_ptr<DisplayObject>& rootObject() const { return root_; }
    // The uncaught-error dispatcher of the root display object (the stage's own when there is
    // no root).
    const std::shared_ptr<EventDispatcher>& uncaughtErrorEvents() override;

    // Dispatches an UncaughtErrorEvent("uncaughtError", bubbles, cancelable, failure) on
    // uncaughtErrorEvents(); unless a listener prevented its default, throws
    // OfferedFailure(failure).
    void handleError(const Value& failure);
    // Runs fn inside the stage's failure handling: a Failure or any std::exception that leaves
    // it goes to handleError (a std::exception with its what() text as the value). A failure
    // that was offered already passes through unchanged. Everything the program's handlers
    // run from (start, input, frame scripts, "resize", timers) goes through here.
    template <class Fn>
    void guard(Fn&& fn);

    void pointerMove(double x, double y);
    void pointerDown(double x, double y);
    void pointerUp(double x, double y);
    // The object that would receive a pointer event at this stage point (the stage itself on an
    // empty spot).
    DisplayObject* hitTarget(double x, double y);

    // Advances every playing movie clip on the stage once, parents before children in
    // display-list order (a button's shown state included). Clips added during the tick wait for
    // the next one; clips that left the stage during it are skipped. No allocation once the
    // traversal list has grown to the tree's size.
    void advanceFrame();
    // Something under the stage gained, lost or reordered drawn children (a button its shown
    // state): the next frame tick looks for the clips anew. Until then it reuses the clips it
    // found last, without walking the whole tree.
    void forgetClips() { clipsKnown_ = false; }

    bool needsRender() const { return needsRender_; }
    void clearNeedsRender() { needsRender_ = false; }
    void invalidate() { needsRender_ = true; }
    // An area that must be repainted (an object left it); also marks a render.
    void invalidateRect(const Rect& area);
    // Hands the pending dirty rectangles over: `out` is cleared and swapped with the stage's
    // list, so both keep their capacity.
    void takeDirtyRects(std::vector<Rect>& out);

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

private:
    enum class HitKind { None, Target, NeedsAncestor };
    struct Hit {
        HitKind kind = HitKind::None;
        DisplayObject* target = nullptr;
    };
    Hit pick(DisplayObject& object, const Matrix& toStage, Point p);
    void updateOver(DisplayObject* target, double x, double y);
    void deliver(DisplayObject* target, const char* type, double x, double y);
    void updateButtons(DisplayObject* target);
    // The pointer is over `target` now: the buttons' shown states, then "mouseOut"/"mouseOver"
    // where the object under it changed, then `type` (its move, press or release) on the target.
    void pointerAt(DisplayObject* target, const char* type, double x, double y);
    void collectClips(DisplayObject& object);

    Window* window_ = nullptr;
    int width_;
    int height_;
    std::shared_ptr<DisplayObject> root_;
    bool needsRender_ = true;
    std::vector<Rect> dirtyRects_;
    // The clips on the stage in tick order, as of the last walk; only read while clipsKnown_,
    // when every one of them is still in the tree (and so alive).
    std::vector<MovieClip*> clips_;
    bool clipsKnown_ = false;
    std::vector<std::shared_ptr<MovieClip>> frameList_;
    bool advancing_ = false;
    bool pressed_ = false;
    std::weak_ptr<DisplayObject> pressTarget_;
    std::weak_ptr<DisplayObject> overTarget_;
    std::weak_ptr<Button> overButton_;
    std::weak_ptr<Button> pressButton_;
};

template <class Fn>
void Stage::guard(Fn&& fn) {
    try {
        fn();
    } catch (const OfferedFailure&) {
        throw;
    } catch (const Failure& failure) {
        handleError(failure.value());
    } catch (const std::exception& e) {
        handleError(Value(e.what()));
    }
}

using StagePtr = std::shared_ptr<Stage>;

}  // namespace tirna
