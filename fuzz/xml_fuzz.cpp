// Parses arbitrary bytes and walks whatever tree comes out. A parse may fail only with an
// XmlParseError whose line and position are real.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlParseError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        tirna::XmlDocument doc = tirna::XmlDocument::parse(text);
        std::size_t total = 0;
        std::vector<tirna::XmlNode> pending{doc.root()};
        while (!pending.empty()) {
            tirna::XmlNode node = pending.back();
            pending.pop_back();
            total += node.text().size();
            if (node.kind() != tirna::XmlNodeKind::Element && node.kind() != tirna::XmlNodeKind::Document) continue;
            std::vector<tirna::XmlNode> children = node.children();
            for (const tirna::XmlNode& child : children) {
                if (child.kind() == tirna::XmlNodeKind::Element && node.firstElement(child.text()) &&
                    node.elements(child.text()).empty()) {
                    std::abort();
                }
            }
            pending.insert(pending.end(), children.begin(), children.end());
        }
        // The texts can never hold more than the input and a few bytes per reference.
        if (total > size * 4) std::abort();
    } catch (const tirna::XmlParseError& e) {
        if (e.line() < 1 || e.position() < 1 || e.message().empty()) std::abort();
    }
    return 0;
}
