/*
 * Holds a shape's parts and caches their united bounds. Each change clears the cache and reports
 * contentChanged, and contentBounds refills the cache on its next call.
 */
#include "platform/display/Shape.h"

#include "platform/runtime/ClassDeclaration.h"

namespace tirna {

Shape::Shape() = default;

Shape::Shape(ShapeData part) { parts_.push_back(std::move(part)); }

Shape::Shape(std::vector<ShapeData> parts) : parts_(std::move(parts)) {}

Shape::~Shape() = default;

void Shape::setParts(std::vector<ShapeData> parts) {
    // Equal parts change nothing, so the cache survives and no change is reported.
    if (parts == parts_) return;
    parts_ = std::move(parts);
    bounds_.reset();
    contentChanged();
}

void Shape::addPart(ShapeData part) {
    parts_.push_back(std::move(part));
    bounds_.reset();
    contentChanged();
}

Rect Shape::contentBounds() const {
    if (!bounds_) {
        Rect r;
        // Starting from an empty Rect, an empty shape gives all-zero bounds, and empty parts add
        // nothing.
        for (const ShapeData& part : parts_) r = r.united(part.bounds());
        bounds_ = r;
    }
    return *bounds_;
}

const ClassRecord* Shape::classInfo() {
    return declareOnce([] {
        return ClassDeclaration<Shape>("Shape", DisplayObject::classInfo()).constructedBy([] { return make(); });
    });
}

}  // namespace tirna
