/*
 * Holds a text box's text, type, box size, wrap and selection flags, and its formats. Every setter
 * returns early when nothing changes and otherwise calls contentChanged. The two format setters go
 * through updateFormat, which rebuilds the effective format from the field format over the default
 * format and signals only when an attribute really changed. classInfo exposes these properties to
 * scripts.
 */
#include "platform/display/TextField.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/runtime/ClassDeclaration.h"

namespace tirna {

// The font stays unset, and the empty field format makes the effective format equal to the
// default.
TextField::TextField() {
    defaultFormat_.size = 12;
    defaultFormat_.color = 0x000000;
    defaultFormat_.align = TextAlign::Left;
    defaultFormat_.bold = false;
    defaultFormat_.italic = false;
    defaultFormat_.leading = 0;
    effectiveFormat_ = defaultFormat_;
}

TextField::~TextField() = default;

void TextField::setText(Text text) {
    if (text == text_) return;
    // Swapped, not assigned: a string assigned a short text keeps the buffer of a long one, and
    // a field that showed megabytes would hold them until it is destroyed.
    std::swap(text_, text);
    contentChanged();
}

void TextField::setType(TextFieldType type) {
    if (type == type_) return;
    type_ = type;
    contentChanged();
}

// Each one-sided setter keeps the other side and goes through the same checks in setBox.
void TextField::setBoxWidth(double width) { setBox(width, boxHeight_); }

void TextField::setBoxHeight(double height) { setBox(boxWidth_, height); }

void TextField::setBox(double width, double height) {
    // A NaN on either side rejects the whole call; negative sizes clamp to zero, so setBox(-5, 20)
    // stores 0 by 20.
    if (std::isnan(width) || std::isnan(height)) return;
    width = std::max(0.0, width);
    height = std::max(0.0, height);
    if (width == boxWidth_ && height == boxHeight_) return;
    boxWidth_ = width;
    boxHeight_ = height;
    contentChanged();
}

void TextField::setWordWrap(bool wrap) {
    if (wrap == wordWrap_) return;
    wordWrap_ = wrap;
    contentChanged();
}

void TextField::setMultiline(bool multiline) {
    if (multiline == multiline_) return;
    multiline_ = multiline;
    contentChanged();
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
    // The default is replaced outright, unset attributes included, unlike setTextFormat, which
    // merges.
    defaultFormat_ = format;
    updateFormat();
}

void TextField::setTextFormat(const TextFormat& format) {
    // New attributes win over earlier ones: a field format of size 10 followed by setTextFormat
    // with only a colour keeps size 10 and adds the colour.
    fieldFormat_ = format.merged(fieldFormat_);
    updateFormat();
}

void TextField::updateFormat() {
    TextFormat effective = fieldFormat_.merged(defaultFormat_);
    // Attributes are compared instead of the objects themselves, so a merge that ends with the
    // same values sends no contentChanged.
    if (effective.sameAttributes(effectiveFormat_)) return;
    effectiveFormat_ = effective;
    contentChanged();
}

// Any type other than Input reads as "dynamic".
const char* TextField::typeName(TextFieldType type) { return type == TextFieldType::Input ? "input" : "dynamic"; }

const ClassRecord* TextField::classInfo() {
    // "type" is "dynamic" or "input"; "defaultTextFormat" reads as a copy, and writing a
    // TextFormat replaces the default (any other value is ignored).
    return declareOnce([] {
        return ClassDeclaration<TextField>("TextField", DisplayObject::classInfo())
            .constructedBy(&TextField::make)
            .field("text", &TextField::text, &TextField::setText)
            .field(
                "type", [](const TextField& f) { return typeName(f.type()); },
                [](TextField& f, const Value& v) {
                    // Any text other than exactly "input" makes the field Dynamic.
                    f.setType(v.toText().str() == "input" ? TextFieldType::Input : TextFieldType::Dynamic);
                })
            .field("wordWrap", &TextField::wordWrap, &TextField::setWordWrap)
            .field("multiline", &TextField::multiline, &TextField::setMultiline)
            .field("selectable", &TextField::selectable, &TextField::setSelectable)
            .field("boxWidth", &TextField::boxWidth, &TextField::setBoxWidth)
            .field("boxHeight", &TextField::boxHeight, &TextField::setBoxHeight)
            .field(
                "defaultTextFormat",
                [](const TextField& f) { return std::make_shared<TextFormat>(f.defaultTextFormat()); },
                [](TextField& f, const Value& v) {
                    // The format is copied into the field, so later changes to the script object
                    // do not reach it.
                    if (auto format = v.as<TextFormat>()) f.setDefaultTextFormat(*format);
                });
    });
}

}  // namespace tirna
