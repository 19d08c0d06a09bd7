/*
 * Keeps the shared pixels and the smoothing flag, and calls contentChanged only on a real change
 * so the display tree redraws. Its bounds come from the data's size.
 */
#include "platform/display/Bitmap.h"

#include "platform/runtime/ClassDeclaration.h"

namespace tirna {

Bitmap::Bitmap(BitmapDataPtr data) : data_(std::move(data)) {}

Bitmap::~Bitmap() = default;

void Bitmap::setBitmapData(BitmapDataPtr data) {
    // This compares pointers, so handing over the same shared data again causes no redraw.
    if (data == data_) return;
    data_ = std::move(data);
    contentChanged();
}

void Bitmap::setSmoothing(bool smoothing) {
    if (smoothing == smoothing_) return;
    smoothing_ = smoothing;
    contentChanged();
}

Rect Bitmap::contentBounds() const {
    // Without data the bounds are an empty Rect.
    if (!data_) return Rect{};
    return Rect{0, 0, static_cast<double>(data_->width()), static_cast<double>(data_->height())};
}

const ClassRecord* Bitmap::classInfo() {
    return declareOnce([] {
        return ClassDeclaration<Bitmap>("Bitmap", DisplayObject::classInfo()).constructedBy([] { return make(); });
    });
}

}  // namespace tirna
