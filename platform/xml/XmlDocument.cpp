/*
 * Builds a document by running XmlReader over the text and keeping the tree it returns; root hands
 * out a handle to that tree's node 0.
 */
#include "platform/xml/XmlDocument.h"

#include "platform/xml/XmlReader.h"
#include "platform/xml/XmlTree.h"

namespace tirna {

XmlDocument XmlDocument::parse(std::string_view text) { return XmlDocument(XmlReader(text).read()); }

XmlDocument::XmlDocument(std::unique_ptr<XmlTree> tree) : tree_(std::move(tree)) {}
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

// Index 0 is the document node of every tree.
XmlNode XmlDocument::root() const { return XmlNode(tree_.get(), 0); }

}  // namespace tirna
