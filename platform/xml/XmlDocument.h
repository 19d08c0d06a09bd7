#pragma once
// A parsed XML document that owns its nodes.
//
// The text is read as UTF-8 and kept as it stands: white space and line ends are not normalised
// and white-space text is kept. In text, the references &lt; &gt; &amp; &quot; &apos; and
// numeric references (&#DDD; &#xHH;) are decoded to UTF-8; any other "&" stays as written, and
// CDATA is taken as written. The reader is lenient where the table's contract allows it: several
// top-level elements, top-level text and unvalidated names or characters are accepted.
//
// Decisions: the whole text after a byte order mark must be valid UTF-8 (no overlong forms, no
// encoded surrogates, nothing above 10FFFF) and is checked in one pass before it is parsed, so
// every text of the tree can go to a renderer or a log as it is, and a bad byte is reported
// wherever it stands, before any fault of the markup. The NUL character is UTF-8 and is kept,
// written (&#0;) or raw: texts are held with their length.
//
// Failures are thrown as XmlParseError. Messages:
//   "Unexpected end"                   the text ends inside markup, with an element still open,
//                                      or before any element
//   "Expected </NAME>"                 an end tag does not match the open element NAME
//   "Unexpected </NAME>"               an end tag with no element open
//   "Cannot encode UTF8-char N"        a numeric reference to a surrogate (D800..DFFF) or above
//                                      10FFFF (N in decimal; a hex code of over 1000 digits is
//                                      given as 0x and its digits)
//   "Invalid UTF-8 byte 0xNN"          a byte that begins no character: a continuation byte
//                                      without its lead, C0, C1 or F5..FF
//   "Invalid UTF-8 sequence 0xNN 0xNN" a lead byte and the bytes after it up to the first one
//                                      that cannot follow (an overlong form, a surrogate, a code
//                                      above 10FFFF, a missing continuation byte)
//   "Invalid UTF-8 sequence 0xNN at the end of the text"
//                                      a character the text cuts off after these bytes
//   "Unexpected character 'C'"         markup that is not XML ('C', or 0xNN for a byte that is
//                                      not printable ASCII)
//   "Unexpected DOCTYPE"               a document type declaration inside an element
//   "Nesting deeper than 1000 elements"

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/xml/XmlNode.h"

namespace tirna {

class XmlDocument {
public:
    // Deeper documents are refused, so that code walking a tree recursively cannot exhaust the
    // stack.
    static constexpr std::size_t maxDepth = 1000;

    static XmlDocument parse(std::string_view text);

    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    ~XmlDocument();

    // The document node: its children are the top-level nodes (elements, comments, processing
    // instructions and text; the XML declaration and the document type are not kept).
    XmlNode root() const;

private:
    explicit XmlDocument(std::unique_ptr<XmlTree> tree);
    std::unique_ptr<XmlTree> tree_;
};

}  // namespace tirna
