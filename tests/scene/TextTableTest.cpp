/*
 * Checks TextTable::load against XML whose root element all holds one element per category, each
 * holding data elements. Every case goes through load, which routes SceneLog to a collecting sink,
 * catches a Failure as its text and clears the sink again before returning. Tests then compare the
 * category's count key, the numbered entry keys and the logged lines, or else the failure text and
 * how many lines were logged before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Failure.h"
#include "platform/runtime/KeyValueObject.h"
#include "platform/runtime/TextList.h"
#include "scene/SceneLog.h"
#include "scene/TextTable.h"

namespace tirna::test {
namespace {

// Loads a table of all four categories; the other categories are given empty unless the case
// writes them.
struct Loaded {
    // A fresh table for each call, so every key in it comes from this one load.
    KeyValuePtr table = KeyValueObject::make();
    std::vector<std::string> log;
    std::string failure;
};

Loaded load(std::string_view xml) {
    Loaded out;
    // Each line is stored without its final character, so the expected strings carry none. The
    // sink holds out by reference, so it has to be cleared before out is returned.
    SceneLog::setSink([&](std::string_view line) { out.log.emplace_back(line.substr(0, line.size() - 1)); });
    // Each category becomes a count key in the table, and a missing one is named in the failure.
    auto categories = TextList::make({"serif", "voice", "song", "poem"});
    // Only a Failure is turned into text for the cases to compare; any other exception leaves the
    // test.
    try {
        TextTable::load(*out.table, *categories, xml);
    } catch (const Failure& f) {
        out.failure = f.text().str();
    }
    // Without this the sink would keep writing into a Loaded that no longer exists.
    SceneLog::setSink(nullptr);
    return out;
}

// Empty serif, song and poem elements around the given voice element, so only the voice entries
// vary from case to case.
std::string withVoice(const std::string& voice) { return "<all><serif/>" + voice + "<song/><poem/></all>"; }

TEST(TextTable, EntriesAreTheOneTextOrCDataOfEachDataElement) {
    struct Case {
        const char* name;
        std::string voice;
        std::vector<std::string> entries;
    };
    // Entries are listed in key order. In the first case &amp; and the numeric references become
    // characters while &nbsp; is kept as written.
    const Case cases[] = {
        {"references decoded, unknown ones kept",
         "<voice><data>A&amp;B &#x41;&#66; &nbsp;</data></voice>",
         {"A&B AB &nbsp;"}},
        {"CDATA on its own line", "<voice><data>\n  <![CDATA[ <raw> &amp; ]]>\n</data></voice>", {" <raw> &amp; "}},
        {"CDATA after white space only", "<voice><data> <![CDATA[x]]></data></voice>", {"x"}},
        {"CDATA on its own line with CR LF line ends",
         "<voice><data>\r\n    <![CDATA[x]]>\r\n  </data></voice>",
         {"x"}},
        {"empty CDATA", "<voice><data><![CDATA[]]></data></voice>", {""}},
        {"text kept with its line breaks", "<voice><data>\n  one\r\n  two\n</data></voice>", {"\n  one\r\n  two\n"}},
        {"attributes, comments and other elements between are ignored",
         "<voice lang=\"en\"><!-- c --><data id=\"1\">a</data><note>n</note><data>b</data>x</voice>",
         {"a", "b"}},
        {"a second voice element is ignored", "<voice><data>a</data></voice><voice><data>b</data></voice>", {"a"}},
        {"no data: a count of 0", "<voice></voice>", {}},
        {"data deeper down are no entries", "<voice><group><data>deep</data></group></voice>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = load(withVoice(c.voice));
        ASSERT_EQ(l.failure, "");
        // The count key holds the number of direct data children as an int32, which is 0 when
        // there are none.
        EXPECT_EQ(l.table->get("voice"), Value(static_cast<std::int32_t>(c.entries.size())));
        std::vector<std::string> logged;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            const std::string key = "voice_" + std::to_string(i);
            EXPECT_EQ(l.table->get(key), Value(c.entries[i]));
            // Every entry set produces one log line of this form, in order.
            logged.push_back("Main:194: setProperty : " + key + "=" + c.entries[i]);
        }
        // The key one past the last index is absent, so no entries were set beyond the expected
        // ones.
        EXPECT_FALSE(l.table->has("voice_" + std::to_string(c.entries.size())));
        EXPECT_EQ(l.log, logged);
    }
}

TEST(TextTable, KeysCountFromZeroWithoutLeadingZeros) {
    std::string voice = "<voice>";
    // Eleven data elements, e0 to e10.
    for (int i = 0; i < 11; ++i) voice += "<data>e" + std::to_string(i) + "</data>";
    const Loaded l = load(withVoice(voice + "</voice>"));
    // Index 10 is written as voice_10, with no zero padding.
    EXPECT_EQ(l.table->get("voice_10"), Value("e10"));
    EXPECT_EQ(l.table->get("voice"), Value(11));
    // Even with eleven voice entries, the last key is the poem count.
    EXPECT_EQ(l.table->keys().back(), "poem");
}

TEST(TextTable, FailuresNameWhatIsMissingOrWrong) {
    struct Case {
        const char* name;
        std::string xml;
        std::string failure;
        std::size_t logged;  // entries logged before the failure
    };
    // The logged count shows how far loading got before the failure. With voice and song both
    // missing, 1 means serif's one entry was set first and voice is the name reported. With an
    // empty second data element, voice_0=a was already set.
    const Case cases[] = {
        {"no all", "<table><serif/></table>", "Document is missing element all", 0},
        {"all nested in another element", "<root><all><serif/></all></root>", "Document is missing element all", 0},
        {"voice and song missing: voice is named", "<all><serif><data>s</data></serif><poem/></all>",
         "all is missing element voice", 1},
        {"empty data", withVoice("<voice><data>a</data><data></data></voice>"), "data does not have data", 1},
        {"data with only a comment", withVoice("<voice><data><!-- c --></data></voice>"), "data does not have data", 0},
        {"data with an element", withVoice("<voice><data><b>x</b></data></voice>"), "data does not have data", 0},
        {"text and a comment", withVoice("<voice><data>x<!-- c --></data></voice>"), "data does not only have data", 0},
        {"CDATA then a line break", withVoice("<voice><data><![CDATA[x]]>\n</data></voice>"),
         "data does not only have data", 0},
        {"two CDATA sections", withVoice("<voice><data><![CDATA[x]]><![CDATA[y]]></data></voice>"),
         "data does not only have data", 0},
        {"CDATA between white space, then a comment", withVoice("<voice><data> <![CDATA[x]]> <!--c--></data></voice>"),
         "data does not only have data", 0},
        {"cut off", "<all><serif><data>x</data>", "Unexpected end at line 1, position 27", 0},
        {"mismatched end tag", "<all>\n<serif></voice>", "Expected </serif> at line 2, position 8", 0},
        {"a code point beyond Unicode", withVoice("<voice><data>&#x110000;</data></voice>"),
         "Cannot encode UTF8-char 1114112 at line 1, position 27", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = load(c.xml);
        EXPECT_EQ(l.failure, c.failure);
        EXPECT_EQ(l.log.size(), c.logged);
    }
}

}  // namespace
}  // namespace tirna::test
