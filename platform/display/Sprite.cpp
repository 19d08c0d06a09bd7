#include "platform/display/Sprite.h"

#include "platform/runtime/ClassRecord.h"
#include "platform/runtime/ClassRegistry.h"

namespace tirna {

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

const ClassRecord* Sprite::classInfo() {
    static const ClassRecord* record = [] {
        ClassRecord r = recordFor<Sprite>("Sprite", DisplayContainer::classInfo());
        r.create = [](const std::vector<Value>&) { return Value(Sprite::make()); };
        r.createEmpty = [] { return Value(Sprite::make()); };
        return ClassRegistry::global().add(std::move(r));
    }();
    return record;
}

}  // namespace tirna
