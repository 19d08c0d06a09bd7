/*
 * Parses XML text in one forward pass over a string_view, after a separate UTF-8 check over the
 * whole text. read loops over the text, sending each '<' to readMarkup and everything else to
 * readText. A start tag that stays open pushes its node index on open_, and an end tag pops it
 * once the names match. parent() makes each new node a child of the innermost open element, or of
 * the document node when none is open. Nodes go into an XmlTree that read hands back at the end.
 * Every failure throws through fail, which turns a byte offset into a line and a character
 * position.
 */
#include "platform/xml/XmlReader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlParseError.h"

namespace tirna {

namespace {

// This is the highest Unicode code point; references above it are refused.
constexpr std::uint32_t maxCode = 0x10FFFF;

// Surrogates are halves of UTF-16 pairs: UTF-8 holds no character there.
bool isSurrogate(std::uint32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// Only the four XML white-space bytes count as space; other control bytes do not.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameStart(char c) {
    auto b = static_cast<unsigned char>(c);
    // Any byte from 0x80 up is a name byte, so non-ASCII names pass without checking which
    // characters they hold.
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b == ':' || b >= 0x80;
}

bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Returns the value of one digit in the chosen base, or -1 for a byte that is no digit of it.
// Letters count only in hex.
int digitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Callers pass only codes up to 10FFFF that are not surrogates. For example, U+00E9 is below
// 0x800, so it becomes 0xC0 | 0x03 = 0xC3 and 0x80 | 0x29 = 0xA9.
void appendUtf8(std::string& out, std::uint32_t code) {
    auto byte = [&out](std::uint32_t b) { out.push_back(static_cast<char>(b)); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0 | (code >> 6));
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | (code >> 12));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | (code >> 18));
        byte(0x80 | ((code >> 12) & 0x3F));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
}

// "0xE0 0x80", for a failure message.
std::string hexBytes(std::string_view bytes) {
    std::string out;
    for (char b : bytes) {
        char hex[8];
        // The longest piece, " 0xFF" and its NUL, takes 6 of the 8 bytes.
        std::snprintf(hex, sizeof hex, out.empty() ? "0x%02X" : " 0x%02X",
                      static_cast<unsigned>(static_cast<std::uint8_t>(b)));
        out += hex;
    }
    return out;
}

// A hex code has more significant digits than this only in a hostile text; turning it into
// decimal costs time quadratic in its length, so it is reported in hex instead.
constexpr std::size_t maxHexDigitsInDecimal = 1000;

// The number that digits write, in decimal, however long: a code too big for any integer type is
// still reported exactly.
std::string decimal(std::string_view digits, bool hex) {
    std::size_t first = digits.find_first_not_of('0');
    // A run of zeros only becomes "0". The caller always passes at least one digit.
    if (first == std::string_view::npos) return "0";
    digits.remove_prefix(first);
    // Decimal digits are already the answer once leading zeros are gone.
    if (!hex) return std::string(digits);
    if (digits.size() > maxHexDigitsInDecimal) return "0x" + std::string(digits);
    std::vector<int> result;  // decimal digits, least significant first
    for (char c : digits) {
        int carry = digitValue(c, true);
        // Multiplies the number so far by 16 and adds the digit, in base 10. For "FF": the first F
        // gives [5,1], which is 15. The second gives 15 * 16 + 15 = 255 as [5,5,2], and the result
        // is "255".
        for (int& d : result) {
            int v = d * 16 + carry;
            d = v % 10;
            carry = v / 10;
        }
        for (; carry > 0; carry /= 10) result.push_back(carry % 10);
    }
    std::string text;
    for (auto it = result.rbegin(); it != result.rend(); ++it) text.push_back(static_cast<char>('0' + *it));
    return text;
}

}  // namespace

XmlReader::XmlReader(std::string_view text) : text_(text), tree_(std::make_unique<XmlTree>()) {
    // Skipping the byte order mark here makes the UTF-8 check, parsing and line counting all start
    // after it.
    if (text_.starts_with("\xEF\xBB\xBF")) start_ = pos_ = 3;
}

