// Index
//   layers ................ text fields, keyframes, and a layer's span and its one child
//                           (symbol, shape, bitmap, text)
//   Load .................. the sections in order: texts, fonts, bitmaps, symbols
//   checkInstances ........ the symbols' nesting: cycles, depth, display objects per instance
//   LibraryLoader::load ... reading and parsing the file
// The general field reader is FieldReader, shape parts are ShapePartReader's, and the JSON
// parse itself is JsonParser's.

#include "platform/assets/LibraryLoader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/FieldReader.h"
#include "platform/assets/FileBytes.h"
#include "platform/assets/JsonParser.h"
#include "platform/assets/ShapePartReader.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"
#include "platform/runtime/ClassRecord.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Quoting.h"

namespace tirna {

namespace {

using json = nlohmann::json;

// Shortens a quoted path to kShownPathCharacters, so failure text naming a manifest, asset or
// bitmap path stays short however long the path is.
std::string quotedPath(std::string_view path) { return inQuotes(path, FieldReader::kShownPathCharacters); }

// ---------------------------------------------------------------------------------------------
// Layers

using Factory = std::function<std::shared_ptr<DisplayObject>()>;

// What a text layer reads once; every instance its factory makes shares this one look. Fields the
// file leaves out keep these zero and false defaults, and TextFormat's own default stands for
// format.
struct TextFieldLook {
    double width = 0;
    double height = 0;
    std::optional<std::string> text;
    bool wordWrap = false;
    bool multiline = false;
    TextFormat format;
};

// `bytes` grows by the text and font name each instance copies.
Factory readTextField(const FieldReader& t, std::size_t& bytes) {
    // Limits the text layer to these field names.
    t.only({"width", "height", "text", "format", "wordWrap", "multiline"});
    auto look = std::make_shared<TextFieldLook>();
    look->width = t.size("width");
    look->height = t.size("height");
    look->text = t.optText("text");
    look->wordWrap = t.flag("wordWrap", false);
    look->multiline = t.flag("multiline", false);
    // The format is optional and gets its own reader, so its failures name "format" as well as the
    // layer.
    if (const json* fv = t.optObject("format")) {
        const FieldReader f = t.nested(*fv, "format");
        f.only({"font", "size", "color", "align", "bold"});
        TextFormat& fmt = look->format;
        if (auto font = f.optText("font")) fmt.font = *font;
        // Written as !(size > 0) so that zero, negative sizes and NaN all fail.
        if (auto size = f.optNumber("size")) {
            if (!(*size > 0)) f.fail("field \"size\" must be more than 0");
            fmt.size = *size;
        }
        fmt.color = f.optColour("color");
        if (auto align = f.optText("align")) {
            // alignFromName gives an empty result for a name it does not know, which is what the
            // check below catches.
            fmt.align = TextFormat::alignFromName(*align);
            if (!fmt.align)
                f.fail("field \"align\" must be \"left\", \"center\", \"right\" or \"justify\", not " +
                       inQuotes(*align));
        }
        // bold is set only when the field is present, so TextFormat's default stands otherwise and
        // the flag's false default never takes effect.
        if (f.get("bold")) fmt.bold = f.flag("bold", false);
    }
    // Counted against kMaxBytesPerInstance by checkInstances; e.g. a 100-byte text in a 5-byte
    // font name adds sizeof(TextFieldLook) + 105.
    bytes += sizeof(TextFieldLook) + (look->text ? look->text->size() : 0) +
             (look->format.font ? look->format.font->size() : 0);
    // Captured as const, so instances cannot change the shared look; text is set only when given,
    // leaving a new field's own text otherwise.
    return [look = std::shared_ptr<const TextFieldLook>(look)] {
        auto field = TextField::make();
        field->setBox(look->width, look->height);
        field->setWordWrap(look->wordWrap);
        field->setMultiline(look->multiline);
        field->setDefaultTextFormat(look->format);
        if (look->text) field->setText(Text(*look->text));
        return field;
    };
}

// A layer as read, before any nested symbol is resolved; readLayer sets either factory or
// symbolRef, never both. `where` keeps the layer's place so checkInstances can name it in its
// failures.
struct LayerPlan {
    std::string where;
    std::string name;
    int from = 1;
    int to = 1;
    std::vector<Timeline::Keyframe> keyframes;
    Factory factory;        // the child, unless it is a nested symbol
    std::size_t bytes = 0;  // the drawing data the child copies, unless it is a nested symbol
    std::string symbolRef;  // the nested symbol, resolved once every symbol is read
};

// check drives the depth-first walk in checkInstances, which also sums height, objects and bytes;
// built is set once the timeline exists so that parent symbols can capture it.
struct SymbolPlan {
    enum class Check { NotYet, Walking, Done };
    int frames = 1;
    std::vector<LayerPlan> layers;
    Check check = Check::NotYet;
    TimelinePtr built;
    int height = 1;           // the longest chain of symbols from this one down, itself included
    std::size_t objects = 1;  // the display objects of one instance, the clip itself included
    std::size_t bytes = 0;    // the drawing data of one instance
};

// Keyframe frames must lie in 1..frames and rise strictly. Each keyframe starts as a copy of the
// one before, so with frame 1 at x 10 and frame 5 giving only alpha, frame 5 keeps x 10.
std::vector<Timeline::Keyframe> readKeyframes(const FieldReader& layer, int frames) {
    std::vector<Timeline::Keyframe> out;
    const json* list = layer.optArray("keyframes");
    if (!list) return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const FieldReader k = layer.nested((*list)[i], numbered("keyframe", i));
        k.only({"frame", "x", "y", "scaleX", "scaleY", "rotation", "alpha"});
        // A property the keyframe leaves out holds the previous keyframe's value.
        Timeline::Keyframe key = out.empty() ? Timeline::Keyframe{} : out.back();
        key.frame = k.requiredInteger("frame");
        if (key.frame < 1 || key.frame > frames) {
            k.fail("frame " + std::to_string(key.frame) + " is outside the clip's " + std::to_string(frames) +
                   " frames");
        }
        // Strictly after, so two keyframes on the same frame also fail here.
        if (!out.empty() && key.frame <= out.back().frame) {
            k.fail("frame " + std::to_string(key.frame) + " does not come after the previous keyframe's frame " +
                   std::to_string(out.back().frame));
        }
        key.x = k.number("x", key.x);
        key.y = k.number("y", key.y);
        // Scales take the tighter kMaxScale cap; every other value falls back to FieldReader's own
        // magnitude limit.
        key.scaleX = k.number("scaleX", key.scaleX, LibraryLoader::kMaxScale);
        key.scaleY = k.number("scaleY", key.scaleY, LibraryLoader::kMaxScale);
        key.rotation = k.number("rotation", key.rotation);
        key.alpha = k.number("alpha", key.alpha);
        out.push_back(key);
    }
    return out;
}

// The span defaults to the whole clip: in a 10-frame clip, from 3 with no "to" gives 3..10.
LayerPlan readLayer(const FieldReader& l, int frames, const AssetLibrary& library) {
    l.only({"name", "from", "to", "keyframes", "symbol", "shape", "bitmap", "text"});
    LayerPlan plan;
    plan.where = l.where();
    plan.name = l.optText("name").value_or(std::string());
    plan.from = l.integer("from", 1);
    plan.to = l.integer("to", frames);
    const std::string span = std::to_string(plan.from) + ".." + std::to_string(plan.to);
    // Order is checked first, so 5..2 is reported as reversed even when it is also outside the
    // clip.
    if (plan.from > plan.to) l.fail("frame span " + span + " is reversed");
    if (plan.from < 1 || plan.to > frames) {
        l.fail("frame span " + span + " is outside the clip's " + std::to_string(frames) + " frames");
    }
    plan.keyframes = readKeyframes(l, frames);

    // Counts which child kinds are present; none, or two or more, fail.
    int kinds = 0;
    for (const char* k : {"symbol", "shape", "bitmap", "text"}) kinds += l.get(k) ? 1 : 0;
    if (kinds != 1) l.fail("needs exactly one of \"symbol\", \"shape\", \"bitmap\", \"text\"");

    // Only the name is kept here: the symbol may come later in the file, and checkInstances
    // resolves it once every symbol has been read.
    if (l.get("symbol")) {
        plan.symbolRef = l.text("symbol");
    } else if (const json* shape = l.optArray("shape")) {
        if (shape->empty()) l.fail("field \"shape\" must hold at least one part");
        std::vector<ShapeData> parts;
        for (std::size_t i = 0; i < shape->size(); ++i) {
            parts.push_back(ShapePartReader::read(l.nested((*shape)[i], numbered("shape part", i))));
            const ShapeData& part = parts.back();
            // Each part adds its fixed size plus its path commands and gradient stops, summed into
            // the layer's bytes for the per-instance cap.
            plan.bytes += sizeof(ShapeData) + part.path.size() * sizeof(PathCommand) +
                          part.fill.stops.size() * sizeof(ShapeData::GradientStop);
        }
        plan.factory = [parts = std::move(parts)] { return Shape::make(parts); };
    } else if (l.get("bitmap")) {
        const std::string id = l.text("bitmap");
        BitmapDataPtr data;
        // Bitmaps are read before symbols, so any bitmap the file lists can be found here; a
        // failed lookup is reported again with the layer's place.
        try {
            data = library.bitmap(id);
        } catch (const Failure&) {
            l.fail("no bitmap " + inQuotes(id) + " in this library");
        }
        plan.factory = [data] { return Bitmap::make(data); };
    } else {
        // Reached only when "text" is the one kind present.
        plan.factory = readTextField(l.nested(*l.optObject("text"), "text"), plan.bytes);
    }
    return plan;
}

// ---------------------------------------------------------------------------------------------
// Load

class Load {
public:
    // Holds references only; everything it refers to lives for the whole of LibraryLoader::load,
    // which owns this Load.
    Load(const std::string& file, const std::string& root, const ImageDecoder& decoder, AssetLibrary& library)
        : file_(file), root_(root), decoder_(decoder), library_(library) {}

