/*
 * Wraps values as exceptions; the what() text is computed once, from value_, which is declared and
 * so initialised first.
 */
#include "platform/runtime/Failure.h"

namespace tirna {

Failure::Failure(Value value) : value_(std::move(value)), what_(value_.toText().written()) {}

void fail(const std::string& text) { throw Failure(Value(text)); }

}  // namespace tirna
