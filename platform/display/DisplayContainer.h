#pragma once
// A display object that holds an ordered list of children, bottom first.
//
// Adding gives the child this container as parent and, when the container is on the stage,
// the stage to the child and all it holds; then "added" (bubbling) goes to the child and
// "addedToStage" (not bubbling) to the child and to each object that came onto the stage,
// parents first. Adding a child that has another parent removes it there first (with the
// removal events); adding a child that is already here only moves it (no events).
//
// Removing sends "removed" (bubbling) to the child and "removedFromStage" to everything that
// leaves the stage, before the child is detached, then tells the stage the area it covered.
//
// Failures: a null child, adding an object to itself or to one of its descendants, adding a
// stage, an index out of range in addChildAt/removeChildAt, and removeChild of an object that
// is not a child.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace tirna {

class DisplayContainer : public DisplayObject {
public:
    ~DisplayContainer() override;

    // Appends the child on top; gives the child.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    // Inserts at an index in 0..numChildren (numChildren: on top).
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    // Null when the index is out of range.
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    // The first child (bottom first) of that name, or null.
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    // -1 when it is not a child.
    int getChildIndex(const DisplayObject* child) const;
    int numChildren() const { return static_cast<int>(children_.size()); }
    // This object itself or one of its descendants.
    bool contains(const DisplayObject* object) const;
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    // Whether children can be targets of pointer events; when false, a hit on a child goes to
    // this container.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool enabled) { mouseChildren_ = enabled; }

    Rect localBounds() const override;
    std::size_t drawnChildCount() const override { return children_.size(); }
    const std::shared_ptr<DisplayObject>& drawnChildAt(std::size_t index) const override;

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

protected:
    DisplayContainer();

private:
    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool mouseChildren_ = true;
};

using DisplayContainerPtr = std::shared_ptr<DisplayContainer>;

}  // namespace tirna
