#pragma once
// Character formatting of a text field. Every attribute is optional: an unset attribute falls
// through to the format below it when formats are merged (field format over default format).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime/Value.h"

namespace tirna {

class ClassRecord;

enum class TextAlign { Left, Center, Right, Justify };

class TextFormat : public Object {
public:
    TextFormat() = default;
    // Copies the attributes (a TextFormat is a value as much as an object).
    TextFormat(const TextFormat& other);
    TextFormat& operator=(const TextFormat& other);
    ~TextFormat() override;
    static std::shared_ptr<TextFormat> make() { return std::make_shared<TextFormat>(); }

    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<std::uint32_t> color;  // 0xRRGGBB
    std::optional<TextAlign> align;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<double> leading;  // extra space between lines, pixels

    // This format's set attributes, and `lower`'s where this one leaves them unset.
    TextFormat merged(const TextFormat& lower) const;
    bool sameAttributes(const TextFormat& other) const;

    // "left", "center", "right", "justify"; an unknown name gives none.
    static std::optional<TextAlign> alignFromName(std::string_view name);
    static const char* alignName(TextAlign align);

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }
};

using TextFormatPtr = std::shared_ptr<TextFormat>;

}  // namespace tirna
