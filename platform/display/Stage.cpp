/*
 * Routes pointer input, frame ticks and repaint bookkeeping for the top of the display list. A
 * pointer call hit-tests the tree from the topmost child down, updates button states and the
 * weakly held object under the pointer, and delivers mouse events through guard, so listener
 * failures reach handleError. Frame ticks reuse the MovieClips found by the last tree walk until
 * forgetClips, and hold them with shared pointers while their scripts run. Size changes and
 * invalidated areas only set the render flag and queue dirty rectangles for the renderer to take.
 */
#include "platform/display/Stage.h"

#include "platform/display/Button.h"
#include "platform/display/MovieClip.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/runtime/ArgList.h"
#include "platform/runtime/ClassDeclaration.h"
#include "platform/runtime/Failure.h"

namespace tirna {

Stage::Stage(int width, int height) : width_(width), height_(height) {
    // The stage is its own stage_, so checks such as `stage_ == this` also hold for the stage
    // itself.
    stage_ = this;
    dirtyRects_.reserve(16);
    clips_.reserve(64);
    frameList_.reserve(64);
}

Stage::~Stage() {
    // The children leave while the stage is still whole: leaving tells the stage (forgetClips),
    // which the container's destructor, running after this one, must not.
    for (const auto& child : children()) child->setStageRecursive(nullptr, nullptr);
}

void Stage::setSize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    needsRender_ = true;
}

void Stage::setRoot(std::shared_ptr<DisplayObject> root) {
    if (root.get() == this) root.reset();  // the stage is not its own root
    root_ = std::move(root);
}

const std::shared_ptr<EventDispatcher>& Stage::uncaughtErrorEvents() {
    // With no root set, the stage's own DisplayObject dispatcher is used.
    return root_ ? root_->uncaughtErrorEvents() : DisplayObject::uncaughtErrorEvents();
}

void Stage::handleError(const Value& failure) {
    auto event = UncaughtErrorEvent::make(UncaughtErrorEvent::UNCAUGHT_ERROR, true, true, failure);
    // Held: a listener may replace the root, and with it the dispatcher.
    std::shared_ptr<EventDispatcher> dispatcher = uncaughtErrorEvents();
    // dispatchEvent reports true when no listener prevented the default; OfferedFailure then
    // passes through every enclosing guard unchanged.
    if (dispatcher->dispatchEvent(event)) throw OfferedFailure(failure);
}

// Returns Target with the receiving object, NeedsAncestor when something non-interactive was hit
// and the nearest interactive ancestor must take it, or None; toStage maps o's coordinates to
// stage coordinates.
Stage::Hit Stage::pick(DisplayObject& o, const Matrix& toStage, Point p) {
    if (!o.visible_) return {};
    // A button is tested as a whole and its children are never searched, so nothing inside a
    // button can take the hit.
    if (auto* button = dynamic_cast<Button*>(&o)) {
        if (!o.hitTestSubtree(toStage, p) || !button->mouseEnabled()) return {};
        return {HitKind::Target, &o};
    }
    // A non-interactive object that is hit reports NeedsAncestor, so the hit goes to the nearest
    // interactive ancestor.
    if (!o.interactive()) return o.hitTestSubtree(toStage, p) ? Hit{HitKind::NeedsAncestor, nullptr} : Hit{};
    auto* container = dynamic_cast<DisplayContainer*>(&o);
    // With mouseChildren false, the container claims any hit inside its subtree for itself.
    if (container && !container->mouseChildren()) {
        if (!o.mouseEnabled_ || !o.hitTestSubtree(toStage, p)) return {};
        return {HitKind::Target, &o};
    }
    if (container) {
        const auto& children = container->children();
        // Children are tried from last to first, so the topmost is tried first; the first decisive
        // result ends the search and the children below it are never tested.
        for (std::size_t i = children.size(); i-- > 0;) {
            DisplayObject& child = *children[i];
            const Hit h = pick(child, toStage.multiply(child.localMatrix()), p);
            if (h.kind == HitKind::Target) return h;
            if (h.kind == HitKind::NeedsAncestor) {
                // Example: shape S inside sprite A (mouseEnabled false) inside sprite B; S gives
                // NeedsAncestor, A passes it up, and B takes it.
                return o.mouseEnabled_ ? Hit{HitKind::Target, &o} : h;
            }
        }
    }
    // A container's own content is tested only after all of its children, because it is drawn
    // beneath them.
    if (o.mouseEnabled_ && o.hitsContent(toStage, p)) return {HitKind::Target, &o};
    return {};
}

DisplayObject* Stage::hitTarget(double x, double y) {
    const Hit h = pick(*this, Matrix::identity(), Point{x, y});
    // Both None and an unclaimed NeedsAncestor give the stage, so this never returns null.
    return h.kind == HitKind::Target ? h.target : this;
}

void Stage::deliver(DisplayObject* target, const char* type, double x, double y) {
    if (!target) return;
    const Point local = target->globalToLocal(Point{x, y});
    // The event bubbles and is not cancelable; it carries target-local and stage coordinates.
    auto event = MouseEvent::make(type, true, false, local.x, local.y, x, y);
    guard([&] { target->dispatchEvent(event); });
}

void Stage::updateOver(DisplayObject* target, double x, double y) {
    // Locked to a strong pointer, so the previous object stays alive while its mouseOut listeners
    // run.
    std::shared_ptr<DisplayObject> previous = overTarget_.lock();
    if (previous.get() == target) return;
    overTarget_ = target ? target->sharedDisplayObject() : nullptr;
    // mouseOut goes only to a previous object that is still on this stage.
    if (previous && previous->stage_ == this) deliver(previous.get(), MouseEvent::MOUSE_OUT, x, y);
    deliver(target, MouseEvent::MOUSE_OVER, x, y);
}

