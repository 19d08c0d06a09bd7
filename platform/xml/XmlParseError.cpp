#include "platform/xml/XmlParseError.h"

namespace tirna {

// Keeps the bare message, line and position for callers, and also gives Failure the composed text
// that carries all three.
XmlParseError::XmlParseError(std::string message, std::size_t line, std::size_t position)
    : Failure(Value(message + " at line " + std::to_string(line) + ", position " + std::to_string(position))),
      message_(std::move(message)),
      line_(line),
      position_(position) {}

}  // namespace tirna
