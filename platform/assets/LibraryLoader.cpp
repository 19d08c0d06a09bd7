// Index
//   Reader ................ one JSON object of the file: known fields, typed reads, failures
//                           that carry the file and the place in it
//   colours, fills ........ "#RRGGBB", solid / linear / radial fills, gradient stops, strokes
//   shape parts ........... rect, roundedRect, ellipse, path
//   layers ................ span, keyframes, and the one child (symbol, shape, bitmap, text)
//   Load .................. the sections in order: texts, fonts, bitmaps, symbols; then the
//                           symbols' timelines, nested ones first, with cycle, depth and size checks
//   LibraryLoader::load ... reading and parsing the file

#include "platform/assets/LibraryLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/FileBytes.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/ShapeData.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"
#include "platform/runtime/ClassRecord.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Failure.h"

namespace tirna {

namespace {

using json = nlohmann::json;

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// ---------------------------------------------------------------------------------------------
// Reader

class Reader {
public:
    Reader(const json& value, const std::string& file, std::string where)
        : value_(value), file_(file), where_(std::move(where)) {
        if (!value_.is_object()) fail("must be an object");
    }

    const std::string& where() const { return where_; }
    // A place inside this one, for the messages of a nested reader.
    std::string inside(const std::string& part) const { return where_.empty() ? part : where_ + ", " + part; }

    [[noreturn]] void fail(const std::string& message) const { failAt(file_, where_, message); }
    [[noreturn]] static void failAt(const std::string& file, const std::string& where, const std::string& message) {
        tirna::fail(file + ": " + (where.empty() ? "" : where + ": ") + message);
    }

    // Fails on the first field that is not in `known`.
    void only(std::initializer_list<std::string_view> known) const {
        for (const auto& item : value_.items()) {
            bool ok = false;
            for (std::string_view k : known) ok = ok || item.key() == k;
            if (!ok) fail("unknown field " + inQuotes(item.key()));
        }
    }

    const json* get(std::string_view key) const {
        auto it = value_.find(std::string(key));
        return it == value_.end() ? nullptr : &*it;
    }
    const json& required(std::string_view key) const {
        const json* v = get(key);
        if (!v) fail("missing field " + inQuotes(key));
        return *v;
    }

    // Every number is finite and at most `limit` either way (a number too large for a double
    // reads as infinite).
    std::optional<double> optNumber(std::string_view key, double limit = LibraryLoader::kMaxMagnitude) const {
        const json* v = get(key);
        if (!v) return std::nullopt;
        if (!v->is_number()) fail("field " + inQuotes(key) + " must be a number");
        const double n = v->get<double>();
        if (!(n >= -limit && n <= limit)) fail("field " + inQuotes(key) + " must lie in " + range(limit));
        return n;
    }
    double number(std::string_view key, double fallback, double limit = LibraryLoader::kMaxMagnitude) const {
        return optNumber(key, limit).value_or(fallback);
    }
    static std::string range(double limit) {
        const std::string bound = std::to_string(static_cast<std::int64_t>(limit));
        return "-" + bound + ".." + bound;
    }
    double requiredNumber(std::string_view key) const {
        required(key);
        return *optNumber(key);
    }
    // A number that must not be negative (a size, a radius, a width).
    double size(std::string_view key, std::optional<double> fallback = std::nullopt) const {
        const double v = fallback ? number(key, *fallback) : requiredNumber(key);
        if (v < 0) fail("field " + inQuotes(key) + " must not be negative");
        return v;
    }

    std::optional<int> optInteger(std::string_view key) const {
        const json* v = get(key);
        if (!v) return std::nullopt;
        if (!v->is_number_integer()) fail("field " + inQuotes(key) + " must be a whole number");
        constexpr auto lo = static_cast<std::int64_t>(std::numeric_limits<int>::min());
        constexpr auto hi = static_cast<std::int64_t>(std::numeric_limits<int>::max());
        if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) {
            fail("field " + inQuotes(key) + " is out of range");
        }
        const auto n = v->get<std::int64_t>();
        if (n < lo || n > hi) fail("field " + inQuotes(key) + " is out of range");
        return static_cast<int>(n);
    }
    int integer(std::string_view key, int fallback) const { return optInteger(key).value_or(fallback); }
    int requiredInteger(std::string_view key) const {
        required(key);
        return *optInteger(key);
    }

