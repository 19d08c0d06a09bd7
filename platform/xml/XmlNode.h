#pragma once
// A light handle to a node of an XmlDocument. It stays valid while the document lives, also
// when the document is moved.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/XmlNodeKind.h"

namespace tirna {

struct XmlTree;

class XmlNode {
public:
    XmlNodeKind kind() const;
    // Element: its name. Text: the text with its references decoded. CDATA and comment: the
    // content as written. Processing instruction: everything between "<?" and "?>" as written.
    // Document: empty.
    const std::string& text() const;

    // All child nodes in document order.
    std::vector<XmlNode> children() const;
    // The first child element of that name (exact, case included); none when there is none.
    std::optional<XmlNode> firstElement(std::string_view name) const;
    // Every child element of that name in document order; deeper elements are not children.
    std::vector<XmlNode> elements(std::string_view name) const;

    bool operator==(const XmlNode& other) const = default;

private:
    friend class XmlDocument;
    XmlNode(const XmlTree* tree, std::size_t index) : tree_(tree), index_(index) {}

    const XmlTree* tree_;
    std::size_t index_;
};

}  // namespace tirna