std::unique_ptr<XmlTree> XmlReader::read() {
    // Once this passes, every later stage can rely on valid UTF-8. fail can then count characters
    // by skipping continuation bytes.
    checkUtf8();
    while (pos_ < text_.size()) {
        if (text_[pos_] == '<') {
            readMarkup();
        } else {
            readText();
        }
    }
    // A non-empty open_ means an element was never closed. A false sawElement_ means the text held
    // no element, even if it held text or comments.
    if (!open_.empty() || !sawElement_) failEnd();
    return std::move(tree_);
}

void XmlReader::checkUtf8() const {
    const std::size_t size = text_.size();
    const auto byte = [this](std::size_t i) { return static_cast<std::uint8_t>(text_[i]); };
    std::size_t i = start_;
    while (i < size) {
        // ASCII eight bytes at a time: a table is mostly markup and Latin text.
        std::uint64_t word;
        // The eight-byte check runs only while eight whole bytes remain; the tail goes byte by
        // byte.
        if (size - i >= sizeof word) {
            std::memcpy(&word, text_.data() + i, sizeof word);
            // No byte has its high bit set, so all eight are ASCII.
            if ((word & 0x8080808080808080u) == 0) {
                i += sizeof word;
                continue;
            }
        }
        const std::uint8_t lead = byte(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The range of the second byte excludes the overlong forms, the surrogates and the codes
        // above 10FFFF; every later byte is any continuation byte.
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // For example, E0 80 80 would encode 0 in three bytes, so after E0 the second byte
            // must be at least A0. After ED, at most 9F keeps out D800..DFFF.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            // C0 and C1 could only start overlong forms, 80..BF are continuation bytes, and F5..FF
            // start no character.
            fail("Invalid UTF-8 byte " + hexBytes(text_.substr(i, 1)), i);
        }
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= size) {
                // A text ending in E2 82 reports "0xE2 0x82 at the end of the text", placed at the
                // E2.
                fail("Invalid UTF-8 sequence " + hexBytes(text_.substr(i, k)) + " at the end of the text", i);
            }
            const std::uint8_t next = byte(i + k);
            // The message lists the bytes up to and including the one that cannot follow: E0 80
            // gives "0xE0 0x80".
            if (next < low || next > high) fail("Invalid UTF-8 sequence " + hexBytes(text_.substr(i, k + 1)), i);
            // Only the second byte has a narrowed range; the rest may be any of 80..BF.
            low = 0x80;
            high = 0xBF;
        }
        i += length;
    }
}

void XmlReader::readText() {
    std::size_t end = text_.find('<', pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view run = text_.substr(0, end);  // so that looking for '&' stops at the run's end
    std::string out;
    // Decoding never makes a run longer, since every reference is at least as long as its UTF-8.
    // So this reserves enough.
    out.reserve(end - pos_);
    while (pos_ < end) {
        std::size_t amp = run.find('&', pos_);
        if (amp == std::string_view::npos) amp = end;
        out.append(text_.substr(pos_, amp - pos_));
        // readReference returns the offset after the reference, or just past the '&' when there is
        // none. In that case the rest is copied on the next turn as written.
        pos_ = amp < end ? readReference(amp, end, out) : end;
    }
    // Every run becomes one text node, including runs of only white space.
    tree_->add(parent(), XmlNodeKind::Text, std::move(out));
}

std::size_t XmlReader::readReference(std::size_t at, std::size_t end, std::string& out) {
    static constexpr std::string_view names[] = {"lt;", "gt;", "amp;", "quot;", "apos;"};
    static constexpr char chars[] = {'<', '>', '&', '"', '\''};
    // The '&' and ';' of a reference must both lie inside the run, before the next '<'.
    std::string_view rest = text_.substr(at + 1, end - at - 1);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        if (rest.starts_with(names[i])) {
            out.push_back(chars[i]);
            return at + 1 + names[i].size();
        }
    }
    if (rest.starts_with('#')) {
        // Only a lower-case x marks hex. In "&#X41;", X is no decimal digit, so no digits are read
        // and the reference stays as written.
        bool hex = rest.starts_with("#x");
        std::size_t first = hex ? 2 : 1;
        std::size_t last = first;
        std::uint32_t code = 0;
        bool tooBig = false;
        for (; last < rest.size() && digitValue(rest[last], hex) >= 0; ++last) {
            // For "&#x41;" this gives 4 * 16 + 1 = 65, which is 'A'.
            code = code * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digitValue(rest[last], hex));
            // Stopping the sum here keeps it from wrapping round to a small, valid code.
            if (code > maxCode) {
                tooBig = true;
                // Clamping to 0x110000 keeps each later step within 32 bits: 0x110000 * 16 + 15
                // still fits.
                code = maxCode + 1;
            }
        }
        // A reference needs at least one digit and a ';' inside the run. Anything else falls
        // through and keeps the '&' as text.
        if (last > first && last < rest.size() && rest[last] == ';') {
            if (tooBig || isSurrogate(code)) {
                // The failure is placed at the '&', and its number is taken from the digits as
                // written: "&#xD800;" reports 55296.
                fail("Cannot encode UTF8-char " + decimal(rest.substr(first, last - first), hex), at);
            }
            appendUtf8(out, code);
            // For "&#65;" at offset 0: last is 3, so reading resumes at 0 + 1 + 3 + 1 = 5, just
            // past the ';'.
            return at + 1 + last + 1;
        }
    }
    out.push_back('&');
    return at + 1;
}

