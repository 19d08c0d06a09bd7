#pragma once
// The plain display container that programs extend.

#include "platform/display/DisplayContainer.h"

namespace tirna {

class Sprite : public DisplayContainer {
public:
    Sprite();
    ~Sprite() override;
    static std::shared_ptr<Sprite> make() { return std::make_shared<Sprite>(); }

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace tirna
