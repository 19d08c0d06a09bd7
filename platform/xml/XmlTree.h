#pragma once
// The storage behind a parsed document: every node in one vector, linked by index, so that a
// document of any depth is built and destroyed without recursion.

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "platform/xml/XmlNodeKind.h"

namespace tirna {

struct XmlTree {
    static constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

    struct Node {
        XmlNodeKind kind;
        std::string text;  // see XmlNode::text
        std::size_t firstChild = none;
        std::size_t lastChild = none;
        std::size_t next = none;
    };

    // nodes[0] is the document.
    std::vector<Node> nodes{Node{XmlNodeKind::Document, {}}};

    // Appends a node as the last child of parent and gives its index.
    std::size_t add(std::size_t parent, XmlNodeKind kind, std::string text);
};

}  // namespace tirna
