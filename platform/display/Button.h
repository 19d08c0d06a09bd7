#pragma once
// The four-state button: up, over and down states shown as the pointer moves and presses, and a
// hit state that is never drawn and alone decides whether the pointer is over the button.
//
// The state objects have the button as parent (so their stage is the button's), but the button
// is not a display container. Its bounds are those of the shown state. A state object that had
// another parent is removed from it. One object may serve as several states.

#include <memory>

#include "platform/display/DisplayObject.h"

namespace tirna {

class Button : public DisplayObject {
public:
    enum class State { Up, Over, Down };

    Button(std::shared_ptr<DisplayObject> upState = nullptr, std::shared_ptr<DisplayObject> overState = nullptr,
           std::shared_ptr<DisplayObject> downState = nullptr, std::shared_ptr<DisplayObject> hitTestState = nullptr);
    ~Button() override;
    static std::shared_ptr<Button> make(std::shared_ptr<DisplayObject> upState = nullptr,
                                        std::shared_ptr<DisplayObject> overState = nullptr,
                                        std::shared_ptr<DisplayObject> downState = nullptr,
                                        std::shared_ptr<DisplayObject> hitTestState = nullptr);

    const std::shared_ptr<DisplayObject>& upState() const { return up_; }
    const std::shared_ptr<DisplayObject>& overState() const { return over_; }
    const std::shared_ptr<DisplayObject>& downState() const { return down_; }
    const std::shared_ptr<DisplayObject>& hitTestState() const { return hit_; }
    void setUpState(std::shared_ptr<DisplayObject> state);
    void setOverState(std::shared_ptr<DisplayObject> state);
    void setDownState(std::shared_ptr<DisplayObject> state);
    void setHitTestState(std::shared_ptr<DisplayObject> state);

    State currentState() const { return state_; }
    // The object shown for the current state (may be null).
    const std::shared_ptr<DisplayObject>& currentStateObject() const;
    // Set by the stage from the pointer: over it without a press -> Over, pressed over it ->
    // Down, otherwise Up.
    void setCurrentState(State state);

    Rect localBounds() const override;
    bool hitTestPoint(double stageX, double stageY) const override;
    std::size_t drawnChildCount() const override { return currentStateObject() ? 1 : 0; }
    const std::shared_ptr<DisplayObject>& drawnChildAt(std::size_t index) const override;

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

protected:
    std::size_t attachedChildCount() const override;
    DisplayObject* attachedChildAt(std::size_t index) const override;
    bool hitTestSubtree(const Matrix& toStage, Point stagePoint) const override;

private:
    friend class DisplayContainer;
    // Empties every state slot that holds the object, and detaches it.
    void releaseState(const DisplayObject* state);
    void replaceState(std::shared_ptr<DisplayObject>& slot, std::shared_ptr<DisplayObject> state);
    bool holds(const DisplayObject* object) const;

    std::shared_ptr<DisplayObject> up_;
    std::shared_ptr<DisplayObject> over_;
    std::shared_ptr<DisplayObject> down_;
    std::shared_ptr<DisplayObject> hit_;
    State state_ = State::Up;
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace tirna