    // The sections are read in this order whatever order the file writes them in, so layers can
    // name bitmaps, and texts, fonts and bitmaps all count against kMaxHeldBytes before any symbol
    // is read.
    void run(const json& doc) {
        const FieldReader top(doc, file_, "");
        top.only({"version", "texts", "fonts", "bitmaps", "symbols"});
        const json& version = top.required("version");
        // Only the integer 1 passes; 1.0 is a float in nlohmann's tree and fails as unsupported.
        if (!version.is_number_integer() || version.get<std::int64_t>() != 1) {
            top.fail("unsupported version " + shown(version.dump()) + " (this program reads version 1)");
        }
        if (const json* texts = top.optObject("texts")) readTexts(*texts);
        if (const json* fonts = top.optObject("fonts")) readFonts(*fonts);
        if (const json* bitmaps = top.optObject("bitmaps")) readBitmaps(*bitmaps);
        if (const json* symbols = top.optObject("symbols")) readSymbols(*symbols);
    }

private:
    // The path is joined to the root by plain concatenation; the file is capped at kMaxFileBytes.
    std::vector<std::uint8_t> readAsset(const FieldReader& entry, const std::string& path) const {
        std::string error;
        auto bytes = readFileBytes(root_ + path, LibraryLoader::kMaxFileBytes, error);
        if (!bytes) entry.fail("cannot read " + quotedPath(root_ + path) + ": " + error);
        return std::move(*bytes);
    }