void XmlReader::readMarkup() {
    if (lookingAt("<!--")) {
        pos_ += 4;
        tree_->add(parent(), XmlNodeKind::Comment, std::string(readUntil("-->")));
    } else if (lookingAt("<![CDATA[")) {
        pos_ += 9;
        tree_->add(parent(), XmlNodeKind::CData, std::string(readUntil("]]>")));
    } else if (lookingAt("<!DOCTYPE")) {
        // A document type is refused only inside an element. Top-level ones are skipped wherever
        // they stand.
        if (!open_.empty()) fail("Unexpected DOCTYPE", pos_);
        skipDoctype();
    } else if (lookingAt("<?")) {
        readProcessingInstruction();
    } else if (lookingAt("</")) {
        readEndTag();
    } else if (lookingAt("<!")) {
        // A "<!" that starts none of the forms above is reported at the byte after it.
        failCharacter(pos_ + 2);
    } else {
        // Everything else is a start tag. A '<' followed by a byte that cannot start a name fails
        // in readName.
        readStartTag();
    }
}

void XmlReader::readStartTag() {
    std::size_t tagStart = pos_++;
    std::string_view name = readName();
    // open_ holds the elements still open, so this refuses the 1001st nested element, placed at
    // its '<'.
    if (open_.size() >= XmlDocument::maxDepth) {
        fail("Nesting deeper than " + std::to_string(XmlDocument::maxDepth) + " elements", tagStart);
    }
    std::size_t element = tree_->add(parent(), XmlNodeKind::Element, std::string(name));
    // A self-closing element also counts as the document's element.
    sawElement_ = true;
    // Attributes are checked for their form and otherwise ignored.
    for (;;) {
        skipSpace();
        if (lookingAt("/>")) {
            // A self-closing element is never pushed on open_, so later nodes are not its
            // children.
            pos_ += 2;
            return;
        }
        if (lookingAt(">")) {
            ++pos_;
            open_.push_back(element);
            return;
        }
        readName();
        skipSpace();
        expect('=');
        skipSpace();
        if (pos_ >= text_.size()) failEnd();
        char quote = text_[pos_];
        if (quote != '"' && quote != '\'') failCharacter(pos_);
        // An attribute value is skipped up to the matching quote, even across '<' or '>', since
        // nothing inside it is checked.
        std::size_t close = text_.find(quote, pos_ + 1);
        if (close == std::string_view::npos) failEnd();
        pos_ = close + 1;
    }
}

void XmlReader::readEndTag() {
    std::size_t tagStart = pos_;
    pos_ += 2;
    std::string_view name = readName();
    skipSpace();
    expect('>');
    // The whole end tag is read first, so a stray "</a>" is reported with its name.
    if (open_.empty()) fail("Unexpected </" + std::string(name) + ">", tagStart);
    // An open element keeps its name in its node's text.
    const std::string& openName = tree_->nodes[open_.back()].text;
    if (name != openName) fail("Expected </" + openName + ">", tagStart);
    open_.pop_back();
}

