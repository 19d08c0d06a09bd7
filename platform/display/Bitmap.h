#pragma once
// Shows shared BitmapData at (0, 0) of its own coordinates. Not a pointer target itself.

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace tirna {

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(BitmapDataPtr data = nullptr);
    ~Bitmap() override;
    static std::shared_ptr<Bitmap> make(BitmapDataPtr data = nullptr) {
        return std::make_shared<Bitmap>(std::move(data));
    }

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

    const BitmapDataPtr& bitmapData() const { return data_; }
    void setBitmapData(BitmapDataPtr data);
    // Whether scaled drawing filters the pixels.
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool smoothing);

    Rect contentBounds() const override;

protected:
    bool interactive() const override { return false; }

private:
    BitmapDataPtr data_;
    bool smoothing_ = true;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace tirna