void Stage::updateButtons(DisplayObject* target) {
    auto* over = dynamic_cast<Button*>(target);
    std::shared_ptr<Button> previous = overButton_.lock();
    // The button the pointer left is put back to Up.
    if (previous && previous.get() != over) previous->setCurrentState(Button::State::Up);
    if (!over) {
        overButton_.reset();
        return;
    }
    const bool pressedHere = pressed_ && pressButton_.lock().get() == over;
    // Not pressed gives Over; pressed on this same button gives Down; pressed elsewhere gives Up.
    over->setCurrentState(!pressed_ ? Button::State::Over : pressedHere ? Button::State::Down : Button::State::Up);
    overButton_ = std::static_pointer_cast<Button>(over->sharedDisplayObject());
}

void Stage::pointerAt(DisplayObject* target, const char* type, double x, double y) {
    updateButtons(target);
    updateOver(target, x, y);
    deliver(target, type, x, y);
}

void Stage::pointerMove(double x, double y) {
    DisplayObject* target = hitTarget(x, y);
    // keep holds the target alive while its listeners run, even if one of them removes it from the
    // tree.
    std::shared_ptr<DisplayObject> keep = target->sharedDisplayObject();
    pointerAt(target, MouseEvent::MOUSE_MOVE, x, y);
}

void Stage::pointerDown(double x, double y) {
    DisplayObject* target = hitTarget(x, y);
    std::shared_ptr<DisplayObject> keep = target->sharedDisplayObject();
    pressed_ = true;
    // Held weakly, so a pressed object that is later removed is not kept alive by the press.
    pressTarget_ = keep;
    pressButton_ = std::dynamic_pointer_cast<Button>(keep);
    pointerAt(target, MouseEvent::MOUSE_DOWN, x, y);
}

void Stage::pointerUp(double x, double y) {
    DisplayObject* target = hitTarget(x, y);
    std::shared_ptr<DisplayObject> keep = target->sharedDisplayObject();
    // Both are read before the press state is reset and before any mouseUp listener can change it.
    const bool wasPressed = pressed_;
    std::shared_ptr<DisplayObject> pressedOn = pressTarget_.lock();
    pressed_ = false;
    pressTarget_.reset();
    pressButton_.reset();
    pointerAt(target, MouseEvent::MOUSE_UP, x, y);
    // A click needs a press, the same object under both press and release, and that object still
    // on this stage after the mouseUp listeners. Example: pressing on A and releasing on B sends
    // no click.
    if (wasPressed && pressedOn.get() == target && target->stage_ == this) deliver(target, MouseEvent::CLICK, x, y);
}

// Depth-first in drawnChildAt order, with each clip pushed before the clips inside it; null slots
// are skipped.
void Stage::collectClips(DisplayObject& object) {
    for (std::size_t i = 0, n = object.drawnChildCount(); i < n; ++i) {
        const std::shared_ptr<DisplayObject>& child = object.drawnChildAt(i);
        if (!child) continue;
        if (MovieClip* clip = child->asMovieClip()) clips_.push_back(clip);
        collectClips(*child);
    }
}

void Stage::advanceFrame() {
    if (advancing_) return;  // a frame script cannot start another tick inside this one
    // Done clears the list and the flag on every exit, including an OfferedFailure leaving guard,
    // so the held clips are released and later ticks are not blocked.
    struct Done {
        Stage& stage;
        ~Done() {
            stage.frameList_.clear();
            stage.advancing_ = false;
        }
    } done{*this};
    advancing_ = true;
    // The tree is walked only after forgetClips; otherwise the clips found last time are reused.
    if (!clipsKnown_) {
        clips_.clear();
        collectClips(*this);
        clipsKnown_ = true;
    }
    // Held for the tick: a frame script may take clips further down the list off the stage.
    frameList_.clear();
    for (MovieClip* clip : clips_) {
        frameList_.push_back(std::static_pointer_cast<MovieClip>(clip->sharedDisplayObject()));
    }
    for (const auto& clip : frameList_) {
        // Skips clips that left this stage during the tick; holding them in frameList_ keeps their
        // pointers valid.
        if (!clip || clip->stage_ != this) continue;
        guard([&] { clip->advanceFrame(); });
    }
}

void Stage::invalidateRect(const Rect& area) {
    // An empty area still marks a render, but it adds no rectangle.
    if (!area.empty()) dirtyRects_.push_back(area);
    needsRender_ = true;
}

void Stage::takeDirtyRects(std::vector<Rect>& out) {
    // Clearing `out` first means the stage is left with an empty list that has `out`'s capacity.
    out.clear();
    std::swap(out, dirtyRects_);
}

const ClassRecord* Stage::classInfo() {
    return declareOnce([] {
        // Scripts construct a stage with width and height arguments that default to 0; allocation
        // makes a 0-by-0 stage.
        return ClassDeclaration<Stage>("Stage", DisplayContainer::classInfo())
            .constructedBy([](const std::vector<Value>& a) { return Stage::make(argInt(a, 0, 0), argInt(a, 1, 0)); })
            .allocatedBy([] { return Stage::make(); })
            .field("stageWidth", &Stage::stageWidth)
            .field("stageHeight", &Stage::stageHeight)
            .method("__handleError", &Stage::handleError);
    });
}

}  // namespace tirna
