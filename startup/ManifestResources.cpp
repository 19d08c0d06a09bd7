/*
 * Keeps the two preload lists in the current application context and fills them in init. Init
 * settles the root path, hands it to the asset system, registers the display fonts, points both
 * library names at manifest files under the root, and sorts each library into the loaded list or
 * the still-to-load names. The class record exposes both lists as static fields whose setters
 * replace them outright, and init as a static method.
 */
#include "startup/ManifestResources.h"

#include "platform/assets/Assets.h"
#include "platform/assets/FontRegistry.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/ClassDeclaration.h"
#include "platform/runtime/KeyValueObject.h"
#include "platform/system/System.h"
#include "startup/FontAssets.h"

namespace tirna {

namespace {

struct PreloadLists {
    ValueListPtr libraries;
    TextListPtr libraryNames;
};

// Each application context has its own pair of lists; both stay null until init or a field setter
// assigns them.
ValueListPtr& libraries() { return AppContext::current().get<PreloadLists>().libraries; }

TextListPtr& libraryNames() { return AppContext::current().get<PreloadLists>().libraryNames; }

// A list of values from any value: a list of values as it is, a list of texts as their values.
ValueListPtr toValueList(const Value& value) {
    // A value that is neither list type yields null, so setting the field to anything else leaves
    // the list null.
    if (auto list = value.as<ValueList>()) return list;
    if (auto texts = value.as<TextList>()) {
        auto out = ValueList::make();
        for (const Text& t : texts->items) out->items.emplace_back(t);
        return out;
    }
    return nullptr;
}

}  // namespace

const ValueListPtr& ManifestResources::preloadLibraries() { return libraries(); }

const TextListPtr& ManifestResources::preloadLibraryNames() { return libraryNames(); }

std::string ManifestResources::derivedRootPath() {
    Text exe = System::executablePath();
    Text cwd = System::workingDirectory();
    // Without the executable's path, the working directory is the best guess there is.
    if (exe.isNull()) return System::rootPathFromExecutable("Tirna", cwd.str());
    return System::rootPathFromExecutable(exe.str(), cwd.str());
}

void ManifestResources::init(const Value& config) {
    // New lists on every call, so a second init keeps nothing from the first.
    libraries() = ValueList::make();
    libraryNames() = TextList::make();

    std::string root;
    auto settings = config.as<KeyValueObject>();
    // Settings that are not a key-value object, that lack rootPath, or whose rootPath gives null
    // text all fall back to the derived root.
    Text given = settings && settings->has("rootPath") ? settings->get("rootPath").toText() : Text();
    root = given.isNull() ? derivedRootPath() : given.str();
    Assets::setDefaultRootPath(Text(root));

    FontRegistry::registerFont(ASSET_DISPLAY_font_irohakakuc_extralight_ttf::classInfo());
    FontRegistry::registerFont(ASSET_DISPLAY_font_mushin_otf::classInfo());

    // The root is joined by plain concatenation and so must already end in "/": with root
    // "/opt/t/" the tirna manifest is "/opt/t/lib/tirna.json".
    Assets::libraryPaths()["tirna"] = root + "lib/tirna.json";
    Assets::libraryPaths()["default"] = root + "manifest/default.json";

    // Tirna is looked up before default, and each name lands in exactly one of the two lists.
    for (const char* name : {"tirna", "default"}) {
        if (auto library = Assets::getLibrary(name)) {
            libraries()->items.emplace_back(library);
        } else {
            libraryNames()->items.emplace_back(name);
        }
    }
}

const ClassRecord* ManifestResources::classInfo() {
    return declareOnce([] {
        return ClassDeclaration<ManifestResources>("ManifestResources", nullptr)
            .constructedBy([] { return std::make_shared<ManifestResources>(); })
            .staticField("preloadLibraries", &preloadLibraries, [](const Value& v) { libraries() = toValueList(v); })
            .staticField("preloadLibraryNames", &preloadLibraryNames,
                         [](const Value& v) { libraryNames() = TextList::from(v); })
            .staticMethod("init", &ManifestResources::init);
    });
}

}  // namespace tirna
