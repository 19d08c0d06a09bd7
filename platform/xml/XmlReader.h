#pragma once
// The parser behind XmlDocument::parse (see XmlDocument.h for what it accepts and its failure
// messages). It reads iteratively with an explicit stack of open elements.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/XmlTree.h"

namespace tirna {

class XmlReader {
public:
    explicit XmlReader(std::string_view text);
    std::unique_ptr<XmlTree> read();

private:
    // Fails at the first byte after the byte order mark that does not belong to a UTF-8
    // character.
    void checkUtf8() const;
    void readText();
    std::size_t readReference(std::size_t at, std::size_t end, std::string& out);
    void readMarkup();
    void readStartTag();
    void readEndTag();
    void readProcessingInstruction();
    void skipDoctype();
    // The content up to the closing delimiter, which is consumed too.
    std::string_view readUntil(std::string_view delimiter);
    std::string_view readName();
    void skipSpace();
    void expect(char c);
    // Whether the text at the cursor starts with literal; a text that ends part way through it is
    // a truncated document.
    bool lookingAt(std::string_view literal);
    std::size_t parent() const { return open_.empty() ? 0 : open_.back(); }

    [[noreturn]] void fail(std::string message, std::size_t offset) const;
    [[noreturn]] void failEnd() const;
    [[noreturn]] void failCharacter(std::size_t offset) const;

    std::string_view text_;
    std::size_t start_ = 0;  // after a byte order mark
    std::size_t pos_ = 0;
    std::unique_ptr<XmlTree> tree_;
    std::vector<std::size_t> open_;
    bool sawElement_ = false;
};

}  // namespace tirna