    // Counts what the library keeps of an asset against kMaxHeldBytes.
    void hold(const FieldReader& entry, std::size_t bytes) {
        // A running total across texts, fonts and bitmaps, so many entries naming the same large
        // file still reach the cap; the message shows the cap in MiB by shifting right 20 bits.
        held_ += bytes;
        if (held_ > LibraryLoader::kMaxHeldBytes) {
            entry.fail("the library's texts, bitmaps and fonts would hold more than " +
                       std::to_string(LibraryLoader::kMaxHeldBytes >> 20) + " MiB");
        }
    }

    void readTexts(const json& texts) {
        for (const auto& item : texts.items()) {
            const FieldReader t(item.value(), file_, "text " + inQuotes(item.key()));
            t.only({"path"});
            const std::vector<std::uint8_t> bytes = readAsset(t, t.text("path"));
            hold(t, bytes.size());
            // The file's bytes become the text exactly as read.
            library_.addText(item.key(), std::string(bytes.begin(), bytes.end()));
        }
    }

    void readFonts(const json& fonts) {
        for (const auto& item : fonts.items()) {
            const FieldReader f(item.value(), file_, "font " + inQuotes(item.key()));
            f.only({"className", "path"});
            // Having both fields, or neither, gives the same result on each side of the
            // comparison, and both cases fail.
            const bool byClass = f.get("className") != nullptr;
            if (byClass == (f.get("path") != nullptr)) f.fail("needs exactly one of \"className\", \"path\"");
            MediaFontPtr font;
            if (byClass) {
                const std::string className = f.text("className");
                const ClassRecord* record = ClassRegistry::global().find(className);
                if (!record || !record->create) f.fail("no class " + inQuotes(className) + " is registered");
                Value made;
                try {
                    // The class is constructed with no arguments; a Failure it raises is reported
                    // with the font's place.
                    made = record->create({});
                } catch (const Failure& e) {
                    f.fail("constructing class " + inQuotes(className) + " failed: " + e.text().written());
                }
                // Empty when the made value is not a MediaFont, which the next check turns into a
                // failure.
                font = made.as<MediaFont>();
                if (!font) f.fail("class " + inQuotes(className) + " does not make a media-layer font");
            } else {
                font = std::make_shared<MediaFont>();
                font->setFontPath(Text(root_ + f.text("path")));
                // A null name lets init take the family name from the font file.
                font->init(Text());
            }
            // Only a font whose file was read is counted; one without a glyph source is still
            // added to the library.
            if (font->glyphSource()) hold(f, font->glyphSource()->size());
            library_.addFont(item.key(), std::move(font));
        }
    }

