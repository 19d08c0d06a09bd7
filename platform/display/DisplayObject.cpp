/*
 * Holds the state that every display object shares: placement fields, parent and stage links, and
 * the geometry built from them. Setters go through place or setVisible, which write only on a real
 * change and then ask the stage for a render. Geometry multiplies local matrices up the parent
 * chain, while bounds and hit tests walk down through the virtual drawnChildCount and
 * drawnChildAt. Subclasses therefore supply content and children, and this code combines them.
 * setStageRecursive and areaOnStage walk attached children instead, so they reach everything an
 * object holds.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>

#include "platform/display/DisplayContainer.h"
#include "platform/display/Stage.h"
#include "platform/runtime/ClassDeclaration.h"
#include "platform/runtime/Failure.h"

namespace tirna {

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() = default;

void DisplayObject::invalidate() {
    // Off the stage there is nothing to mark.
    if (stage_) stage_->invalidate();
}

void DisplayObject::drawnChildrenChanged() {
    if (stage_) stage_->forgetClips();
}

void DisplayObject::contentChanged() {
    // The counter only grows, so a cache that stores the version it saw can detect any later
    // change by comparing.
    ++contentVersion_;
    invalidate();
}

void DisplayObject::setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    invalidate();
}

void DisplayObject::place(double& field, double value) {
    // The equality test skips the render request when an unchanged value is written again.
    if (std::isnan(value) || field == value) return;
    field = value;
    invalidate();
}

void DisplayObject::setX(double v) { place(x_, v); }
void DisplayObject::setY(double v) { place(y_, v); }
void DisplayObject::setScaleX(double v) { place(scaleX_, v); }
void DisplayObject::setScaleY(double v) { place(scaleY_, v); }
void DisplayObject::setRotation(double v) { place(rotation_, v); }
void DisplayObject::setAlpha(double v) { place(alpha_, v); }

// The width of the axis-aligned box around the transformed local bounds. A 100 by 50 content
// rotated 90 degrees has width 50.
double DisplayObject::width() const { return localMatrix().transformRect(localBounds()).width; }

double DisplayObject::height() const { return localMatrix().transformRect(localBounds()).height; }

void DisplayObject::setWidth(double width) { setScaleForSize(width, true); }

void DisplayObject::setHeight(double height) { setScaleForSize(height, false); }

// With rotation r and content box w x h, the width in the parent is |sx cos r| w + |sy sin r| h
// and the height |sx sin r| w + |sy cos r| h: solve the one for the scale along its own axis.
void DisplayObject::setScaleForSize(double target, bool horizontal) {
    if (std::isnan(target)) return;
    const Rect b = localBounds();
    // With empty content, no scale can produce a size.
    if (b.empty()) return;
    // The matrix comes from fromTransform, so quarter turns give an exact 0 or 1 here.
    const Matrix unit = Matrix::fromTransform(0, 0, 1, 1, rotation_);
    const double cosR = std::fabs(unit.a);
    const double sinR = std::fabs(unit.b);
    const double own = horizontal ? b.width : b.height;
    const double other = horizontal ? b.height : b.width;
    const double otherScale = std::fabs(horizontal ? scaleY_ : scaleX_);
    // At 90 or 270 degrees, this axis's own scale does not affect the asked dimension, so there is
    // nothing to solve.
    if (cosR * own == 0) return;
    // For 100 by 50 content at 45 degrees, a scaleY of 1 and a target width of 200: (200 - 0.7071
    // * 50) / (0.7071 * 100) gives 2.328. The result is clamped to 0 when the other axis alone
    // already exceeds the target.
    const double magnitude = std::max(0.0, (target - otherScale * sinR * other) / (cosR * own));
    if (horizontal) {
        // Keeping the sign keeps a mirrored object mirrored.
        setScaleX(scaleX_ < 0 ? -magnitude : magnitude);
    } else {
        setScaleY(scaleY_ < 0 ? -magnitude : magnitude);
    }
}

DisplayContainer* DisplayObject::parentContainer() const { return dynamic_cast<DisplayContainer*>(parent_); }

DisplayObject* DisplayObject::root() const { return stage_ ? stage_->rootObject().get() : nullptr; }

std::shared_ptr<DisplayObject> DisplayObject::sharedDisplayObject() {
    // Null when no shared_ptr owns this object.
    return std::static_pointer_cast<DisplayObject>(weak_from_this().lock());
}

Matrix DisplayObject::localMatrix() const { return Matrix::fromTransform(x_, y_, scaleX_, scaleY_, rotation_); }

Matrix DisplayObject::concatenatedMatrix() const {
    // The stage's own transform is never applied.
    if (stage_ == this) return Matrix::identity();
    Matrix m = localMatrix();
    // The parent's matrix goes on the left because it applies after the child's. A child at x 10
    // inside a parent at x 5 lands at 15. The walk stops below the stage; off the stage it runs to
    // the topmost ancestor.
    for (const DisplayObject* p = parent_; p && p != stage_; p = p->parent_) m = p->localMatrix().multiply(m);
    return m;
}

Rect DisplayObject::localBounds() const {
    // Children are mapped into this object's coordinates by their own local matrices; only their
    // visible flags are checked.
    Rect r = contentBounds();
    for (std::size_t i = 0, n = drawnChildCount(); i < n; ++i) {
        const DisplayObject* child = drawnChildAt(i).get();
        if (!child || !child->visible_) continue;
        r = r.united(child->localMatrix().transformRect(child->localBounds()));
    }
    return r;
}

Rect DisplayObject::boundsIn(const DisplayObject* targetSpace) const {
    Matrix m = concatenatedMatrix();
    if (targetSpace) {
        std::optional<Matrix> inverse = targetSpace->concatenatedMatrix().invert();
        // A target space with a zero scale has no inverse, which gives an empty rect.
        if (!inverse) return Rect{};
        m = inverse->multiply(m);
    }
    return m.transformRect(localBounds());
}

Point DisplayObject::localToGlobal(Point local) const { return concatenatedMatrix().transformPoint(local); }

Point DisplayObject::globalToLocal(Point global) const {
    std::optional<Matrix> inverse = concatenatedMatrix().invert();
    // A non-invertible chain, such as one with a zero scale, maps every point to the origin.
    return inverse ? inverse->transformPoint(global) : Point{};
}

bool DisplayObject::hitTestPoint(double stageX, double stageY) const {
    return hitTestSubtree(concatenatedMatrix(), Point{stageX, stageY});
}

bool DisplayObject::hitsContent(const Matrix& toStage, Point stagePoint) const {
    const Rect content = contentBounds();
    if (content.empty()) return false;
    std::optional<Matrix> inverse = toStage.invert();
    // The stage point is mapped back into local coordinates, so testing it against the unrotated
    // content box is exact under rotation and scale.
    return inverse && content.contains(inverse->transformPoint(stagePoint));
}

bool DisplayObject::hitTestSubtree(const Matrix& toStage, Point stagePoint) const {
    if (hitsContent(toStage, stagePoint)) return true;
    for (std::size_t i = 0, n = drawnChildCount(); i < n; ++i) {
        const DisplayObject* child = drawnChildAt(i).get();
        if (!child || !child->visible_) continue;
        // A child's matrix to the stage is the parent's matrix times the child's local matrix.
        if (child->hitTestSubtree(toStage.multiply(child->localMatrix()), stagePoint)) return true;
    }
    return false;
}

const std::shared_ptr<DisplayObject>& DisplayObject::drawnChildAt(std::size_t) const {
    // Static, so the returned reference outlives the call.
    static const std::shared_ptr<DisplayObject> none;
    return none;
}

const std::shared_ptr<EventDispatcher>& DisplayObject::uncaughtErrorEvents() {
    if (!uncaughtErrorEvents_) uncaughtErrorEvents_ = EventDispatcher::make();
    return uncaughtErrorEvents_;
}

void DisplayObject::attachTo(DisplayObject* parent) { parent_ = parent; }

void DisplayObject::detachFromParent() { parent_ = nullptr; }

void DisplayObject::setStageRecursive(Stage* stage, std::vector<std::shared_ptr<DisplayObject>>* changed) {
    // Only an object whose stage actually changes is collected and makes both stages forget their
    // clip lists. The recursion into children still runs even when this object's stage stays the
    // same.
    if (stage_ != stage) {
        if (stage_) stage_->forgetClips();
        if (stage) stage->forgetClips();
        stage_ = stage;
        if (changed) changed->push_back(sharedDisplayObject());
    }
    for (std::size_t i = 0, n = attachedChildCount(); i < n; ++i) {
        if (DisplayObject* child = attachedChildAt(i)) child->setStageRecursive(stage, changed);
    }
}

Rect DisplayObject::areaOnStage() const {
    // The area covers both where the object is now and where the renderer last drew it and
    // everything it holds, so a repaint clears both.
    Rect area = boundsIn(nullptr);
    struct Walk {
        static void add(const DisplayObject& o, Rect& area) {
            Rect drawn;
            if (o.renderData && o.renderData->lastDrawnBounds(drawn)) area = area.united(drawn);
            for (std::size_t i = 0, n = o.attachedChildCount(); i < n; ++i) {
                if (const DisplayObject* child = o.attachedChildAt(i)) add(*child, area);
            }
        }
    };
    Walk::add(*this, area);
    return area;
}

// Making the parent the next dispatcher up lets bubbling events from a child reach its containers.
EventDispatcher* DisplayObject::eventParent() const { return parent_; }

Text DisplayObject::toText() const {
    const std::string name = className();
    // A class name "a.b.Sprite" gives "[object Sprite]"; a name without a dot is used whole.
    const std::size_t dot = name.rfind('.');
    return Text("[object " + (dot == std::string::npos ? name : name.substr(dot + 1)) + "]");
}

const ClassRecord* DisplayObject::classInfo() {
    return declareOnce([] {
        // parent, stage and root are read-only because they have no setters.
        return ClassDeclaration<DisplayObject>("DisplayObject", EventDispatcher::classInfo())
            .abstract()
            .field("name", &DisplayObject::name, &DisplayObject::setName)
            .field("x", &DisplayObject::x, &DisplayObject::setX)
            .field("y", &DisplayObject::y, &DisplayObject::setY)
            .field("width", &DisplayObject::width, &DisplayObject::setWidth)
            .field("height", &DisplayObject::height, &DisplayObject::setHeight)
            .field("scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX)
            .field("scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY)
            .field("rotation", &DisplayObject::rotation, &DisplayObject::setRotation)
            .field("alpha", &DisplayObject::alpha, &DisplayObject::setAlpha)
            .field("visible", &DisplayObject::visible, &DisplayObject::setVisible)
            .field("mouseEnabled", &DisplayObject::mouseEnabled, &DisplayObject::setMouseEnabled)
            .field("parent", &DisplayObject::parent)
            .field("stage", &DisplayObject::stage)
            .field("root", &DisplayObject::root);
    });
}

}  // namespace tirna
