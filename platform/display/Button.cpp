/*
 * Holds four state slots whose objects take the button as parent. replaceState takes an object
 * away from any earlier container or button, and detaches the outgoing object unless another slot
 * still holds it. Drawing shows only the current state's object, while pointer tests use only the
 * hit state.
 */
#include "platform/display/Button.h"

#include "platform/display/DisplayContainer.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/runtime/ArgList.h"
#include "platform/runtime/ClassDeclaration.h"

namespace tirna {

Button::Button(std::shared_ptr<DisplayObject> upState, std::shared_ptr<DisplayObject> overState,
               std::shared_ptr<DisplayObject> downState, std::shared_ptr<DisplayObject> hitTestState) {
    // A null argument leaves its slot empty: replaceState returns at once when both the slot and
    // the state are null.
    replaceState(up_, std::move(upState));
    replaceState(over_, std::move(overState));
    replaceState(down_, std::move(downState));
    replaceState(hit_, std::move(hitTestState));
}

Button::~Button() {
    // Clears each distinct state object's parent and stage, so none keeps pointing at the
    // destroyed button; an object in several slots is visited once.
    for (std::size_t i = 0, n = attachedChildCount(); i < n; ++i) {
        DisplayObject* s = attachedChildAt(i);
        s->parent_ = nullptr;
        s->setStageRecursive(nullptr, nullptr);
    }
}

std::shared_ptr<Button> Button::make(std::shared_ptr<DisplayObject> upState, std::shared_ptr<DisplayObject> overState,
                                     std::shared_ptr<DisplayObject> downState,
                                     std::shared_ptr<DisplayObject> hitTestState) {
    return std::make_shared<Button>(std::move(upState), std::move(overState), std::move(downState),
                                    std::move(hitTestState));
}

void Button::setUpState(std::shared_ptr<DisplayObject> state) { replaceState(up_, std::move(state)); }
void Button::setOverState(std::shared_ptr<DisplayObject> state) { replaceState(over_, std::move(state)); }
void Button::setDownState(std::shared_ptr<DisplayObject> state) { replaceState(down_, std::move(state)); }
void Button::setHitTestState(std::shared_ptr<DisplayObject> state) { replaceState(hit_, std::move(state)); }

bool Button::holds(const DisplayObject* object) const {
    return object && (up_.get() == object || over_.get() == object || down_.get() == object || hit_.get() == object);
}

void Button::replaceState(std::shared_ptr<DisplayObject>& slot, std::shared_ptr<DisplayObject> state) {
    if (slot == state) return;
    // A button as its own state would be its own parent, so that request is ignored.
    if (state && state.get() == this) return;
    std::shared_ptr<DisplayObject> old = std::move(slot);
    slot.reset();
    // The slot is emptied before holds runs. If up and over share one object, replacing up leaves
    // it attached, because over still holds it.
    if (old && !holds(old.get())) {
        old->parent_ = nullptr;
        old->setStageRecursive(nullptr, nullptr);
    }
    // Objects that came onto the stage are gathered here, and ADDED_TO_STAGE is sent only after
    // the slot and the redraw flags are settled.
    std::vector<std::shared_ptr<DisplayObject>> cameOnStage;
    if (state) {
        // An object coming from another container or button leaves it first; one already in
        // another slot of this button keeps that slot.
        if (DisplayObject* earlier = state->parent_; earlier && earlier != this) {
            if (auto* container = dynamic_cast<DisplayContainer*>(earlier)) {
                container->removeChild(state);
            } else if (auto* button = dynamic_cast<Button*>(earlier)) {
                button->releaseState(state.get());
            }
        }
        state->parent_ = this;
        if (stage_) state->setStageRecursive(stage_, &cameOnStage);
        slot = std::move(state);
    }
    drawnChildrenChanged();
    contentChanged();
    for (const auto& o : cameOnStage) {
        // The stage is checked again for each object, since a listener called for an earlier one
        // may have moved it.
        if (o->stage_ && o->stage_ == stage_) o->dispatchEvent(Event::make(Event::ADDED_TO_STAGE));
    }
}

void Button::releaseState(const DisplayObject* state) {
    // An object in no slot is ignored; otherwise every slot holding it is emptied at once.
    if (!holds(state)) return;
    std::shared_ptr<DisplayObject> keep;
    for (auto* slot : {&up_, &over_, &down_, &hit_}) {
        if (slot->get() == state) keep = std::move(*slot), slot->reset();
    }
    keep->parent_ = nullptr;
    keep->setStageRecursive(nullptr, nullptr);
    drawnChildrenChanged();
    contentChanged();
}

const std::shared_ptr<DisplayObject>& Button::currentStateObject() const {
    switch (state_) {
        case State::Over: return over_;
        case State::Down: return down_;
        case State::Up: break;
    }
    return up_;
}

void Button::setCurrentState(State state) {
    if (state == state_) return;
    state_ = state;
    drawnChildrenChanged();
    contentChanged();
}

Rect Button::localBounds() const { return DisplayObject::localBounds(); }

bool Button::hitTestPoint(double stageX, double stageY) const {
    return hitTestSubtree(concatenatedMatrix(), Point{stageX, stageY});
}

// Pointer tests go through the hit state alone, placed by its own matrix, whatever state is shown.
bool Button::hitTestSubtree(const Matrix& toStage, Point stagePoint) const {
    // The hit state is never drawn, so its own visible flag does not matter.
    return hit_ && hit_->hitTestSubtree(toStage.multiply(hit_->localMatrix()), stagePoint);
}

const std::shared_ptr<DisplayObject>& Button::drawnChildAt(std::size_t index) const {
    // Index 0 is the current state's object; drawnChildCount reports 1 only when that object is
    // non-null.
    if (index == 0) return currentStateObject();
    return DisplayObject::drawnChildAt(index);
}

std::size_t Button::attachedChildCount() const {
    std::size_t n = 0;
    while (attachedChildAt(n)) ++n;
    return n;
}

// The distinct state objects, in the order up, over, down, hit.
DisplayObject* Button::attachedChildAt(std::size_t index) const {
    const DisplayObject* slots[] = {up_.get(), over_.get(), down_.get(), hit_.get()};
    std::size_t seen = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const DisplayObject* s = slots[i];
        if (!s) continue;
        bool repeated = false;
        // An object seen in an earlier slot is skipped: with slots (A, A, B, null), index 0 is A
        // and index 1 is B.
        for (std::size_t j = 0; j < i; ++j) repeated = repeated || slots[j] == s;
        if (repeated) continue;
        if (seen == index) return const_cast<DisplayObject*>(s);
        ++seen;
    }
    return nullptr;
}

const ClassRecord* Button::classInfo() {
    // A state written by name that is no display object empties the slot.
    return declareOnce([] {
        return ClassDeclaration<Button>("Button", DisplayObject::classInfo())
            .constructedBy([](const std::vector<Value>& a) {
                return Button::make(argAt(a, 0).as<DisplayObject>(), argAt(a, 1).as<DisplayObject>(),
                                    argAt(a, 2).as<DisplayObject>(), argAt(a, 3).as<DisplayObject>());
            })
            .allocatedBy([] { return Button::make(); })
            .field("upState", &Button::upState, &Button::setUpState)
            .field("overState", &Button::overState, &Button::setOverState)
            .field("downState", &Button::downState, &Button::setDownState)
            .field("hitTestState", &Button::hitTestState, &Button::setHitTestState);
    });
}

}  // namespace tirna
