#include "platform/runtime/AppContext.h"

#include <string>
#include <utility>

#include "platform/runtime/Failure.h"

namespace tirna {

AppContext::AppContext() = default;

AppContext::~AppContext() {
    clear();
    if (installed_ == this) installed_ = nullptr;
}

AppContext& AppContext::processDefault() {
    static auto* context = new AppContext();
    return *context;
}

AppContext* AppContext::makeCurrent(AppContext* context) { return std::exchange(installed_, context); }

std::size_t AppContext::newSlot() {
    static std::size_t next = 0;
    if (next == kCapacity) fail("AppContext: more than " + std::to_string(kCapacity) + " kinds of state");
    return next++;
}

AppContext::PartBase& AppContext::adopt(std::size_t slot, std::unique_ptr<PartBase> part) {
    parts_[slot] = std::move(part);
    order_[made_++] = slot;
    return *parts_[slot];
}

void AppContext::clear() {
    while (made_ > 0) {
        // Out of its slot first: a destructor that asks for the part again gets a new one,
        // which this loop then ends too.
        std::unique_ptr<PartBase> part = std::move(parts_[order_[--made_]]);
        part.reset();
    }
}

}  // namespace tirna
