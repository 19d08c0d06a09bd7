/*
 * Keeps a container's ordered child list in step with each child's parent and stage links, and
 * sends the display-list events at the points where listeners may run. addChildAt checks its input
 * and takes the child from any earlier parent, through removeChild or a button's releaseState. It
 * then inserts the child, hands down the stage, and only then dispatches events. removeChild works
 * the other way round: it dispatches first and detaches afterwards. Listeners can move the child
 * during any dispatch, so both methods recheck the child's parent between events and stop once it
 * has gone elsewhere.
 */
#include "platform/display/DisplayContainer.h"

#include <algorithm>

#include "platform/display/Button.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/runtime/ClassDeclaration.h"
#include "platform/runtime/Failure.h"

namespace tirna {

namespace {

// Appends the object and then, depth first, each non-null child reached through the given count
// and accessor, so parents always come before their children. Passing the accessors in lets the
// caller walk attached rather than drawn children, which for a button means all its states.
void collectPreOrder(DisplayObject& o, std::vector<std::shared_ptr<DisplayObject>>& out,
                     std::size_t (*count)(const DisplayObject&),
                     DisplayObject* (*at)(const DisplayObject&, std::size_t)) {
    // sharedDisplayObject gives null for an object no shared_ptr owns; the loop in removeChild
    // skips such entries.
    out.push_back(o.sharedDisplayObject());
    for (std::size_t i = 0, n = count(o); i < n; ++i) {
        if (DisplayObject* child = at(o, i)) collectPreOrder(*child, out, count, at);
    }
}

// True when top is o itself or any ancestor of o, following parent links up to the root.
bool isWithin(const DisplayObject& o, const DisplayObject& top) {
    for (const DisplayObject* p = &o; p; p = p->parent()) {
        if (p == &top) return true;
    }
    return false;
}

}  // namespace

DisplayContainer::DisplayContainer() = default;

DisplayContainer::~DisplayContainer() {
    // Children that outlive their container must not point at it.
    for (auto& child : children_) {
        child->parent_ = nullptr;
        // No list of changed objects is passed, so no removedFromStage events go out from here.
        child->setStageRecursive(nullptr, nullptr);
    }
}

std::shared_ptr<DisplayObject> DisplayContainer::addChild(std::shared_ptr<DisplayObject> child) {
    return addChildAt(std::move(child), numChildren());
}

std::shared_ptr<DisplayObject> DisplayContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) fail("addChild: the child is null");
    // An index equal to numChildren is allowed and puts the child on top.
    if (index < 0 || index > numChildren()) {
        fail("addChildAt: index " + std::to_string(index) + " is out of bounds 0.." + std::to_string(numChildren()));
    }
    if (child.get() == this) fail("addChild: an object cannot be added as a child of itself");
    if (dynamic_cast<Stage*>(child.get())) fail("addChild: a stage cannot be added as a child");
    // Walks this container's own ancestors; if the child is one of them, adding it here would make
    // the tree a cycle.
    for (const DisplayObject* p = parent_; p; p = p->parent_) {
        if (p == child.get()) fail("addChild: an object cannot be added as a child of one of its descendants");
    }

    // The child is the same shared object, so it is found by pointer equality in the list.
    if (child->parent_ == this) {
        // Already here: only the order changes.
        auto it = std::find(children_.begin(), children_.end(), child);
        children_.erase(it);
        // After the erase the list is one shorter, so the index is clamped. With three children,
        // moving the bottom one to index 3 leaves two, min(3, 2) gives 2, and the child goes on
        // top.
        const auto at = std::min(static_cast<std::size_t>(index), children_.size());
        children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at), child);
        // A reorder changes the drawn order without any stage change, which setStageRecursive
        // would otherwise report.
        drawnChildrenChanged();
        invalidate();
        return child;
    }

    // The earlier parent is either a container or a button that holds the child as one of its
    // states.
    if (DisplayObject* old = child->parent_) {
        if (auto* container = dynamic_cast<DisplayContainer*>(old)) {
            container->removeChild(child);
        } else if (auto* button = dynamic_cast<Button*>(old)) {
            button->releaseState(child.get());
        }
        // A removal listener may have put the child under a parent again; the add cannot go on
        // then.
        if (child->parent_) fail("addChild: the child could not be taken from its earlier parent");
    }

    // The removal events may have changed this list.
    const auto at = std::min(static_cast<std::size_t>(index), children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at), child);
    child->parent_ = this;
    // Filled in pre-order with only those objects whose stage actually changes.
    std::vector<std::shared_ptr<DisplayObject>> cameOnStage;
    if (stage_) child->setStageRecursive(stage_, &cameOnStage);
    invalidate();

    // The parent and stage links are set before this dispatch, so listeners already see the new
    // place.
    child->dispatchEvent(Event::make(Event::ADDED, true));
    for (const auto& o : cameOnStage) {
        // Listeners may move the child or part of it meanwhile; a move sends its own events, so
        // only what still arrives with this child hears "addedToStage" from here.
        if (child->parent_ != this) break;
        // Each object must still be on this stage and still lie under the child to hear the event.
        if (o->stage_ && o->stage_ == stage_ && isWithin(*o, *child)) {
            o->dispatchEvent(Event::make(Event::ADDED_TO_STAGE));
        }
    }
    return child;
}