void XmlReader::readProcessingInstruction() {
    std::size_t contentStart = pos_ + 2;
    pos_ = contentStart;
    std::string_view target = readName();
    std::size_t contentEnd = pos_;
    // contentEnd first stops after the target and then moves past the rest, so it stops just
    // before "?>". For "<?pi data?>" the node holds "pi data".
    contentEnd += readUntil("?>").size();
    // The XML declaration has the form of an instruction but is no node of the document.
    if (target == "xml") return;
    tree_->add(parent(), XmlNodeKind::ProcessingInstruction,
               std::string(text_.substr(contentStart, contentEnd - contentStart)));
}

void XmlReader::skipDoctype() {
    pos_ += 9;
    // Only quoted strings, comments and instructions may hide a ']' or '>' that ends nothing.
    bool inSubset = false;
    for (;;) {
        if (pos_ >= text_.size()) failEnd();
        char c = text_[pos_];
        // Quoted strings are skipped both inside and outside the subset, so a '>' in a quoted
        // identifier ends nothing.
        if (c == '"' || c == '\'') {
            std::size_t close = text_.find(c, pos_ + 1);
            if (close == std::string_view::npos) failEnd();
            pos_ = close + 1;
        } else if (inSubset && lookingAt("<!--")) {
            pos_ += 4;
            readUntil("-->");
        } else if (inSubset && lookingAt("<?")) {
            pos_ += 2;
            readUntil("?>");
        } else {
            ++pos_;
            if (c == '[') inSubset = true;
            if (c == ']') inSubset = false;
            // In "<!DOCTYPE d [<!ELEMENT d ANY>]>", the first '>' lies inside the brackets. Only
            // the one after ']' ends the declaration.
            if (c == '>' && !inSubset) return;
        }
    }
}

std::string_view XmlReader::readUntil(std::string_view delimiter) {
    std::size_t end = text_.find(delimiter, pos_);
    // A missing delimiter means the text ends inside the markup.
    if (end == std::string_view::npos) failEnd();
    std::string_view content = text_.substr(pos_, end - pos_);
    pos_ = end + delimiter.size();
    return content;
}

std::string_view XmlReader::readName() {
    if (pos_ >= text_.size()) failEnd();
    // The failure lands on the byte where a name should start.
    if (!isNameStart(text_[pos_])) failCharacter(pos_);
    std::size_t start = pos_;
    while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
}

void XmlReader::skipSpace() {
    while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
}

void XmlReader::expect(char c) {
    if (pos_ >= text_.size()) failEnd();
    if (text_[pos_] != c) failCharacter(pos_);
    ++pos_;
}

bool XmlReader::lookingAt(std::string_view literal) {
    std::string_view rest = text_.substr(pos_);
    if (rest.starts_with(literal)) return true;
    // If the text ends in "<![CD", what remains is a prefix of "<![CDATA[", so the document was
    // cut off. A remainder that differs is simply no match.
    if (rest.size() < literal.size() && literal.starts_with(rest)) failEnd();
    return false;
}

void XmlReader::fail(std::string message, std::size_t offset) const {
    std::size_t line = 1;
    std::size_t lineStart = start_;
    // Lines are counted from after the byte order mark. In CR LF the CR is passed over, so only
    // the LF ends the line.
    for (std::size_t i = start_; i < offset; ++i) {
        char c = text_[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    std::size_t position = 1;
    for (std::size_t i = lineStart; i < offset; ++i) {
        // Only bytes that start a character are counted, which is exact because the text before
        // offset is valid UTF-8. In "é<", the '<' is at position 2.
        if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++position;
    }
    throw XmlParseError(std::move(message), line, position);
}

// The offset is the text's end, so the position falls just after the last character.
void XmlReader::failEnd() const { fail("Unexpected end", text_.size()); }

void XmlReader::failCharacter(std::size_t offset) const {
    auto b = static_cast<unsigned char>(text_[offset]);
    // Printable ASCII is shown as itself. A space or any other byte is shown in hex, so a space
    // gives "0x20".
    if (b > 0x20 && b < 0x7F) fail(std::string("Unexpected character '") + static_cast<char>(b) + "'", offset);
    fail("Unexpected character " + hexBytes(text_.substr(offset, 1)), offset);
}

}  // namespace tirna
