#include "platform/system/ErrorBoxRedirect.h"

#include <utility>

namespace tirna {

namespace {
// The process's: redirects are scopes on the call stack, each putting back the one before it.
ErrorBoxRedirect* innermost = nullptr;
}  // namespace

ErrorBoxRedirect::ErrorBoxRedirect(Handler handler) : handler_(std::move(handler)), previous_(innermost) {
    innermost = this;
}

ErrorBoxRedirect::~ErrorBoxRedirect() { innermost = previous_; }

const ErrorBoxRedirect::Handler* ErrorBoxRedirect::active() {
    return innermost && innermost->handler_ ? &innermost->handler_ : nullptr;
}

}  // namespace tirna
