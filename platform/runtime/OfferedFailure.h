#pragma once
// A failure that the uncaught-error handling has already offered to its listeners, none of
// which prevented it. Guards that would offer a failure pass this one on untouched, so that a
// failure crossing nested guards (a frame script run by a go-to inside a click handler) is
// offered once, not once per guard.

#include "platform/runtime/Failure.h"

namespace tirna {

class OfferedFailure : public Failure {
public:
    explicit OfferedFailure(Value value) : Failure(std::move(value)) {}
};

}  // namespace tirna
