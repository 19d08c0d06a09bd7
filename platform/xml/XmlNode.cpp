/*
 * Answers node queries by indexing into the tree the handle points at. Each handle is only a tree
 * pointer and an index. Children are found by starting at the node's firstChild and following each
 * next link until XmlTree::none. All three child queries walk this same chain, so each costs time
 * linear in the number of children.
 */
#include "platform/xml/XmlNode.h"

#include "platform/xml/XmlTree.h"

namespace tirna {

XmlNodeKind XmlNode::kind() const { return tree_->nodes[index_].kind; }

const std::string& XmlNode::text() const { return tree_->nodes[index_].text; }

std::vector<XmlNode> XmlNode::children() const {
    std::vector<XmlNode> result;
    for (std::size_t i = tree_->nodes[index_].firstChild; i != XmlTree::none; i = tree_->nodes[i].next) {
        result.push_back(XmlNode(tree_, i));
    }
    return result;
}

std::optional<XmlNode> XmlNode::firstElement(std::string_view name) const {
    for (std::size_t i = tree_->nodes[index_].firstChild; i != XmlTree::none; i = tree_->nodes[i].next) {
        const XmlTree::Node& n = tree_->nodes[i];
        // An element keeps its name in text, so this compares names. Nodes of other kinds are
        // skipped even when their text equals the name.
        if (n.kind == XmlNodeKind::Element && n.text == name) return XmlNode(tree_, i);
    }
    return std::nullopt;
}

std::vector<XmlNode> XmlNode::elements(std::string_view name) const {
    std::vector<XmlNode> result;
    for (std::size_t i = tree_->nodes[index_].firstChild; i != XmlTree::none; i = tree_->nodes[i].next) {
        const XmlTree::Node& n = tree_->nodes[i];
        if (n.kind == XmlNodeKind::Element && n.text == name) result.push_back(XmlNode(tree_, i));
    }
    return result;
}

}  // namespace tirna
