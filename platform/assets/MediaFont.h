#pragma once
// The media layer's font: a font name and the file its glyph source comes from.
//
// Construction protocol, which lets a subclass preset its name and path before anything loads:
//
//     auto font = std::make_shared<MyFont>();   // 1. an empty font: no name, no path, nothing loaded
//     font->setFontPath("font/my.ttf");          // 2. the subclass presets its path and name
//     font->setName("My Font");
//     font->init(nullptr);                       // 3. the base constructor step
//
// A subclass keeps its C++ constructor empty and does steps 2 and 3 in its by-name `create`
// (or a make() helper); its `createEmpty` is step 1 alone.
//
// init(name) keeps the current name when `name` is null, otherwise takes it. When a path is
// set it records the path's file-name part and reads the file, exactly as the path is written
// (relative paths against the working directory), as the glyph source. A missing or unreadable
// file is no failure: the font keeps its name and has no glyph source. The file's own family
// name is used only by a font that has no name by then.
//
// By name: "name" and "__fontPath" (registry name "media.Font").

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/Value.h"

namespace tirna {

class MediaFont : public Object {
public:
    using GlyphSource = std::shared_ptr<const std::vector<std::uint8_t>>;
    // Font files beyond this are taken as unreadable. Large enough for full CJK fonts.
    static constexpr std::size_t kMaxFontFileBytes = std::size_t{64} << 20;

    MediaFont();
    ~MediaFont() override;

    // The base constructor step (see above).
    void init(const Text& name);
    // Construction by name of a font class that follows the protocol: step 1, then step 3 with
    // the first argument, when given, as the name.
    template <class F>
    static std::shared_ptr<F> constructWith(const std::vector<Value>& args) {
        auto font = std::make_shared<F>();
        font->init(args.empty() ? Text() : args[0].toText());
        return font;
    }

    const Text& name() const { return name_; }
    void setName(Text name) { name_ = std::move(name); }
    const Text& fontPath() const { return fontPath_; }
    void setFontPath(Text path) { fontPath_ = std::move(path); }
    // The part of the path after its last "/" or "\"; null until init loads from a path.
    const Text& fileName() const { return fileName_; }
    // The font file's bytes; null when no file was read.
    const GlyphSource& glyphSource() const { return glyphSource_; }

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

protected:
    // Every font field of `other`; the glyph source is shared, not copied.
    void copyFontFields(const MediaFont& other);

private:
    Text name_;
    Text fontPath_;
    Text fileName_;
    GlyphSource glyphSource_;
};

using MediaFontPtr = std::shared_ptr<MediaFont>;

}  // namespace tirna