    std::optional<std::string> optText(std::string_view key) const {
        const json* v = get(key);
        if (!v) return std::nullopt;
        if (!v->is_string()) fail("field " + inQuotes(key) + " must be a text");
        return v->get<std::string>();
    }
    std::string text(std::string_view key) const {
        required(key);
        return *optText(key);
    }

    bool flag(std::string_view key, bool fallback) const {
        const json* v = get(key);
        if (!v) return fallback;
        if (!v->is_boolean()) fail("field " + inQuotes(key) + " must be true or false");
        return v->get<bool>();
    }

    // An object field, or null when absent.
    const json* optObject(std::string_view key) const {
        const json* v = get(key);
        if (v && !v->is_object()) fail("field " + inQuotes(key) + " must be an object");
        return v;
    }
    const json* optArray(std::string_view key) const {
        const json* v = get(key);
        if (v && !v->is_array()) fail("field " + inQuotes(key) + " must be an array");
        return v;
    }

    // ---- colours: "#RRGGBB"
    static std::optional<std::uint32_t> parseColour(const std::string& s) {
        if (s.size() != 7 || s[0] != '#') return std::nullopt;
        std::uint32_t c = 0;
        for (std::size_t i = 1; i < 7; ++i) {
            const char ch = s[i];
            std::uint32_t d;
            if (ch >= '0' && ch <= '9') d = static_cast<std::uint32_t>(ch - '0');
            else if (ch >= 'a' && ch <= 'f') d = static_cast<std::uint32_t>(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F') d = static_cast<std::uint32_t>(ch - 'A' + 10);
            else return std::nullopt;
            c = (c << 4) | d;
        }
        return c;
    }
    [[noreturn]] void badColour(std::string_view key, const std::string& s) const {
        fail("field " + inQuotes(key) + " is not a colour: " + inQuotes(s) + " (expected \"#RRGGBB\")");
    }
    std::optional<std::uint32_t> optColour(std::string_view key) const {
        auto s = optText(key);
        if (!s) return std::nullopt;
        auto c = parseColour(*s);
        if (!c) badColour(key, *s);
        return c;
    }
    std::uint32_t colour(std::string_view key) const {
        required(key);
        return *optColour(key);
    }

    const std::string& file() const { return file_; }

private:
    const json& value_;
    const std::string& file_;
    std::string where_;
};

std::string numbered(const char* what, std::size_t index) { return std::string(what) + " " + std::to_string(index + 1); }

// ---------------------------------------------------------------------------------------------
// Fills and strokes

std::vector<ShapeData::GradientStop> readStops(const Reader& fill) {
    const json* stops = fill.optArray("stops");
    if (!stops) fill.fail("missing field \"stops\"");
    if (stops->empty()) fill.fail("field \"stops\" must hold at least one stop");
    std::vector<ShapeData::GradientStop> out;
    for (std::size_t i = 0; i < stops->size(); ++i) {
        Reader s((*stops)[i], fill.file(), fill.inside(numbered("stop", i)));
        s.only({"offset", "color", "alpha"});
        ShapeData::GradientStop stop;
        stop.offset = s.requiredNumber("offset");
        if (stop.offset < 0 || stop.offset > 1) s.fail("field \"offset\" must lie in 0..1");
        if (!out.empty() && stop.offset < out.back().offset) s.fail("offsets must not decrease");
        stop.color = s.colour("color");
        stop.alpha = s.number("alpha", 1);
        out.push_back(stop);
    }
    return out;
}

ShapeData::Fill readFill(const Reader& part) {
    const json* v = part.get("fill");
    if (!v) return ShapeData::Fill::none();
    if (v->is_string()) {  // shorthand for a solid colour
        auto c = Reader::parseColour(v->get<std::string>());
        if (!c) part.badColour("fill", v->get<std::string>());
        return ShapeData::Fill::solid(*c);
    }
    if (!v->is_object()) part.fail("field \"fill\" must be a colour or an object");
    Reader f(*v, part.file(), part.inside("fill"));
    const std::string type = f.text("type");
    if (type == "solid") {
        f.only({"type", "color", "alpha"});
        return ShapeData::Fill::solid(f.colour("color"), f.number("alpha", 1));
    }
    if (type == "linear") {
        f.only({"type", "x1", "y1", "x2", "y2", "stops"});
        return ShapeData::Fill::linear(f.requiredNumber("x1"), f.requiredNumber("y1"), f.requiredNumber("x2"),
                                       f.requiredNumber("y2"), readStops(f));
    }
    if (type == "radial") {
        f.only({"type", "cx", "cy", "r", "fx", "fy", "stops"});
        const double cx = f.requiredNumber("cx");
        const double cy = f.requiredNumber("cy");
        ShapeData::Fill fill = ShapeData::Fill::radial(cx, cy, f.size("r"), readStops(f));
        fill.fx = f.number("fx", cx);
        fill.fy = f.number("fy", cy);
        return fill;
    }
    f.fail("field \"type\" must be \"solid\", \"linear\" or \"radial\", not " + inQuotes(type));
}

ShapeData::Stroke readStroke(const Reader& part) {
    const json* v = part.get("stroke");
    if (!v) return ShapeData::Stroke{};
    Reader s(*v, part.file(), part.inside("stroke"));
    s.only({"width", "color", "alpha"});
    ShapeData::Stroke stroke;
    stroke.width = s.size("width", 1.0);
    stroke.color = s.colour("color");
    stroke.alpha = s.number("alpha", 1);
    return stroke;
}

// ---------------------------------------------------------------------------------------------
// Shape parts

ShapeData readPart(const Reader& p) {
    const std::string type = p.text("type");
    ShapeData data;
    if (type == "rect" || type == "ellipse") {
        p.only({"type", "x", "y", "width", "height", "fill", "stroke"});
        const double x = p.number("x", 0), y = p.number("y", 0);
        const double w = p.size("width"), h = p.size("height");
        data = type == "rect" ? ShapeData::rect(x, y, w, h) : ShapeData::ellipse(x, y, w, h);
    } else if (type == "roundedRect") {
        p.only({"type", "x", "y", "width", "height", "radius", "fill", "stroke"});
        data = ShapeData::roundedRect(p.number("x", 0), p.number("y", 0), p.size("width"), p.size("height"),
                                      p.size("radius"));
    } else if (type == "path") {
        p.only({"type", "d", "fill", "stroke"});
        const std::string d = p.text("d");
        try {
            data = ShapeData::pathFrom(d);
        } catch (const Failure& e) {
            p.fail("bad path data: " + e.text().written());
        }
        for (const PathCommand& c : data.path) {
            for (double v : {c.x1, c.y1, c.x2, c.y2, c.x, c.y}) {
                if (!(std::abs(v) <= LibraryLoader::kMaxMagnitude)) {
                    p.fail("field \"d\": a coordinate lies outside " + Reader::range(LibraryLoader::kMaxMagnitude));
                }
            }
        }
    } else {
        p.fail("field \"type\" must be \"rect\", \"roundedRect\", \"ellipse\" or \"path\", not " + inQuotes(type));
    }
    data.fill = readFill(p);
    data.stroke = readStroke(p);
    return data;
}

// ---------------------------------------------------------------------------------------------
// Layers

using Factory = std::function<std::shared_ptr<DisplayObject>()>;

struct TextFieldLook {
    double width = 0;
    double height = 0;
    std::optional<std::string> text;
    bool wordWrap = false;
    bool multiline = false;
    TextFormat format;
};

Factory readTextField(const Reader& t) {
    t.only({"width", "height", "text", "format", "wordWrap", "multiline"});
    auto look = std::make_shared<TextFieldLook>();
    look->width = t.size("width");
    look->height = t.size("height");
    look->text = t.optText("text");
    look->wordWrap = t.flag("wordWrap", false);
    look->multiline = t.flag("multiline", false);
    if (const json* fv = t.optObject("format")) {
        Reader f(*fv, t.file(), t.inside("format"));
        f.only({"font", "size", "color", "align", "bold"});
        TextFormat& fmt = look->format;
        if (auto font = f.optText("font")) fmt.font = *font;
        if (auto size = f.optNumber("size")) {
            if (!(*size > 0)) f.fail("field \"size\" must be more than 0");
            fmt.size = *size;
        }
        fmt.color = f.optColour("color");
        if (auto align = f.optText("align")) {
            fmt.align = TextFormat::alignFromName(*align);
            if (!fmt.align) f.fail("field \"align\" must be \"left\", \"center\", \"right\" or \"justify\", not " + inQuotes(*align));
        }
        if (f.get("bold")) fmt.bold = f.flag("bold", false);
    }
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

struct LayerPlan {
    std::string where;
    std::string name;
    int from = 1;
    int to = 1;
    std::vector<Timeline::Keyframe> keyframes;
    Factory factory;        // the child, unless it is a nested symbol
    std::string symbolRef;  // the nested symbol, resolved once every symbol is read
};

struct SymbolPlan {
    int frames = 1;
    std::vector<LayerPlan> layers;
    TimelinePtr built;
    int height = 0;  // the longest chain of symbols from this one down, itself included
    std::size_t objects = 0;  // the display objects of one instance, the clip itself included
    bool visiting = false;
};

std::vector<Timeline::Keyframe> readKeyframes(const Reader& layer, int frames) {
    std::vector<Timeline::Keyframe> out;
    const json* list = layer.optArray("keyframes");
    if (!list) return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        Reader k((*list)[i], layer.file(), layer.inside(numbered("keyframe", i)));
        k.only({"frame", "x", "y", "scaleX", "scaleY", "rotation", "alpha"});
        // A property the keyframe leaves out holds the previous keyframe's value.
        Timeline::Keyframe key = out.empty() ? Timeline::Keyframe{} : out.back();
        key.frame = k.requiredInteger("frame");
        if (key.frame < 1 || key.frame > frames) {
            k.fail("frame " + std::to_string(key.frame) + " is outside the clip's " + std::to_string(frames) + " frames");
        }
        if (!out.empty() && key.frame <= out.back().frame) {
            k.fail("frame " + std::to_string(key.frame) + " does not come after the previous keyframe's frame " +
                   std::to_string(out.back().frame));
        }
        key.x = k.number("x", key.x);
        key.y = k.number("y", key.y);
        key.scaleX = k.number("scaleX", key.scaleX, LibraryLoader::kMaxScale);
        key.scaleY = k.number("scaleY", key.scaleY, LibraryLoader::kMaxScale);
        key.rotation = k.number("rotation", key.rotation);
        key.alpha = k.number("alpha", key.alpha);
        out.push_back(key);
    }
    return out;
}

LayerPlan readLayer(const Reader& l, int frames, const AssetLibrary& library) {
    l.only({"name", "from", "to", "keyframes", "symbol", "shape", "bitmap", "text"});
    LayerPlan plan;
    plan.where = l.where();
    plan.name = l.optText("name").value_or(std::string());
    plan.from = l.integer("from", 1);
    plan.to = l.integer("to", frames);
    const std::string span = std::to_string(plan.from) + ".." + std::to_string(plan.to);
    if (plan.from > plan.to) l.fail("frame span " + span + " is reversed");
    if (plan.from < 1 || plan.to > frames) {
        l.fail("frame span " + span + " is outside the clip's " + std::to_string(frames) + " frames");
    }
    plan.keyframes = readKeyframes(l, frames);

    int kinds = 0;
    for (const char* k : {"symbol", "shape", "bitmap", "text"}) kinds += l.get(k) ? 1 : 0;
    if (kinds != 1) l.fail("needs exactly one of \"symbol\", \"shape\", \"bitmap\", \"text\"");

    if (l.get("symbol")) {
        plan.symbolRef = l.text("symbol");
    } else if (const json* shape = l.optArray("shape")) {
        if (shape->empty()) l.fail("field \"shape\" must hold at least one part");
        std::vector<ShapeData> parts;
        for (std::size_t i = 0; i < shape->size(); ++i) {
            parts.push_back(readPart(Reader((*shape)[i], l.file(), l.inside(numbered("shape part", i)))));
        }
        plan.factory = [parts = std::move(parts)] { return Shape::make(parts); };
    } else if (l.get("bitmap")) {
        const std::string id = l.text("bitmap");
        BitmapDataPtr data;
        try {
            data = library.bitmap(id);
        } catch (const Failure&) {
            l.fail("no bitmap " + inQuotes(id) + " in this library");
        }
        plan.factory = [data] { return Bitmap::make(data); };
    } else {
        const json* text = l.optObject("text");
        plan.factory = readTextField(Reader(*text, l.file(), l.inside("text")));
    }
    return plan;
}

// ---------------------------------------------------------------------------------------------
// Load

class Load {
public:
    Load(const std::string& file, const std::string& root, const ImageDecoder& decoder, AssetLibrary& library)
        : file_(file), root_(root), decoder_(decoder), library_(library) {}

