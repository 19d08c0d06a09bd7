#include "platform/app/DefaultPreloader.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Window.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/runtime/ClassDeclaration.h"

namespace tirna {

namespace {

// Light on dark backgrounds, dark on light ones.
std::uint32_t barColour(std::uint32_t background) {
    double r = (background >> 16) & 0xFF;
    double g = (background >> 8) & 0xFF;
    double b = background & 0xFF;
    double luma = 0.299 * r + 0.587 * g + 0.114 * b;
    return luma < 128 ? 0xE0E0E0u : 0x303030u;
}

}  // namespace

DefaultPreloader::DefaultPreloader() : outline_(Shape::make()), fill_(Shape::make()) {
    // The listeners capture `this`: the first two live in this object's own table, and the
    // stage's "resize" listener is removed before this object leaves the stage.
    onResize_ = Callable::of("onResize", [this] { layout(); });
    addEventListener(Event::ADDED_TO_STAGE, Callable::of("onAddedToStage", [this] {
                         stage()->addEventListener(Event::RESIZE, onResize_);
                         layout();
                     }));
    addEventListener(Event::REMOVED_FROM_STAGE, Callable::of("onRemovedFromStage", [this] {
                         stage()->removeEventListener(Event::RESIZE, onResize_);
                         box_ = Rect{};
                     }));
}

DefaultPreloader::~DefaultPreloader() = default;

void DefaultPreloader::setProgress(int loaded, int total) {
    double f = total > 0 ? static_cast<double>(loaded) / total : 1.0;
    fraction_ = std::clamp(f, 0.0, 1.0);
    layout();
}

void DefaultPreloader::layout() {
    Stage* s = stage();
    if (!s) return;
    // Added here rather than in the constructor, where this object is not yet shared.
    if (numChildren() == 0) {
        addChild(outline_);
        addChild(fill_);
    }
    double w = s->stageWidth();
    double h = s->stageHeight();
    std::uint32_t background = 0xFFFFFF;
    if (const Window* window = s->window()) background = window->attributes().background;
    std::uint32_t colour = barColour(background);

    double barWidth = std::max(10.0, std::min(kMaxBarWidth, std::floor(w * 0.6)));
    // Whole-pixel edges plus half a pixel keep the 1-pixel outline crisp.
    double x = std::floor((w - barWidth) / 2) + 0.5;
    double y = std::floor((h - kBarHeight) / 2) + 0.5;
    box_ = Rect{x, y, barWidth, kBarHeight};

    ShapeData frame = ShapeData::rect(x, y, barWidth, kBarHeight);
    frame.stroke = ShapeData::Stroke{1, colour, 1};
    outline_->setParts({frame});

    double inner = (barWidth - 3) * fraction_;
    if (inner > 0) {
        ShapeData bar = ShapeData::rect(x + 1.5, y + 1.5, inner, kBarHeight - 3);
        bar.fill = ShapeData::Fill::solid(colour);
        fill_->setParts({bar});
    } else {
        fill_->clear();
    }
}

const ClassRecord* DefaultPreloader::classInfo() {
    return declareOnce([] {
        return ClassDeclaration<DefaultPreloader>("DefaultPreloader", Sprite::classInfo())
            .constructedBy(&DefaultPreloader::make);
    });
}

}  // namespace tirna
