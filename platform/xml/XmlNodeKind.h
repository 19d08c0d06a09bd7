#pragma once
// What an XML node is; the document itself is a node too, so navigation starts the same way at
// the top level as inside an element.

namespace tirna {

enum class XmlNodeKind { Document, Element, Text, CData, Comment, ProcessingInstruction };

}  // namespace tirna
