// The library and the text table that ship in assets/: what the scene takes from them exists,
// with the kind, frames and size the scene relies on.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/assets/LibraryLoader.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/FreshContext.h"

namespace tirna {
namespace {

const std::string kRoot = std::string(TIRNA_SOURCE_DIR) + "/assets/";

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShippedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Assets::registerLibrary("tirna", LibraryLoader::load("tirna", kRoot + "lib/tirna.json", kRoot, {}));
    }

    test::FreshContext context;
};

TEST_F(ShippedLibraryTest, EverySymbolTheSceneTakesHasItsFramesAndNamedChildren) {
    struct Case {
        std::string symbol;
        int minFrames;
        // Names of nested clips, then of the text field; empty when the scene looks for none.
        std::vector<std::string> textPath;
    };
    std::vector<Case> cases = {
        {"MBack", 1, {}},
        {"tirna", 1, {}},
        {"TextClip", 1, {"txt"}},
        {"TextIcon", 1, {}},
        {"SerifClip", 62, {"SerifM", "txt"}},
        {"FireFlower", 13, {}},
        {"Title", 2, {}},
    };
    for (const char* category : {"voice", "song", "poem"}) {
        for (const char* state : {"", "_over", "_out", "_hit"}) {
            cases.push_back({std::string("button_") + category + state, 1, {}});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        MovieClipPtr clip = Assets::getMovieClip("tirna:" + c.symbol);
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->totalFrames(), c.minFrames);
        std::shared_ptr<DisplayObject> at = clip;
        for (std::size_t i = 0; i < c.textPath.size(); ++i) {
            auto container = std::dynamic_pointer_cast<MovieClip>(at);
            ASSERT_TRUE(container) << "parent of " << c.textPath[i] << " is not a movie clip";
            at = container->getChildByName(c.textPath[i]);
            ASSERT_TRUE(at) << c.textPath[i];
        }
        if (!c.textPath.empty()) {
            EXPECT_TRUE(std::dynamic_pointer_cast<TextField>(at)) << "not a text field";
        }
    }
}

TEST_F(ShippedLibraryTest, TheBackgroundIsTheDesignSizeAndEachButtonKeepsOneSize) {
    // The scene takes its design size from the background: anything sticking out would change it.
    MovieClipPtr back = Assets::getMovieClip("tirna:MBack");
    EXPECT_EQ(back->width(), 500.0);
    EXPECT_EQ(back->height(), 707.0);

    // The column stacks buttons by height, and the hit state must cover what the others show.
    for (const char* category : {"voice", "song", "poem"}) {
        const std::string base = std::string("tirna:button_") + category;
        MovieClipPtr up = Assets::getMovieClip(base);
        for (const char* state : {"_over", "_out", "_hit"}) {
            MovieClipPtr other = Assets::getMovieClip(base + state);
            EXPECT_EQ(other->width(), up->width()) << base << state;
            EXPECT_EQ(other->height(), up->height()) << base << state;
        }
    }
}

TEST(ShippedTextTable, IsRegisteredAndEveryCategoryHoldsEntriesOfOneTextEach) {
    const auto manifest = nlohmann::json::parse(fileText(kRoot + "manifest/default.json"));
    const std::string path = manifest.at("texts").at("mySaying").at("path").get<std::string>();
    EXPECT_EQ(path, "manifest/mySaying.xml");

    const XmlDocument doc = XmlDocument::parse(fileText(kRoot + path));
    const auto all = doc.root().firstElement("all");
    ASSERT_TRUE(all);
    for (const char* category : {"serif", "voice", "song", "poem"}) {
        SCOPED_TRACE(category);
        const auto element = all->firstElement(category);
        ASSERT_TRUE(element);
        const std::vector<XmlNode> entries = element->elements("data");
        EXPECT_FALSE(entries.empty());
        for (const XmlNode& data : entries) {
            // One text node, or one CDATA section with nothing but white space around it.
            int texts = 0, blanks = 0, sections = 0, others = 0;
            std::string entry;
            for (const XmlNode& node : data.children()) {
                if (node.kind() == XmlNodeKind::CData) {
                    ++sections;
                    entry = node.text();
                } else if (node.kind() != XmlNodeKind::Text) {
                    ++others;
                } else if (node.text().find_first_not_of(" \t\r\n") == std::string::npos) {
                    ++blanks;
                } else {
                    ++texts;
                    entry = node.text();
                }
            }
            EXPECT_EQ(others, 0) << entry;
            EXPECT_TRUE(sections == 0 ? texts == 1 && blanks == 0 : sections == 1 && texts == 0) << entry;
            EXPECT_FALSE(entry.empty());
            // A saying shows whole in the bubble, which holds two lines.
            if (std::string(category) == "serif") {
                EXPECT_LE(std::count(entry.begin(), entry.end(), '\n'), 1) << entry;
            }
        }
    }
}

}  // namespace
}  // namespace tirna
