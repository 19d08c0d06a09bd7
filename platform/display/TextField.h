#pragma once
// A text box. Its content bounds are its box (boxWidth x boxHeight at 0, 0), whatever the text.
//
// Formats: the effective format is the field format merged over the default format.
// setTextFormat(fmt) merges fmt's set attributes over the field format, so it applies to the
// whole text and stays in force for text set later. setDefaultTextFormat replaces the default.
// The null text shows nothing. A new field's default format: size 12, colour 0, left aligned,
// not bold, not italic, leading 0, no font (the renderer's fallback font).

#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/TextFormat.h"

namespace tirna {

enum class TextFieldType { Dynamic, Input };

class TextField : public DisplayObject {
public:
    TextField();
    ~TextField() override;
    static std::shared_ptr<TextField> make() { return std::make_shared<TextField>(); }

    const Text& text() const { return text_; }
    void setText(Text text);
    TextFieldType type() const { return type_; }
    void setType(TextFieldType type);

    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setBoxWidth(double width);
    void setBoxHeight(double height);
    void setBox(double width, double height);

    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);
    bool multiline() const { return multiline_; }
    void setMultiline(bool multiline);
    bool selectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }

    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& format);
    void setTextFormat(const TextFormat& format);
    // The field format merged over the default format.
    const TextFormat& textFormat() const { return effectiveFormat_; }

    Rect contentBounds() const override { return Rect{0, 0, boxWidth_, boxHeight_}; }

    static const char* typeName(TextFieldType type);

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

private:
    void updateFormat();

    Text text_;
    TextFieldType type_ = TextFieldType::Dynamic;
    double boxWidth_ = 100;
    double boxHeight_ = 100;
    bool wordWrap_ = false;
    bool multiline_ = false;
    bool selectable_ = true;
    TextFormat defaultFormat_;
    TextFormat fieldFormat_;
    TextFormat effectiveFormat_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace tirna