    void readBitmaps(const json& bitmaps) {
        for (const auto& item : bitmaps.items()) {
            const FieldReader b(item.value(), file_, "bitmap " + inQuotes(item.key()));
            b.only({"path"});
            const std::string path = root_ + b.text("path");
            // Checked before reading the file, so with no decoder the failure names the path
            // without touching the disk.
            if (!decoder_) b.fail("no image decoder is installed to decode " + quotedPath(path));
            const std::vector<std::uint8_t> bytes = readAsset(b, b.text("path"));
            BitmapDataPtr data;
            // Kept when the decoder returns nothing without throwing; a thrown Failure or
            // exception replaces it with its own text.
            std::string reason = "not an image the decoder reads";
            try {
                data = decoder_(bytes, path);
            } catch (const Failure& e) {
                reason = e.text().written();
            } catch (const std::exception& e) {
                reason = e.what();
            }
            if (!data)
                b.fail("cannot decode " + quotedPath(path) + ": " + shown(reason, FieldReader::kShownPathCharacters));
            // Counted at four bytes a pixel, the size of each pixel value the bitmap holds.
            hold(b, data->pixels().size() * sizeof(std::uint32_t));
            library_.addBitmap(item.key(), std::move(data));
        }
    }

    // Two passes: first every symbol's plan is read, then checkInstances orders them and each
    // timeline is built, children before parents.
    void readSymbols(const json& symbols) {
        for (const auto& item : symbols.items()) {
            const FieldReader s(item.value(), file_, "symbol " + inQuotes(item.key()));
            s.only({"frames", "layers"});
            SymbolPlan plan;
            plan.frames = s.integer("frames", 1);
            if (plan.frames < 1) s.fail("frame count " + std::to_string(plan.frames) + " is less than 1");
            if (plan.frames > LibraryLoader::kMaxFrames) {
                s.fail("frame count " + std::to_string(plan.frames) + " is more than " +
                       std::to_string(LibraryLoader::kMaxFrames));
            }
            if (const json* layers = s.optArray("layers")) {
                for (std::size_t i = 0; i < layers->size(); ++i) {
                    plan.layers.push_back(
                        readLayer(s.nested((*layers)[i], numbered("layer", i)), plan.frames, library_));
                }
            }
            // The file's object keeps its keys in order, so each name goes at the end.
            plans_.emplace_hint(plans_.end(), item.key(), std::move(plan));
        }
        // Nested symbols come first, so every timeline is built after those it instantiates.
        for (const auto& [name, plan] : checkInstances()) {
            auto timeline = std::make_shared<Timeline>(plan->frames);
            for (const LayerPlan& layer : plan->layers) {
                Factory factory = layer.factory;
                // A nested layer's factory captures the child's built timeline, which is already
                // set because checkInstances lists children first; the lookup cannot miss, since
                // that walk has already found every reference.
                if (!factory) {
                    factory = [nested = plans_.at(layer.symbolRef).built] { return MovieClip::make(nested); };
                }
                timeline->addLayer(layer.name, std::move(factory), layer.from, layer.to, layer.keyframes);
            }
            try {
                // A fault validate finds is reported with the symbol's name.
                timeline->validate();
            } catch (const Failure& e) {
                FieldReader::failAt(file_, "symbol " + inQuotes(*name), e.text().written());
            }
            // Must be set before any parent is built, since a parent's factory copies this pointer
            // when it is made.
            plan->built = timeline;
            library_.addSymbol(*name, std::move(timeline));
        }
    }

