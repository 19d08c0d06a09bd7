#pragma once
// A vector drawing: ShapeData parts drawn bottom first. Not a pointer target itself: a hit on a
// shape goes to its nearest interactive ancestor. Its content bounds are the union of its
// parts' bounds.

#include <optional>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/ShapeData.h"

namespace tirna {

class Shape : public DisplayObject {
public:
    Shape();
    explicit Shape(ShapeData part);
    explicit Shape(std::vector<ShapeData> parts);
    ~Shape() override;
    static std::shared_ptr<Shape> make() { return std::make_shared<Shape>(); }
    static std::shared_ptr<Shape> make(ShapeData part) { return std::make_shared<Shape>(std::move(part)); }
    static std::shared_ptr<Shape> make(std::vector<ShapeData> parts) {
        return std::make_shared<Shape>(std::move(parts));
    }

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

    const std::vector<ShapeData>& parts() const { return parts_; }
    void setParts(std::vector<ShapeData> parts);
    void addPart(ShapeData part);
    void clear() { setParts({}); }

    Rect contentBounds() const override;

protected:
    bool interactive() const override { return false; }

private:
    std::vector<ShapeData> parts_;
    // The union of the parts' bounds, worked out on first use after a change: the renderer asks
    // for it whenever the shape moves, and a path's box means a walk over all its points.
    mutable std::optional<Rect> bounds_;
};

using ShapePtr = std::shared_ptr<Shape>;

}  // namespace tirna