    void run(const json& doc) {
        Reader top(doc, file_, "");
        top.only({"version", "texts", "fonts", "bitmaps", "symbols"});
        const json& version = top.required("version");
        if (!version.is_number_integer() || version.get<std::int64_t>() != 1) {
            top.fail("unsupported version " + version.dump() + " (this program reads version 1)");
        }
        if (const json* texts = top.optObject("texts")) readTexts(*texts);
        if (const json* fonts = top.optObject("fonts")) readFonts(*fonts);
        if (const json* bitmaps = top.optObject("bitmaps")) readBitmaps(*bitmaps);
        if (const json* symbols = top.optObject("symbols")) readSymbols(*symbols);
    }

private:
    std::vector<std::uint8_t> readAsset(const Reader& entry, const std::string& path) const {
        std::string error;
        auto bytes = readFileBytes(root_ + path, LibraryLoader::kMaxFileBytes, error);
        if (!bytes) entry.fail("cannot read " + inQuotes(root_ + path) + ": " + error);
        return std::move(*bytes);
    }

    void readTexts(const json& texts) {
        for (const auto& item : texts.items()) {
            Reader t(item.value(), file_, "text " + inQuotes(item.key()));
            t.only({"path"});
            const std::vector<std::uint8_t> bytes = readAsset(t, t.text("path"));
            library_.addText(item.key(), std::string(bytes.begin(), bytes.end()));
        }
    }