    using Ordered = std::vector<std::pair<const std::string*, SymbolPlan*>>;
    Ordered checkInstances();

    const std::string& file_;
    const std::string& root_;
    const ImageDecoder& decoder_;
    AssetLibrary& library_;
    // Keyed by symbol name, unique because the JSON parser refuses a key written twice in one
    // object.
    std::map<std::string, SymbolPlan> plans_;
    // Compared with kMaxHeldBytes by hold.
    std::size_t held_ = 0;  // the bytes of texts, decoded bitmaps and font files so far
};

// ---------------------------------------------------------------------------------------------
// checkInstances

// Walks the symbols' nesting depth first, without recursion, and fails at the first layer that
// makes a symbol contain itself, nest deeper than kMaxNesting, or make more display objects
// (kMaxObjectsPerInstance) or copy more drawing data (kMaxBytesPerInstance) per instance. Gives every symbol once, each after the
// symbols it nests.
Load::Ordered Load::checkInstances() {
    using Check = SymbolPlan::Check;
    // One symbol on the walk's chain; layer is how far through its layers the walk has got.
    struct Step {
        const std::string* name;
        SymbolPlan* plan;
        std::size_t layer = 0;  // the next layer to look at
    };
    Ordered order;
    std::vector<Step> chain;  // the symbols being walked, outermost first
    for (auto& [rootName, rootPlan] : plans_) {
        // A symbol already walked as part of an earlier root is skipped, so each symbol is listed
        // once.
        if (rootPlan.check != Check::NotYet) continue;
        rootPlan.check = Check::Walking;
        chain.push_back({&rootName, &rootPlan});
        while (!chain.empty()) {
            Step& step = chain.back();
            SymbolPlan& plan = *step.plan;
            // All its layers are seen, so its totals are final; it is listed only now, after every
            // symbol it nests.
            if (step.layer == plan.layers.size()) {
                plan.check = Check::Done;
                order.emplace_back(step.name, step.plan);
                chain.pop_back();
                continue;
            }
            const LayerPlan& layer = plan.layers[step.layer];
            const auto failHere = [&](const std::string& message) { FieldReader::failAt(file_, layer.where, message); };
            const auto failDepth = [&] {
                failHere("symbols nest deeper than " + std::to_string(LibraryLoader::kMaxNesting) +
                         " levels (counting from symbol " + inQuotes(*chain.front().name) + ")");
            };
            // A layer with its own child adds one display object and the drawing data that child
            // copies.
            if (layer.factory) {
                plan.objects += 1;
                plan.bytes += layer.bytes;
            } else {
                auto found = plans_.find(layer.symbolRef);
                if (found == plans_.end()) failHere("no symbol " + inQuotes(layer.symbolRef) + " in this library");
                SymbolPlan& child = found->second;
                // A child still Walking is on the chain, so this reference closes a cycle; e.g. A
                // nesting B nesting A gives "A -> B -> A".
                if (child.check == Check::Walking) {
                    std::string cycle;
                    bool inCycle = false;
                    for (const Step& s : chain) {
                        inCycle = inCycle || s.plan == &child;
                        if (inCycle) cycle += shown(*s.name) + " -> ";
                    }
                    failHere("symbol " + inQuotes(found->first) + " contains itself (" + cycle + shown(found->first) +
                             ")");
                }
                if (child.check == Check::NotYet) {
                    // The child would sit one level below the chain's current length; with the
                    // chain already 32 long this fails.
                    if (chain.size() + 1 > static_cast<std::size_t>(LibraryLoader::kMaxNesting)) failDepth();
                    child.check = Check::Walking;
                    chain.push_back({&found->first, &child});  // `step` is void from here on
                    continue;                                  // this layer is looked at again once the child is done
                }
                // A finished child brings its whole height; e.g. a chain of 30 and a child of
                // height 3 give 33, more than 32.
                if (chain.size() + static_cast<std::size_t>(child.height) >
                    static_cast<std::size_t>(LibraryLoader::kMaxNesting)) {
                    failDepth();
                }
                // Height is one more than the tallest child, and the child's objects and bytes
                // count once for every layer that nests it.
                plan.height = std::max(plan.height, child.height + 1);
                plan.objects += child.objects;
                plan.bytes += child.bytes;
            }
            // Each count is at most its cap, so no sum can wrap before these checks.
            if (plan.objects > LibraryLoader::kMaxObjectsPerInstance) {
                failHere("symbol " + inQuotes(*step.name) + " would make more than " +
                         std::to_string(LibraryLoader::kMaxObjectsPerInstance) + " display objects per instance");
            }
            if (plan.bytes > LibraryLoader::kMaxBytesPerInstance) {
                failHere("symbol " + inQuotes(*step.name) + " would copy more than " +
                         std::to_string(LibraryLoader::kMaxBytesPerInstance >> 20) +
                         " MiB of paths, gradients and texts per instance");
            }
            // Done with this layer; the next pass of the loop looks at the following one.
            ++step.layer;
        }
    }
    return order;
}

}  // namespace

AssetLibraryPtr LibraryLoader::load(const std::string& libraryName, const std::string& manifestPath,
                                    const std::string& rootPath, const ImageDecoder& decoder) {
    std::string error;
    // The manifest gets the same size cap as every asset file.
    auto bytes = readFileBytes(manifestPath, kMaxFileBytes, error);
    if (!bytes) {
        fail("Cannot read library " + inQuotes(libraryName) + " from " + quotedPath(manifestPath) + ": " + error);
    }
    const json doc = JsonParser::parse(manifestPath, *bytes);
    auto library = std::make_shared<AssetLibrary>(libraryName, manifestPath);
    // Load fills the library as it reads; the library is returned only when run finishes without a
    // failure.
    Load(manifestPath, rootPath, decoder, *library).run(doc);
    return library;
}

}  // namespace tirna
