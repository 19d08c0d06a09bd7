/*
 * Fills the key-value table from the sayings XML, one category at a time in the list's order. For
 * each `data` child of the category's element, it stores the entry's text under
 * "<category>_<index>", counting from 0, and then stores the count under the bare category name.
 * entryText decides what counts as an entry's text.
 */
#include "scene/TextTable.h"

#include <string>
#include <vector>

#include "platform/runtime/Failure.h"
#include "platform/runtime/KeyValueObject.h"
#include "platform/runtime/TextList.h"
#include "platform/xml/XmlDocument.h"
#include "scene/SceneLog.h"

namespace tirna {

namespace {

bool isWhiteSpace(const std::string& text) {
    for (char c : text) {
        // Accepts the space and codes 9 to 13; an empty string counts as white space.
        if (c != ' ' && (c < 9 || c > 13)) return false;
    }
    return true;
}

bool isWhiteText(const XmlNode& node) { return node.kind() == XmlNodeKind::Text && isWhiteSpace(node.text()); }

// The text of one `data` element.
const std::string& entryText(const XmlNode& data) {
    const std::vector<XmlNode> nodes = data.children();
    if (nodes.size() == 1) {
        const XmlNodeKind kind = nodes[0].kind();
        if (kind == XmlNodeKind::Text || kind == XmlNodeKind::CData) return nodes[0].text();
    }
    // With one node this is reached only when that node is neither text nor CDATA, such as a lone
    // child element.
    if (nodes.empty() || nodes.size() == 1) fail("data does not have data");
    // White space, then the section, then optionally white space again.
    const bool sectionSecond = nodes.size() <= 3 && isWhiteText(nodes[0]) && nodes[1].kind() == XmlNodeKind::CData &&
                               (nodes.size() == 2 || isWhiteText(nodes[2]));
    // For example, [white text, CDATA] and [white text, CDATA, white text] pass, while [CDATA,
    // white text] or two CDATA sections fail.
    if (!sectionSecond) fail("data does not only have data");
    return nodes[1].text();
}

XmlNode requireElement(const XmlNode& parent, const char* parentName, const std::string& name) {
    std::optional<XmlNode> found = parent.firstElement(name);
    if (!found) fail(std::string(parentName) + " is missing element " + name);
    return *found;
}

}  // namespace

void TextTable::load(KeyValueObject& table, const TextList& categories, std::string_view xml) {
    const XmlDocument document = XmlDocument::parse(xml);
    for (const Text& category : categories.items) {
        const std::string& name = category.str();
        // `all` is looked up again for each category, so a document without it fails on the first
        // category; with an empty list the XML is still parsed.
        const XmlNode all = requireElement(document.root(), "Document", "all");
        const XmlNode group = requireElement(all, "all", name);
        std::int32_t count = 0;
        for (const XmlNode& data : group.elements("data")) {
            const std::string key = name + "_" + std::to_string(count);
            const std::string& text = entryText(data);
            SceneLog::write(SceneLog::kTableEntry, Text("setProperty : " + key + "=" + text));
            table.set(key, Value(text));
            ++count;
        }
        // A category with no `data` elements gets the count 0 and no entry keys.
        table.set(name, Value(count));
    }
}

}  // namespace tirna
