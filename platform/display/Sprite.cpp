/*
 * Registers Sprite as a script class derived from DisplayContainer that scripts create through
 * Sprite::make.
 */
#include "platform/display/Sprite.h"

#include "platform/runtime/ClassDeclaration.h"

namespace tirna {

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

const ClassRecord* Sprite::classInfo() {
    return declareOnce(
        [] { return ClassDeclaration<Sprite>("Sprite", DisplayContainer::classInfo()).constructedBy(&Sprite::make); });
}

}  // namespace tirna
