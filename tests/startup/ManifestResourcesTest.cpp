/*
 * Tests ManifestResources. init takes a settings object, sets the default asset root and the paths
 * of the "tirna" and "default" manifests from it, and builds new preload lists from whichever of
 * those two libraries are not yet registered. It also registers the two display fonts. The class
 * is reached by name through ClassRegistry as well: a static "init" callable, two readable and
 * writable list statics, and construction that gives an instance without fields. Each test holds a
 * FreshContext alongside the RegisteredClassesTest base.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"
#include "platform/assets/FontRegistry.h"
#include "platform/runtime/Callable.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/KeyValueObject.h"
#include "platform/runtime/TextList.h"
#include "platform/runtime/ValueList.h"
#include "startup/ManifestResources.h"
#include "tests/startup/StartupTestSupport.h"

namespace tirna::test {
namespace {

class ManifestResourcesTest : public RegisteredClassesTest {
protected:
    FreshContext context;

    // Gives "(none)" for an unregistered name, so a missing entry shows up in the failure text
    // instead of as a failed lookup.
    static std::string libraryPath(const char* name) {
        auto it = Assets::libraryPaths().find(name);
        return it == Assets::libraryPaths().end() ? "(none)" : it->second;
    }
    // Copies the current preload names as plain strings so they compare directly with string
    // vectors.
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const Text& t : ManifestResources::preloadLibraryNames()->items) out.push_back(t.written());
        return out;
    }
};

// The directory of this test executable, as the program derives it for itself.
std::string executableDirectory() {
    // Follows the Linux /proc/self/exe link to the running executable and keeps its directory with
    // a trailing slash.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
}

TEST_F(ManifestResourcesTest, RootPathIsTheGivenOneUnchangedOrTheExecutablesDirectory) {
    const std::string derived = executableDirectory();
    struct Case {
        const char* name;
        std::function<Value()> config;
        std::string root;
    };
    // Returns a factory rather than a value, so each call to config builds a new settings object
    // with fps 60 and the given rootPath.
    auto with = [](Value rootPath) {
        return [rootPath] {
            auto s = KeyValueObject::make();
            s->set("fps", Value(60));
            s->set("rootPath", rootPath);
            return Value(s);
        };
    };
    // Any non-null rootPath is used as it stands: a number becomes its text form, and an empty
    // text gives an empty root. No separator is added, so "assets" gives "assetslib/tirna.json". A
    // null value, a missing key and null settings all fall back to the executable's directory.
    const Case cases[] = {
        {"with separator", with(Value("assets/")), "assets/"},
        {"without separator", with(Value("assets")), "assets"},
        {"empty", with(Value("")), ""},
        {"absolute", with(Value("/opt/tirna/")), "/opt/tirna/"},
        {"not text: its text form", with(Value(5)), "5"},
        {"null value", with(Value()), derived},
        {"no such key", [] { return Value(KeyValueObject::make()); }, derived},
        {"null settings", [] { return Value(); }, derived},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManifestResources::init(c.config());
        EXPECT_EQ(libraryPath("tirna"), c.root + "lib/tirna.json");
        EXPECT_EQ(libraryPath("default"), c.root + "manifest/default.json");
        // The root is set even when it is empty, because an empty text is not null.
        EXPECT_FALSE(Assets::defaultRootPath().isNull());
        EXPECT_EQ(Assets::defaultRootPath().str(), c.root);
    }
}

TEST_F(ManifestResourcesTest, RegisteredLibrariesGoToThePreloaderAsObjects) {
    struct Case {
        const char* name;
        std::vector<const char*> registered;
        std::vector<std::string> names;  // in preloadLibraryNames
    };
    // A library that is already registered drops out of the names to preload, so registering
    // "tirna" leaves only "default". An unrelated library changes nothing.
    const Case cases[] = {
        {"nothing registered", {}, {"tirna", "default"}},
        {"tirna registered", {"tirna"}, {"default"}},
        {"default registered", {"default"}, {"tirna"}},
        {"both registered, in the other order", {"default", "tirna"}, {}},
        {"another library only", {"other"}, {"tirna", "default"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so the previous case's registrations do not count.
        Assets::reset();
        std::vector<Value> expectedLibraries;
        for (const char* name : c.registered) {
            auto library = std::make_shared<AssetLibrary>(name);
            Assets::registerLibrary(name, library);
        }
        // The lists keep the order tirna, default, whatever the registration order.
        for (const char* name : {"tirna", "default"}) {
            // The expected library objects are the registered ones among the two names, in the
            // order tirna, default.
            if (auto library = Assets::getLibrary(name)) expectedLibraries.emplace_back(library);
        }

        // Null settings, so the root falls back to the executable's directory; only the lists are
        // checked here.
        ManifestResources::init(Value());

        ASSERT_TRUE(ManifestResources::preloadLibraries());
        ASSERT_TRUE(ManifestResources::preloadLibraryNames());
        EXPECT_EQ(ManifestResources::preloadLibraries()->items, expectedLibraries);
        EXPECT_EQ(names(), c.names);
    }
}

TEST_F(ManifestResourcesTest, EachInitFillsNewLists) {
    ManifestResources::init(Value());
    ValueListPtr firstLibraries = ManifestResources::preloadLibraries();
    TextListPtr firstNames = ManifestResources::preloadLibraryNames();
    // Registered between the two inits so that the second init gives different lists from the
    // first.
    Assets::registerLibrary("tirna", std::make_shared<AssetLibrary>("tirna"));

    ManifestResources::init(Value());

    EXPECT_NE(ManifestResources::preloadLibraries(), firstLibraries);
    EXPECT_NE(ManifestResources::preloadLibraryNames(), firstNames);
    // A list handed out earlier keeps what it had.
    EXPECT_TRUE(firstLibraries->items.empty());
    EXPECT_EQ(firstNames->items, (std::vector<Text>{Text("tirna"), Text("default")}));
    EXPECT_EQ(names(), std::vector<std::string>{"default"});
}

TEST_F(ManifestResourcesTest, RegistersTheTwoDisplayFontsInOrder) {
    ScratchDir dir("nofonts");
    WorkingDirectory cwd(dir.path());  // no font/ here: the fonts load nothing and still register
    ManifestResources::init(Value());

    // Exactly two fonts, one per display font class, with irohakakuC before Mushin.
    const auto& fonts = FontRegistry::registeredFonts();
    ASSERT_EQ(fonts.size(), 2u);
    struct Expected {
        const char* name;
        const char* path;
        const char* className;
    };
    const Expected expected[] = {
        {"irohakakuC ExtraLight", "font/irohakakuC-ExtraLight.ttf", "__ASSET__DISPLAY__font_irohakakuc_extralight_ttf"},
        {"Mushin", "font/mushin.otf", "__ASSET__DISPLAY__font_mushin_otf"},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(fonts[i]->fontName(), Text(expected[i].name));
        EXPECT_EQ(fonts[i]->fontPath(), Text(expected[i].path));
        EXPECT_EQ(fonts[i]->className(), expected[i].className);
        // findFont by name gives back the same object that the registry list holds.
        EXPECT_EQ(FontRegistry::findFont(expected[i].name), fonts[i]);
    }
}

TEST_F(ManifestResourcesTest, ClassRecordAndByNameAccess) {
    const ClassRecord* record = ClassRegistry::global().find("ManifestResources");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->superclass, nullptr);
    // The static names in exactly this order, and no member names.
    EXPECT_EQ(record->staticNames, (std::vector<std::string>{"preloadLibraries", "preloadLibraryNames", "init"}));
    EXPECT_TRUE(record->memberNames().empty());

    // "init" calls init with its argument.
    auto init = record->readStatic("init");
    ASSERT_TRUE(init);
    auto fn = init->as<Callable>();
    ASSERT_TRUE(fn);
    EXPECT_EQ(fn->arity(), 1);
    auto settings = KeyValueObject::make();
    settings->set("rootPath", Value("by-name/"));
    // Calling init through the Callable returns null and acts like a direct call, as the root path
    // shows.
    EXPECT_TRUE(fn->call(Value(settings)).isNull());
    EXPECT_EQ(Assets::defaultRootPath(), Text("by-name/"));

    // The lists read as the current ones.
    EXPECT_EQ(record->readStatic("preloadLibraries"), Value(ManifestResources::preloadLibraries()));
    EXPECT_EQ(record->readStatic("preloadLibraryNames"), Value(ManifestResources::preloadLibraryNames()));

    // Writes: a list of values, and a list converted to texts.
    auto libraries = ValueList::make({Value(std::make_shared<AssetLibrary>("x"))});
    // The write succeeds and stores the very list that was given, as the pointer comparison shows.
    EXPECT_TRUE(record->writeStatic("preloadLibraries", Value(libraries)));
    EXPECT_EQ(ManifestResources::preloadLibraries(), libraries);
    // A ValueList written to preloadLibraryNames is converted, each value to its text, so 2
    // becomes "2".
    EXPECT_TRUE(record->writeStatic("preloadLibraryNames", Value(ValueList::make({Value("a"), Value(2)}))));
    ASSERT_TRUE(ManifestResources::preloadLibraryNames());
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "2"}));

    // Writes to "init", to unknown names, to a name differing only in case, and to the empty name
    // are all refused. Of these names, only "init" reads back.
    for (const char* name : {"init", "other", "PreloadLibraries", ""}) {
        EXPECT_FALSE(record->writeStatic(name, Value(ValueList::make()))) << name;
        if (std::string(name) != "init") {
            EXPECT_FALSE(record->readStatic(name)) << name;
        }
    }
    EXPECT_TRUE(record->readStatic("init")) << "a refused write leaves init in place";

    // Construction by name gives an instance without fields.
    for (const Value& v : {ClassRegistry::global().create("ManifestResources", {}),
                           ClassRegistry::global().create("ManifestResources", {Value(1)}), record->createEmpty()}) {
        // Construction ignores arguments: with none, with one, or through createEmpty, each gives
        // a ManifestResources with no fields.
        auto instance = v.as<ManifestResources>();
        ASSERT_TRUE(instance);
        EXPECT_TRUE(record->test(v));
        std::vector<std::string> fields;
        instance->listFields(fields);
        EXPECT_TRUE(fields.empty());
    }
    // test rejects null and an object of another class.
    EXPECT_FALSE(record->test(Value()));
    EXPECT_FALSE(record->test(Value(settings)));
}

}  // namespace
}  // namespace tirna::test
