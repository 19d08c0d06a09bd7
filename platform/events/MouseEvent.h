/*
 * Declares the pointer event: type names for clicks, presses, releases, moves and hovering, plus
 * four coordinates fixed at construction and read through getters. It bubbles by default, unlike
 * the base event.
 */
#pragma once
// A pointer event. localX/localY are in the coordinates of the event's target, stageX/stageY in
// stage coordinates (window pixels).

#include "platform/events/Event.h"

namespace tirna {

class MouseEvent : public Event {
public:
    // These are strings for the event's type, and dispatch matches listeners by the exact string.
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";

    // bubbles defaults to true, so a dispatch reaches each object of the eventParent() chain
    // unless a listener stops propagation.
    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false, double localX = 0,
                        double localY = 0, double stageX = 0, double stageY = 0);
    ~MouseEvent() override;
    static std::shared_ptr<MouseEvent> make(std::string type, bool bubbles = true, bool cancelable = false,
                                            double localX = 0, double localY = 0, double stageX = 0, double stageY = 0);

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

    double localX() const { return localX_; }
    double localY() const { return localY_; }
    double stageX() const { return stageX_; }
    double stageY() const { return stageY_; }

protected:
    void appendTextFields(std::string& out) const override;

private:
    double localX_;
    double localY_;
    double stageX_;
    double stageY_;
};

}  // namespace tirna