    void readFonts(const json& fonts) {
        for (const auto& item : fonts.items()) {
            Reader f(item.value(), file_, "font " + inQuotes(item.key()));
            f.only({"className", "path"});
            const bool byClass = f.get("className") != nullptr;
            if (byClass == (f.get("path") != nullptr)) f.fail("needs exactly one of \"className\", \"path\"");
            MediaFontPtr font;
            if (byClass) {
                const std::string className = f.text("className");
                const ClassRecord* record = ClassRegistry::global().find(className);
                if (!record || !record->create) f.fail("no class " + inQuotes(className) + " is registered");
                Value made;
                try {
                    made = record->create({});
                } catch (const Failure& e) {
                    f.fail("constructing class " + inQuotes(className) + " failed: " + e.text().written());
                }
                font = made.as<MediaFont>();
                if (!font) f.fail("class " + inQuotes(className) + " does not make a media-layer font");
            } else {
                font = std::make_shared<MediaFont>();
                font->setFontPath(Text(root_ + f.text("path")));
                font->init(Text());
            }
            library_.addFont(item.key(), std::move(font));
        }
    }

    void readBitmaps(const json& bitmaps) {
        for (const auto& item : bitmaps.items()) {
            Reader b(item.value(), file_, "bitmap " + inQuotes(item.key()));
            b.only({"path"});
            const std::string path = root_ + b.text("path");
            if (!decoder_) b.fail("no image decoder is installed to decode " + inQuotes(path));
            const std::vector<std::uint8_t> bytes = readAsset(b, b.text("path"));
            BitmapDataPtr data;
            std::string reason = "not an image the decoder reads";
            try {
                data = decoder_(bytes, path);
            } catch (const Failure& e) {
                reason = e.text().written();
            } catch (const std::exception& e) {
                reason = e.what();
            }
            if (!data) b.fail("cannot decode " + inQuotes(path) + ": " + reason);
            library_.addBitmap(item.key(), std::move(data));
        }
    }