std::shared_ptr<DisplayObject> DisplayContainer::removeChild(const std::shared_ptr<DisplayObject>& child) {
    if (!child || getChildIndex(child.get()) < 0) {
        fail("removeChild: the object is not a child of this container");
    }
    // The local copy keeps the child alive even when listeners take it out of every list.
    std::shared_ptr<DisplayObject> keep = child;
    keep->dispatchEvent(Event::make(Event::REMOVED, true));
    // A "removed" listener may have taken the child elsewhere, possibly on the same stage; that
    // move sent its own events, and nothing is left to remove here.
    if (keep->parent_ != this) return keep;
    if (keep->stage_) {
        std::vector<std::shared_ptr<DisplayObject>> leaving;
        // Attached children are walked, so a button's states that are not shown also hear
        // removedFromStage.
        collectPreOrder(
            *keep, leaving, [](const DisplayObject& o) { return o.attachedChildCount(); },
            [](const DisplayObject& o, std::size_t i) { return o.attachedChildAt(i); });
        for (const auto& o : leaving) {
            // The same holds for these listeners: only what still leaves with the child hears it.
            if (keep->parent_ != this) break;
            if (o && o->stage_ && isWithin(*o, *keep)) o->dispatchEvent(Event::make(Event::REMOVED_FROM_STAGE));
        }
    }
    // A listener may have moved the child already.
    auto it = std::find(children_.begin(), children_.end(), keep);
    if (it == children_.end()) return keep;
    Stage* stage = keep->stage_;
    // The area is taken before detaching, because concatenatedMatrix follows parent links up to
    // the stage; once the child is detached, its matrix would reach only itself.
    const Rect area = stage ? keep->areaOnStage() : Rect{};
    children_.erase(it);
    keep->parent_ = nullptr;
    keep->setStageRecursive(nullptr, nullptr);
    // The stage marks the region the child covered, including where the renderer last drew it, for
    // repainting.
    if (stage) stage->invalidateRect(area);
    return keep;
}

std::shared_ptr<DisplayObject> DisplayContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) {
        fail("removeChildAt: index " + std::to_string(index) + " is out of bounds 0.." +
             std::to_string(numChildren() - 1));
    }
    // removeChild copies this reference into its own local pointer before any listener can change
    // the list.
    return removeChild(children_[static_cast<std::size_t>(index)]);
}

std::shared_ptr<DisplayObject> DisplayContainer::getChildAt(int index) const {
    // Unlike removeChildAt, an out-of-range index gives null here instead of failing.
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

std::shared_ptr<DisplayObject> DisplayContainer::getChildByName(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name() == name) return child;
    }
    return nullptr;
}

int DisplayContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<int>(i);
    }
    return -1;
}

// Counts the object itself as contained, as the loop starts at the object.
bool DisplayContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* p = object; p; p = p->parent()) {
        if (p == this) return true;
    }
    return false;
}

// The base version combines content bounds with the visible children it reaches through this
// class's drawnChildCount and drawnChildAt.
Rect DisplayContainer::localBounds() const { return DisplayObject::localBounds(); }

const std::shared_ptr<DisplayObject>& DisplayContainer::drawnChildAt(std::size_t index) const {
    // The base version returns a static null pointer, so the returned reference stays valid past
    // the call.
    if (index >= children_.size()) return DisplayObject::drawnChildAt(index);
    return children_[index];
}

const ClassRecord* DisplayContainer::classInfo() {
    return declareOnce([] {
        // Abstract, with numChildren read-only because it has no setter.
        return ClassDeclaration<DisplayContainer>("DisplayContainer", DisplayObject::classInfo())
            .abstract()
            .field("numChildren", &DisplayContainer::numChildren)
            .field("mouseChildren", &DisplayContainer::mouseChildren, &DisplayContainer::setMouseChildren);
    });
}

}  // namespace tirna
