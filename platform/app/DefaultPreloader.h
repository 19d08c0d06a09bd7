#pragma once
// The platform's default display of loading progress: a thin outlined bar centred in the
// window, filling from left to right, drawn on the window's background in a colour that stands
// out from it. It follows the stage's size while it is on the stage.

#include <memory>

#include "platform/display/Sprite.h"

namespace tirna {

class Shape;

class DefaultPreloader : public Sprite {
public:
    static constexpr double kMaxBarWidth = 300;
    static constexpr double kBarHeight = 7;

    DefaultPreloader();
    ~DefaultPreloader() override;
    static std::shared_ptr<DefaultPreloader> make() { return std::make_shared<DefaultPreloader>(); }

    // 0 of 0 shows a full bar.
    void setProgress(int loaded, int total);
    double fraction() const { return fraction_; }

    // The outline's box on the stage (empty while off the stage).
    const Rect& barBox() const { return box_; }

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

private:
    void layout();

    std::shared_ptr<Shape> outline_;
    std::shared_ptr<Shape> fill_;
    CallablePtr onResize_;
    double fraction_ = 0;
    Rect box_;
};

}  // namespace tirna
