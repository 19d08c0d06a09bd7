/*
 * Exercises XmlDocument::parse end to end. Each case parses a string, then walks the result
 * through root(), children(), firstElement() and elements(), checking each node's kind() and
 * text(). Text cases wrap their content in <a>…</a> and inspect its single child. Failure cases
 * expect an XmlParseError whose message, 1-based line and position, and combined text() all match.
 * Together the cases pin reference decoding, CDATA, node order in mixed content, lookup among
 * direct children, accepted prolog forms, node lifetime across a move, UTF-8 checking and the
 * nesting limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlParseError.h"

using tirna::XmlDocument;
using tirna::XmlNode;
using tirna::XmlNodeKind;
using tirna::XmlParseError;

namespace {

// The single child of the element <a>, which the case writes around its content.
XmlNode onlyChild(const XmlDocument& doc) {
    // firstElement("a") is dereferenced unchecked because every caller wraps its content in <a>.
    // If the list is empty, at(0) throws std::out_of_range after the size check is reported, and
    // gtest records that as a failure.
    std::vector<XmlNode> children = doc.root().firstElement("a")->children();
    EXPECT_EQ(children.size(), 1u);
    return children.at(0);
}

// content goes between <a> and </a>; text is the exact byte string the one text node must return.
struct TextCase {
    const char* content;
    const char* text;
};

class XmlTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(XmlTextTest, DecodesReferencesAndKeepsEverythingElse) {
    XmlDocument doc = XmlDocument::parse(std::string("<a>") + GetParam().content + "</a>");
    XmlNode text = onlyChild(doc);
    EXPECT_EQ(text.kind(), XmlNodeKind::Text);
    EXPECT_EQ(text.text(), GetParam().text);
}

// References are decoded once only, so &amp;amp; yields &amp;. Hex and decimal forms both work,
// leading zeros are allowed, and code points up to 0x10FFFF come out as UTF-8. Anything that is
// not a complete reference stays literal rather than failing: an unknown name, a bare &, an empty
// or non-hex number, an uppercase X, a missing semicolon. Neither CR LF nor a ]]> in text is
// altered.
INSTANTIATE_TEST_SUITE_P(Cases, XmlTextTest,
                         testing::Values(TextCase{"A&amp;B", "A&B"}, TextCase{"&#x41;&#66;", "AB"},
                                         TextCase{"&lt;&gt;&quot;&apos;", "<>\"'"}, TextCase{"&amp;amp;", "&amp;"},
                                         TextCase{"&#233;&#x20AC;&#x10FFFF;", "\xC3\xA9\xE2\x82\xAC\xF4\x8F\xBF\xBF"},
                                         TextCase{"&#x0041;", "A"},
                                         // Not references: kept as written.
                                         TextCase{"&nbsp;", "&nbsp;"}, TextCase{"a & b &", "a & b &"},
                                         TextCase{"&#x;&#;&#65&#X41;&#x4G;&lt", "&#x;&#;&#65&#X41;&#x4G;&lt"},
                                         // Line ends and white space as they stand.
                                         TextCase{"\r\n  x\r\n\ty \r\n", "\r\n  x\r\n\ty \r\n"},
                                         TextCase{" \t\n", " \t\n"},
                                         TextCase{"\xE6\x97\xA5\xE6\x9C\xAC>]]>", "\xE6\x97\xA5\xE6\x9C\xAC>]]>"},
                                         // The first and last characters of each range UTF-8 allows.
                                         TextCase{"\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
                                                  "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                                                  "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
                                                  "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"}));

// Inside CDATA nothing is decoded, so &#x110000; passes through although it fails as a reference
// in text, and CR LF is kept. An empty <![CDATA[]]> still yields one CData child with empty text
// rather than no child.
TEST(XmlDocumentTest, CDataIsTakenAsWritten) {
    XmlDocument doc = XmlDocument::parse("<a><![CDATA[ &amp; &#x110000; <b>\r\n]]></a><e><![CDATA[]]></e>");
    XmlNode cdata = onlyChild(doc);
    EXPECT_EQ(cdata.kind(), XmlNodeKind::CData);
    EXPECT_EQ(cdata.text(), " &amp; &#x110000; <b>\r\n");
    std::vector<XmlNode> empty = doc.root().firstElement("e")->children();
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].kind(), XmlNodeKind::CData);
    EXPECT_EQ(empty[0].text(), "");
}

// text() depends on the kind. A comment gives what lies between its delimiters, a processing
// instruction its target and data as written ("pi d"), and an element its name. White space
// between markup is kept as its own Text node.
TEST(XmlDocumentTest, MixedContentKeepsEveryNodeInOrder) {
    using Nodes = std::vector<std::pair<XmlNodeKind, std::string>>;
    struct Case {
        const char* xml;  // the children of the root element
        Nodes expected;
    };
    const Case cases[] = {
        {"<a>\n  t<![CDATA[c]]><!-- m --><?pi d?><e x='1'/>\n</a>",
         {{XmlNodeKind::Text, "\n  t"},
          {XmlNodeKind::CData, "c"},
          {XmlNodeKind::Comment, " m "},
          {XmlNodeKind::ProcessingInstruction, "pi d"},
          {XmlNodeKind::Element, "e"},
          {XmlNodeKind::Text, "\n"}}},
        {"<data>\n  <![CDATA[ <b>&amp;</b>\n ]]>\t\n</data>",
         {{XmlNodeKind::Text, "\n  "}, {XmlNodeKind::CData, " <b>&amp;</b>\n "}, {XmlNodeKind::Text, "\t\n"}}},
        {"<data><![CDATA[x]]>\n</data>", {{XmlNodeKind::CData, "x"}, {XmlNodeKind::Text, "\n"}}},
    };
    for (const Case& c : cases) {
        XmlDocument doc = XmlDocument::parse(c.xml);
        Nodes seen;
        // The document root's first child is the top element here, since none of these inputs has
        // a prolog before it.
        for (const XmlNode& n : doc.root().children().at(0).children()) seen.emplace_back(n.kind(), n.text());
        EXPECT_EQ(seen, c.expected) << c.xml;
    }
}

// firstElement and elements match direct children only, by exact, case-sensitive name. <Voice> and
// the <voice> inside <x> are never returned. The document root's only element child is <all>, so
// looking for voice there finds nothing.
TEST(XmlDocumentTest, FindsChildElementsByName) {
    XmlDocument doc =
        XmlDocument::parse("<all><voice>1</voice><song/><Voice>c</Voice><x><voice>n</voice></x><voice>2</voice></all>");
    XmlNode all = *doc.root().firstElement("all");
    // The second <voice> is ignored by firstElement; the nested one is no child at all.
    ASSERT_TRUE(all.firstElement("voice"));
    EXPECT_EQ(all.firstElement("voice")->children().at(0).text(), "1");
    std::vector<std::string> texts;
    for (const XmlNode& v : all.elements("voice")) texts.push_back(v.children().at(0).text());
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(all.firstElement("poem"));
    EXPECT_TRUE(all.elements("poem").empty());
    EXPECT_EQ(all.elements("song").size(), 1u);
    EXPECT_FALSE(doc.root().firstElement("voice"));
}

// The input packs in a byte-order mark, an XML declaration and CR LF. Its internal DOCTYPE subset
// has an entity value, a comment and a PI that each contain ]> without ending the subset. It also
// has attributes in either quote with > inside a value, spaces around = and before >, a tab as
// separator, and a second top-level element.
TEST(XmlDocumentTest, AcceptsTheFormsOfAWellFormedDocument) {
    XmlDocument doc = XmlDocument::parse(
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!DOCTYPE all [\n  <!ENTITY e \"a>]b\">\n  <!-- ]> -->\n  <?p ]>?>\n]>\n"
        "<!-- first -->\n"
        "<all a=\"1\" b='x>\"y' >\n  <serif\tk = \"v\"><data>x</data></serif>\n</all >\n"
        "<all><second/></all>\n");
    XmlNode root = doc.root();
    std::vector<XmlNodeKind> kinds;
    // The declaration and DOCTYPE leave no node among the root's children; once text is filtered
    // out, only the comment and the two elements remain.
    for (const XmlNode& n : root.children()) {
        if (n.kind() != XmlNodeKind::Text) kinds.push_back(n.kind());
    }
    EXPECT_EQ(kinds, (std::vector<XmlNodeKind>{XmlNodeKind::Comment, XmlNodeKind::Element, XmlNodeKind::Element}));
    XmlNode all = *root.firstElement("all");
    EXPECT_EQ(all.firstElement("serif")->firstElement("data")->children().at(0).text(), "x");
    // <second/> lives in the second <all>, while firstElement returns the first <all>, which has
    // no such child.
    EXPECT_FALSE(all.firstElement("second"));
}

// A node taken before std::move of its document still reads its text afterward. It also compares
// equal to the same node looked up through the moved-to document.
TEST(XmlDocumentTest, NodesStayValidWhenTheDocumentMoves) {
    XmlDocument doc = XmlDocument::parse("<a>x</a>");
    XmlNode a = *doc.root().firstElement("a");
    XmlDocument moved = std::move(doc);
    EXPECT_EQ(a.children().at(0).text(), "x");
    EXPECT_EQ(moved.root().firstElement("a"), a);
}

struct FailureCase {
    std::string xml;
    std::string message;
    std::size_t line;
    std::size_t position;
};

// gtest prints a parameter through this PrintTo, so a failing case is shown by its input text
// alone.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << testing::PrintToString(c.xml); }

class XmlFailureTest : public testing::TestWithParam<FailureCase> {};

// A parse that returns fails the case. An XmlParseError is checked field by field, and its text()
// must read "<message> at line L, position P".
TEST_P(XmlFailureTest, ReportsMessageLineAndPosition) {
    const FailureCase& c = GetParam();
    try {
        XmlDocument::parse(c.xml);
        FAIL() << "parsed: " << c.xml;
    } catch (const XmlParseError& e) {
        EXPECT_EQ(e.message(), c.message);
        EXPECT_EQ(e.line(), c.line);
        EXPECT_EQ(e.position(), c.position);
        EXPECT_EQ(e.text().str(),
                  c.message + " at line " + std::to_string(c.line) + ", position " + std::to_string(c.position));
    }
}

// nested(2) gives "<e><e></e></e>".
std::string nested(std::size_t depth) {
    std::string xml;
    for (std::size_t i = 0; i < depth; ++i) xml += "<e>";
    for (std::size_t i = 0; i < depth; ++i) xml += "</e>";
    return xml;
}

// References above 0x10FFFF or in the surrogate range fail with the code in decimal, computed
// without wrapping. 0x100000041 would be 0x41 in 32 bits and 2^64 would be 0 in 64, yet both are
// reported whole. A number too long to compute is quoted as 0x plus its digits. Sequence faults
// list the bytes up to the first that breaks the sequence. nested(1001) fails at 3001, the '<' of
// the 1001st <e> after 1000 three-character tags.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlFailureTest,
    testing::Values(
        // A truncated document ends where the text ends, wherever it was cut.
        FailureCase{"<all><data>x", "Unexpected end", 1, 13}, FailureCase{"", "Unexpected end", 1, 1},
        FailureCase{"<?xml version='1.0'?>\n<!-- no element -->\n", "Unexpected end", 3, 1},
        FailureCase{"<a><!-- x", "Unexpected end", 1, 10}, FailureCase{"<a><![CDATA[x]]", "Unexpected end", 1, 16},
        FailureCase{"<a b='x", "Unexpected end", 1, 8}, FailureCase{"<a></a", "Unexpected end", 1, 7},
        FailureCase{"<a><!-", "Unexpected end", 1, 7}, FailureCase{"<!DOCTYPE a [<!ENTITY", "Unexpected end", 1, 22},
        FailureCase{"<a><b></a>", "Expected </b>", 1, 7}, FailureCase{"<a>\r\n  <b>\r\n</a>", "Expected </b>", 3, 1},
        FailureCase{"<a>\r\xE6\x97\xA5\xE6\x9C\xAC</b>", "Expected </a>", 2, 3},
        FailureCase{"<a/></a>", "Unexpected </a>", 1, 5},
        FailureCase{"<a>\n &#x110000;</a>", "Cannot encode UTF8-char 1114112", 2, 2},
        FailureCase{"<a>&#1114112;</a>", "Cannot encode UTF8-char 1114112", 1, 4},
        // Big codes must not wrap round to a valid character.
        FailureCase{"<a>&#x100000041;</a>", "Cannot encode UTF8-char 4294967361", 1, 4},
        FailureCase{"<a>&#x0010000000000000000;</a>", "Cannot encode UTF8-char 18446744073709551616", 1, 4},
        FailureCase{"<a>&#x" + std::string(1001, 'F') + ";</a>", "Cannot encode UTF8-char 0x" + std::string(1001, 'F'),
                    1, 4},
        // Surrogates are no characters: UTF-8 cannot hold them.
        FailureCase{"<a>&#xD800;</a>", "Cannot encode UTF8-char 55296", 1, 4},
        FailureCase{"<a>\n x&#xdfff;</a>", "Cannot encode UTF8-char 57343", 2, 3},
        FailureCase{"<a>&#55296;</a>", "Cannot encode UTF8-char 55296", 1, 4},
        // Bytes that are not UTF-8, wherever they stand; the text is checked whole before it is
        // parsed, so an earlier fault of the markup does not hide them.
        FailureCase{"<a>\xFF\xFE\xC0\x80</a>", "Invalid UTF-8 byte 0xFF", 1, 4},
        FailureCase{"<a>\xC0\x80</a>", "Invalid UTF-8 byte 0xC0", 1, 4},
        FailureCase{"<a>\r\n\xE6\x97\xA5\x80</a>", "Invalid UTF-8 byte 0x80", 2, 2},
        FailureCase{"<a>\n\xE6\x97\xA5\xE6\x9C\xAC\xED\xA0\x80</a>", "Invalid UTF-8 sequence 0xED 0xA0", 2, 3},
        FailureCase{"<a>\xE0\x80\x80</a>", "Invalid UTF-8 sequence 0xE0 0x80", 1, 4},
        FailureCase{"<a>\xF0\x8F\xBF\xBF</a>", "Invalid UTF-8 sequence 0xF0 0x8F", 1, 4},
        FailureCase{"<a>\xF4\x90\x80\x80</a>", "Invalid UTF-8 sequence 0xF4 0x90", 1, 4},
        FailureCase{"<a>\xE6\x97</a>", "Invalid UTF-8 sequence 0xE6 0x97 0x3C", 1, 4},
        FailureCase{"<a/>\xF0\x9F\x98", "Invalid UTF-8 sequence 0xF0 0x9F 0x98 at the end of the text", 1, 5},
        FailureCase{"<a\xF5/>", "Invalid UTF-8 byte 0xF5", 1, 3},
        FailureCase{"<a b='\xC1'/>", "Invalid UTF-8 byte 0xC1", 1, 7},
        FailureCase{"<a><!-- \xBF --></a>", "Invalid UTF-8 byte 0xBF", 1, 9},
        FailureCase{"<a><![CDATA[\xC3]]></a>", "Invalid UTF-8 sequence 0xC3 0x5D", 1, 13},
        FailureCase{"\xEF\xBB\xBF<a></b>" + std::string(20, 'x') + "\xFF", "Invalid UTF-8 byte 0xFF", 1, 28},
        FailureCase{"<a>1 < 2</a>", "Unexpected character 0x20", 1, 7},
        FailureCase{"<a b=x/>", "Unexpected character 'x'", 1, 6},
        FailureCase{"<a><!ELEMENT a></a>", "Unexpected character 'E'", 1, 6},
        FailureCase{"<a><!DOCTYPE a></a>", "Unexpected DOCTYPE", 1, 4},
        FailureCase{nested(1001), "Nesting deeper than 1000 elements", 1, 3001}));

// The depth given by maxDepth itself parses, so the limit is inclusive.
TEST(XmlDocumentTest, AcceptsTheMaximumDepth) { EXPECT_NO_THROW(XmlDocument::parse(nested(XmlDocument::maxDepth))); }

}  // namespace
