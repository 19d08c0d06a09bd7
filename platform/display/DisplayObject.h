#pragma once
// The base of everything on the display list.
//
// Index
//   properties ........ name, visible, x, y, scaleX, scaleY, rotation, alpha, mouseEnabled
//   size .............. width/height: content bounds in the parent's coordinates; setting one
//                       scales the object (nothing happens when its content is empty)
//   tree .............. parent(), stage(), root()
//   geometry .......... localMatrix, concatenatedMatrix, contentBounds, localBounds, boundsIn,
//                       localToGlobal, globalToLocal, hitTestPoint
//   render support .... contentVersion(), drawnChildCount/drawnChildAt, renderData
//   reflection ........ classInfo(), by-name members, "[object Name]" text form
//
// Decisions:
// - Bounds count only visible children: a layer outside its timeline span adds nothing. An
//   object's own visible flag does not change its own bounds.
// - A setter of a visible property marks the stage as needing a render only when the value
//   actually changes; objects off the stage mark nothing.
// - The parent holds the child (shared); the child points to its parent (raw, cleared on
//   removal). Create display objects with std::make_shared or their make() helper.
// - Stage coordinates are window pixels; the stage's own position and scale are not used.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rect.h"
#include "platform/display/RenderData.h"
#include "platform/events/EventDispatcher.h"

namespace tirna {

class DisplayContainer;
class MovieClip;
class Stage;

class DisplayObject : public EventDispatcher {
public:
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    double x() const { return x_; }
    void setX(double x);
    double y() const { return y_; }
    void setY(double y);
    double scaleX() const { return scaleX_; }
    void setScaleX(double scale);
    double scaleY() const { return scaleY_; }
    void setScaleY(double scale);
    // Degrees, clockwise on screen.
    double rotation() const { return rotation_; }
    void setRotation(double degrees);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    // Whether the object itself can be the target of pointer events.
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }

    double width() const;
    double height() const;
    // Sets scaleX (scaleY) so that width (height) becomes the value, keeping the scale's sign.
    void setWidth(double width);
    void setHeight(double height);

    // The container or button that holds this object, or null.
    DisplayObject* parent() const { return parent_; }
    // The parent when it is a display container (a button's states have a button as parent).
    DisplayContainer* parentContainer() const;
    // The stage this object is on, or null.
    Stage* stage() const { return stage_; }
    // The platform's root display object when on a stage, otherwise null.
    DisplayObject* root() const;
    std::shared_ptr<DisplayObject> sharedDisplayObject();

    // This object's transform into its parent's coordinates.
    Matrix localMatrix() const;
    // This object's transform into stage coordinates (or into the coordinates of its topmost
    // ancestor when off the stage).
    Matrix concatenatedMatrix() const;
    // The object's own content, without children, in its own coordinates.
    virtual Rect contentBounds() const { return Rect{}; }
    // Own content and visible children, in its own coordinates.
    virtual Rect localBounds() const;
    // localBounds in the coordinates of `targetSpace`; null means stage coordinates.
    Rect boundsIn(const DisplayObject* targetSpace) const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;
    // Does the stage point fall on the content of this object or of a visible descendant, each
    // tested through its own inverse matrix (so rotation and scale are exact)? A button tests
    // its hit state.
    virtual bool hitTestPoint(double stageX, double stageY) const;

    // Bumped by every change of content (text, format, shape, bitmap, button state).
    std::uint64_t contentVersion() const { return contentVersion_; }

    // The objects drawn under this one, bottom first: a container's children, a button's
    // shown state. The renderer, the frame ticks and the hit tests walk the tree through these.
    virtual std::size_t drawnChildCount() const { return 0; }
    virtual const std::shared_ptr<DisplayObject>& drawnChildAt(std::size_t index) const;

    // This object as a movie clip, or null; the frame tick asks it of every object each frame,
    // which a dynamic_cast makes needlessly dear.
    virtual MovieClip* asMovieClip() { return nullptr; }

    // The renderer's cache; the display layer never looks inside.
    std::unique_ptr<RenderData> renderData;

    // The uncaught-error dispatcher of this object, made on first use. The stage's gives the
    // root display object's.
    virtual const std::shared_ptr<EventDispatcher>& uncaughtErrorEvents();

    EventDispatcher* eventParent() const override;
    // "[object " + the last dot-separated part of the class record's name + "]".
    Text toText() const override;
    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

protected:
    DisplayObject();

    // Marks the stage as needing a render.
    void invalidate();
    // A content change: bumps contentVersion and invalidates.
    void contentChanged();
    // The drawn children changed other than by coming onto or leaving a stage (a reorder, a
    // button's shown state): tells the stage, whose frame tick keeps a list of the clips.
    void drawnChildrenChanged();
    // Can the object be the target of pointer events (shapes and bitmaps cannot)?
    virtual bool interactive() const { return true; }
    // Every object this one holds in the tree (a button's four states, a container's
    // children); used to carry the stage down to them.
    virtual std::size_t attachedChildCount() const { return drawnChildCount(); }
    virtual DisplayObject* attachedChildAt(std::size_t index) const { return drawnChildAt(index).get(); }

    // Tree plumbing for containers and buttons.
    void attachTo(DisplayObject* parent);
    void detachFromParent();
    // Sets the stage of this object and everything it holds; collects the objects whose
    // stage changed (pre-order) when `changed` is given.
    void setStageRecursive(Stage* stage, std::vector<std::shared_ptr<DisplayObject>>* changed);
    // Stage bounds of this object, united with the renderer's last drawn bounds of it and of
    // everything it holds.
    Rect areaOnStage() const;
    // Does the stage point fall on this object's content or a visible descendant's, with
    // `toStage` this object's concatenated matrix? The object's own visible flag is not looked
    // at. A button overrides it to test its hit state.
    virtual bool hitTestSubtree(const Matrix& toStage, Point stagePoint) const;
    // Does the stage point fall on this object's own content?
    bool hitsContent(const Matrix& toStage, Point stagePoint) const;

private:
    friend class DisplayContainer;
    friend class Button;
    friend class Stage;

    void setScaleForSize(double target, bool horizontal);
    // Writes one of the placement fields; a changed value invalidates. A NaN is ignored, as a
    // property that is not a number would poison every bound.
    void place(double& field, double value);

    std::string name_;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    double x_ = 0;
    double y_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    double rotation_ = 0;
    double alpha_ = 1;
    std::uint64_t contentVersion_ = 0;
    DisplayObject* parent_ = nullptr;
    Stage* stage_ = nullptr;
    std::shared_ptr<EventDispatcher> uncaughtErrorEvents_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace tirna
