// The class record of Main.

#include "platform/display/Sprite.h"
#include "platform/runtime/ClassRegistry.h"
#include "scene/Main.h"

namespace tirna {

const ClassRecord* Main::classInfo() {
    static const ClassRecord* record = [] {
        ClassRecord r = recordFor<Main>("Main", Sprite::classInfo());
        r.create = [](const std::vector<Value>& args) { return Value(constructWithArguments(args)); };
        r.createEmpty = [] { return Value(allocateEmpty()); };
        r.isInstance = [](const Value& v) { return canCast(v); };
        return ClassRegistry::global().add(std::move(r));
    }();
    return record;
}

}  // namespace tirna
