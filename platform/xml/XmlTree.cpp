/*
 * Appends nodes to the flat vector and links each one after its parent's last child. Keeping
 * lastChild makes each append take constant time.
 */
#include "platform/xml/XmlTree.h"

namespace tirna {

std::size_t XmlTree::add(std::size_t parent, XmlNodeKind kind, std::string text) {
    std::size_t index = nodes.size();
    nodes.push_back(Node{kind, std::move(text)});
    // The parent is looked up only after push_back, since growing the vector can move every node.
    Node& p = nodes[parent];
    if (p.lastChild == none) {
        p.firstChild = index;
    } else {
        nodes[p.lastChild].next = index;
    }
    p.lastChild = index;
    return index;
}

}  // namespace tirna
