#pragma once
// A failure to parse an XML text. Its failure text is
//     <message> at line <line>, position <position>
// for example "Expected </data> at line 3, position 12". Lines count from 1; a line ends at LF,
// CR LF or a lone CR. Positions count characters (not bytes) from 1 within the line. A fault in
// the UTF-8 itself is placed at the character it spoils: the lead byte of a bad sequence, or the
// stray byte, counted as one character after the valid ones before it (the text up to the first
// bad byte is valid, so the count is exact).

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
