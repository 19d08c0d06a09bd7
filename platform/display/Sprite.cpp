#include "platform/display/Sprite.h"

#include "platform/runtime/ClassDeclaration.h"

namespace tirna {

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

const ClassRecord* Sprite::classInfo() {
    static const ClassRecord* const record =
        ClassDeclaration<Sprite>("Sprite", DisplayContainer::classInfo()).constructedBy(&Sprite::make).record();
    return record;
}

}  // namespace tirna