    void readSymbols(const json& symbols) {
        for (const auto& item : symbols.items()) {
            Reader s(item.value(), file_, "symbol " + inQuotes(item.key()));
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
                        readLayer(Reader((*layers)[i], file_, s.inside(numbered("layer", i))), plan.frames, library_));
                }
            }
            plans_.emplace(item.key(), std::move(plan));
        }
        for (auto& [name, plan] : plans_) {
            std::vector<const std::string*> chain;
            build(name, plan, chain);
            library_.addSymbol(name, plan.built);
        }
    }

    // Builds the symbol's timeline after those of the symbols it nests. `chain` holds the
    // symbols being built around it, outermost first.
    void build(const std::string& name, SymbolPlan& plan, std::vector<const std::string*>& chain) {
        if (plan.built) return;
        plan.visiting = true;
        chain.push_back(&name);
        auto timeline = std::make_shared<Timeline>(plan.frames);
        int height = 1;
        std::size_t objects = 1;
        for (LayerPlan& layer : plan.layers) {
            Factory factory = layer.factory;
            if (!layer.symbolRef.empty() || !factory) {
                auto it = plans_.find(layer.symbolRef);
                if (it == plans_.end()) {
                    Reader::failAt(file_, layer.where, "no symbol " + inQuotes(layer.symbolRef) + " in this library");
                }
                SymbolPlan& child = it->second;
                if (child.visiting) {
                    std::string cycle;
                    bool inCycle = false;
                    for (const std::string* n : chain) {
                        inCycle = inCycle || *n == it->first;
                        if (inCycle) cycle += *n + " -> ";
                    }
                    Reader::failAt(file_, layer.where,
                                   "symbol " + inQuotes(it->first) + " contains itself (" + cycle + it->first + ")");
                }
                if (!child.built) {
                    if (chain.size() + 1 > static_cast<std::size_t>(LibraryLoader::kMaxNesting)) failDepth(layer, chain);
                    build(it->first, child, chain);
                }
                if (chain.size() + static_cast<std::size_t>(child.height) > static_cast<std::size_t>(LibraryLoader::kMaxNesting)) {
                    failDepth(layer, chain);
                }
                height = std::max(height, child.height + 1);
                factory = [nested = child.built] { return MovieClip::make(nested); };
                objects += child.objects;
            } else {
                objects += 1;
            }
            // Each count is at most the cap, so the sum cannot wrap before this check.
            if (objects > LibraryLoader::kMaxObjectsPerInstance) {
                Reader::failAt(file_, layer.where,
                               "symbol " + inQuotes(name) + " would make more than " +
                                   std::to_string(LibraryLoader::kMaxObjectsPerInstance) +
                                   " display objects per instance");
            }
            timeline->addLayer(layer.name, std::move(factory), layer.from, layer.to, layer.keyframes);
        }
        try {
            timeline->validate();
        } catch (const Failure& e) {
            Reader::failAt(file_, "symbol " + inQuotes(name), e.text().written());
        }
        chain.pop_back();
        plan.visiting = false;
        plan.height = height;
        plan.objects = objects;
        plan.built = std::move(timeline);
    }

    [[noreturn]] void failDepth(const LayerPlan& layer, const std::vector<const std::string*>& chain) const {
        Reader::failAt(file_, layer.where,
                       "symbols nest deeper than " + std::to_string(LibraryLoader::kMaxNesting) +
                           " levels (counting from symbol " + inQuotes(*chain.front()) + ")");
    }

    const std::string& file_;
    const std::string& root_;
    const ImageDecoder& decoder_;
    AssetLibrary& library_;
    std::map<std::string, SymbolPlan> plans_;
};

