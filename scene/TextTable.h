#pragma once
// Reading the text table: the XML of the scene's sayings into the key-value table the scene
// looks entries up in.
//
// The document's first top-level `all` holds one element per category; each `data` child of a
// category element is one entry. The table gets "<category>_<index>" -> the entry's text for
// every entry and "<category>" -> the number of entries (an integer). Each entry is logged
// ("setProperty : key=text", the table-entry line) before it is stored.
//
// An entry is the element's one text node, or its one CDATA section with nothing but white
// space (codes 9 to 13 and 32) around it, kept exactly as written. Failures, thrown as they
// come, the first one ending the load:
//   the reader's parse failures ("Unexpected end at line L, position P", ...)
//   "Document is missing element all"
//   "all is missing element <category>"
//   "data does not have data"        no node, or one node that is neither text nor CDATA
//   "data does not only have data"   any other mix of nodes

#include <string_view>

namespace tirna {

class KeyValueObject;
class TextList;

class TextTable {
public:
    // Reads the categories in the list's order into `table`.
    static void load(KeyValueObject& table, const TextList& categories, std::string_view xml);
};

}  // namespace tirna
