/*
 * Implements TextFormat as a set of optional attributes with value-like copying, merging,
 * comparison and alignment name conversion. merged() fills this format's unset attributes from a
 * lower one, and TextField relies on it to layer the field format over the default format. The
 * script class maps the customary positional constructor arguments onto the attributes it keeps.
 * colorFrom turns script numbers into 24-bit colours.
 */
#include "platform/display/TextFormat.h"

#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/runtime/ArgList.h"
#include "platform/runtime/ClassDeclaration.h"

namespace tirna {

namespace {

// NaN, infinities and negatives give 0; any other value is truncated and masked to 24 bits, so
// 0x1FF0000 gives 0xFF0000 and 255.9 gives 255.
std::uint32_t colorFrom(const Value& v) {
    const double d = v.toDouble();
    if (!std::isfinite(d) || d < 0) return 0;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(d) & 0xFFFFFFu);
}

template <class T>
void take(std::optional<T>& slot, const std::optional<T>& lower) {
    // Fills only an unset slot; a set value, even false or 0, is kept.
    if (!slot) slot = lower;
}

}  // namespace

// The Object base is constructed fresh; only the seven attributes come from `other`.
TextFormat::TextFormat(const TextFormat& other) : Object() { *this = other; }

// Assigns only the attributes and leaves the Object base as it is.
TextFormat& TextFormat::operator=(const TextFormat& other) {
    font = other.font;
    size = other.size;
    color = other.color;
    align = other.align;
    bold = other.bold;
    italic = other.italic;
    leading = other.leading;
    return *this;
}

TextFormat::~TextFormat() = default;

TextFormat TextFormat::merged(const TextFormat& lower) const {
    // Starts from a copy of this format, so its set attributes win over `lower`'s.
    TextFormat out(*this);
    take(out.font, lower.font);
    take(out.size, lower.size);
    take(out.color, lower.color);
    take(out.align, lower.align);
    take(out.bold, lower.bold);
    take(out.italic, lower.italic);
    take(out.leading, lower.leading);
    return out;
}

bool TextFormat::sameAttributes(const TextFormat& o) const {
    return font == o.font && size == o.size && color == o.color && align == o.align && bold == o.bold &&
           italic == o.italic && leading == o.leading;
}

std::optional<TextAlign> TextFormat::alignFromName(std::string_view name) {
    // Matching is exact and case-sensitive: "Left" gives none.
    if (name == "left") return TextAlign::Left;
    if (name == "center") return TextAlign::Center;
    if (name == "right") return TextAlign::Right;
    if (name == "justify") return TextAlign::Justify;
    return std::nullopt;
}

const char* TextFormat::alignName(TextAlign align) {
    switch (align) {
        case TextAlign::Left: return "left";
        case TextAlign::Center: return "center";
        case TextAlign::Right: return "right";
        case TextAlign::Justify: return "justify";
    }
    // Reached only with a value outside the enumerators.
    return "left";
}

const ClassRecord* TextFormat::classInfo() {
    // Arguments in the customary order: font, size, color, bold, italic, underline, url, target,
    // align, leftMargin, rightMargin, indent, leading; a missing or null argument leaves the
    // attribute unset, and the ones this format does not keep are ignored. Null reads an unset
    // attribute, and writing null unsets it.
    return declareOnce([] {
        // TextFormat has no script base class.
        return ClassDeclaration<TextFormat>("TextFormat", nullptr)
            .constructedBy([](const std::vector<Value>& a) {
                auto f = TextFormat::make();
                // Each pair is an argument index and a member name; indices 5 to 7 and 9 to 11 are
                // accepted but never read.
                const std::pair<std::size_t, const char*> slots[] = {
                    {0, "font"}, {1, "size"}, {2, "color"}, {3, "bold"}, {4, "italic"}, {8, "align"}, {12, "leading"}};
                for (const auto& [i, n] : slots) {
                    // Each kept, non-null argument is set by member name.
                    if (i < a.size() && !a[i].isNull()) f->setMember(n, a[i]);
                }
                return f;
            })
            .allocatedBy(&TextFormat::make)
            .variable("font", &TextFormat::font)
            .variable("size", &TextFormat::size)
            .field(
                "color",
                [](const TextFormat& f) { return f.color ? Value(static_cast<std::int32_t>(*f.color)) : Value(); },
                [](TextFormat& f, const Value& v) {
                    f.color = v.isNull() ? std::nullopt : std::optional<std::uint32_t>(colorFrom(v));
                })
            .field(
                "align", [](const TextFormat& f) { return f.align ? Value(alignName(*f.align)) : Value(); },
                [](TextFormat& f, const Value& v) {
                    // An unknown name unsets align, the same as writing null.
                    f.align = v.isNull() ? std::nullopt : alignFromName(v.toText().str());
                })
            .variable("bold", &TextFormat::bold)
            .variable("italic", &TextFormat::italic)
            .variable("leading", &TextFormat::leading);
    });
}

}  // namespace tirna
