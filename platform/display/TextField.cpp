#include "platform/display/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/ClassRecord.h"
#include "platform/runtime/ClassRegistry.h"

namespace tirna {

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
    text_ = std::move(text);
    contentChanged();
}

void TextField::setType(TextFieldType type) {
    if (type == type_) return;
    type_ = type;
    contentChanged();
}

void TextField::setBoxWidth(double width) { setBox(width, boxHeight_); }

void TextField::setBoxHeight(double height) { setBox(boxWidth_, height); }

void TextField::setBox(double width, double height) {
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
    defaultFormat_ = format;
    updateFormat();
}

void TextField::setTextFormat(const TextFormat& format) {
    fieldFormat_ = format.merged(fieldFormat_);
    updateFormat();
}

void TextField::updateFormat() {
    TextFormat effective = fieldFormat_.merged(defaultFormat_);
    if (effective.sameAttributes(effectiveFormat_)) return;
    effectiveFormat_ = effective;
    contentChanged();
}

const char* TextField::typeName(TextFieldType type) { return type == TextFieldType::Input ? "input" : "dynamic"; }

void TextField::listFields(std::vector<std::string>& out) const {
    for (const char* n : {"text", "type", "wordWrap", "multiline", "selectable", "boxWidth", "boxHeight",
                          "defaultTextFormat"}) {
        out.emplace_back(n);
    }
    DisplayObject::listFields(out);
}

std::optional<Value> TextField::readMember(std::string_view name, bool property) {
    if (name == "text") return std::make_optional<Value>(text_);
    if (name == "type") return std::make_optional<Value>(typeName(type_));
    if (name == "wordWrap") return std::make_optional<Value>(wordWrap_);
    if (name == "multiline") return std::make_optional<Value>(multiline_);
    if (name == "selectable") return std::make_optional<Value>(selectable_);
    if (name == "boxWidth") return std::make_optional<Value>(boxWidth_);
    if (name == "boxHeight") return std::make_optional<Value>(boxHeight_);
    if (name == "defaultTextFormat") return std::make_optional<Value>(std::make_shared<TextFormat>(defaultFormat_));
    return DisplayObject::readMember(name, property);
}

bool TextField::writeMember(std::string_view name, const Value& value, bool property) {
    if (name == "text") {
        setText(value.toText());
    } else if (name == "type") {
        setType(value.toText().str() == "input" ? TextFieldType::Input : TextFieldType::Dynamic);
    } else if (name == "wordWrap") {
        setWordWrap(value.toBool());
    } else if (name == "multiline") {
        setMultiline(value.toBool());
    } else if (name == "selectable") {
        setSelectable(value.toBool());
    } else if (name == "boxWidth") {
        setBoxWidth(value.toDouble());
    } else if (name == "boxHeight") {
        setBoxHeight(value.toDouble());
    } else if (name == "defaultTextFormat") {
        if (auto format = value.as<TextFormat>()) setDefaultTextFormat(*format);
    } else {
        return DisplayObject::writeMember(name, value, property);
    }
    return true;
}

const ClassRecord* TextField::classInfo() {
    static const ClassRecord* record = [] {
        ClassRecord r = recordFor<TextField>("TextField", DisplayObject::classInfo());
        r.create = [](const std::vector<Value>&) { return Value(TextField::make()); };
        r.createEmpty = [] { return Value(TextField::make()); };
        r.memberNames = {"text", "type", "wordWrap", "multiline", "selectable", "boxWidth", "boxHeight",
                         "defaultTextFormat"};
        return ClassRegistry::global().add(std::move(r));
    }();
    return record;
}

}  // namespace tirna
