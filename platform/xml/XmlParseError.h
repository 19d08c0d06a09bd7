#pragma once
// A failure to parse an XML text. Its failure text is
//     <message> at line <line>, position <position>
// for example "Expected </data> at line 3, position 12". Lines count from 1; a line ends at LF,
// CR LF or a lone CR. Positions count characters (not bytes) from 1 within the line.

#include <cstddef>
#include <string>

#include "platform/runtime/Failure.h"

namespace tirna {

class XmlParseError : public Failure {
public:
    XmlParseError(std::string message, std::size_t line, std::size_t position);

    const std::string& message() const { return message_; }
    std::size_t line() const { return line_; }
    std::size_t position() const { return position_; }

private:
    std::string message_;
    std::size_t line_;
    std::size_t position_;
};

}  // namespace tirna