// nlohmann keeps the last of two equal keys; in a hand-written file that is a slip to report.
json parseRejectingDuplicates(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    std::vector<std::set<std::string>> keys;
    json::parser_callback_t callback = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            keys.pop_back();
        } else if (event == json::parse_event_t::key && !keys.empty()) {
            if (!keys.back().insert(parsed.get<std::string>()).second) {
                fail(file + ": duplicate field " + inQuotes(parsed.get<std::string>()));
            }
        }
        return true;
    };
    try {
        return json::parse(bytes.begin(), bytes.end(), callback);
    } catch (const json::exception& e) {
        // A syntax error, or a number too large for a double (nlohmann refuses it while parsing,
        // so no place in the file can be named for it). nlohmann's text carries the position
        // ("parse error at line 3, column 5: ...") behind a "[json.exception...]" tag that means
        // nothing to the reader.
        std::string what = e.what();
        const std::size_t tag = what.find("] ");
        if (what.rfind("[json.exception", 0) == 0 && tag != std::string::npos) what.erase(0, tag + 2);
        fail(file + ": " + what);
    }
}

}  // namespace

AssetLibraryPtr LibraryLoader::load(const std::string& libraryName, const std::string& manifestPath,
                                    const std::string& rootPath, const ImageDecoder& decoder) {
    std::string error;
    auto bytes = readFileBytes(manifestPath, kMaxFileBytes, error);
    if (!bytes) fail("Cannot read library \"" + libraryName + "\" from " + inQuotes(manifestPath) + ": " + error);
    const json doc = parseRejectingDuplicates(manifestPath, *bytes);
    auto library = std::make_shared<AssetLibrary>(libraryName, manifestPath);
    Load(manifestPath, rootPath, decoder, *library).run(doc);
    return library;
}

}  // namespace tirna
