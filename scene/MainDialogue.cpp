// The dialogue: a category button picks a random entry and opens the text panel on its first
// line; each click on the scene shows the next line with an ellipsis; the click after the last
// line closes the panel. The text icon's visibility is the one record of an open dialogue.
//
// The button's own listener (onClickButton) runs before the same click bubbles up to the
// scene (onStageClick -> onClick): setText leaves line 0 shown plainly with all_count 0, and
// the bubbling click turns it into line 0 with the ellipsis and all_count 1.

#include <limits>
#include <string>

#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/events/MouseEvent.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Strings.h"
#include "platform/timer/Timer.h"
#include "scene/Main.h"
#include "scene/SceneLog.h"
#include "scene/ScenePart.h"

namespace tirna {

namespace {

constexpr const char* kEllipsis = "\u2026";

Text targetText(const std::shared_ptr<MouseEvent>& event) {
    return event && event->currentTarget() ? event->currentTarget()->toText() : Text();
}

}  // namespace

void Main::onClickButton(const std::shared_ptr<MouseEvent>& event) {
    sysTitle("onClickButton:" + targetText(event));
    // A call by name without an event has no button to read: nothing to open.
    auto button = Value(event ? event->currentTarget() : nullptr).cast<Button>();
    if (!button) return;
    sys(Text(button->name()));
    const Text category = tableValue(button->name()).toText();
    sys("eve:" + category);
    setText(getText(category));
}

void Main::onStageClick(const std::shared_ptr<MouseEvent>& event) {
    sysTitle("onStageClick : " + targetText(event));
    onClick(event);
}

void Main::onClick(const std::shared_ptr<MouseEvent>& event) {
    sysTitle("onclick:" + targetText(event));
    if (!scenePart(txtIcon, "onClick", "txtIcon").visible()) return;
    const std::size_t lineCount = all_line ? all_line->items.size() : 0;
    if (all_count < 0 || static_cast<std::size_t>(all_count) < lineCount) {
        SceneLog::write(SceneLog::kDialogueLine, Text(std::to_string(all_count) + "///...."));
        // A count written by name below 0 points at no line.
        const Text line = all_count >= 0 ? all_line->items[static_cast<std::size_t>(all_count)] : Text();
        scenePart(txtBox, "onClick", "txtBox").setText(line + kEllipsis);
    } else {
        clearText();
    }
    if (all_count < std::numeric_limits<std::int32_t>::max()) ++all_count;
}

Text Main::getText(const Text& key) {
    sysTitle("getText : " + key);
    // Keys are joined like any text: a null key reads as "null".
    const Text c = tableValue(key.written()).toText();
    sys("c:" + c);
    const std::int32_t n = parseInt(c).value_or(0);
    sys(Text("MaxIndex:" + std::to_string(n)));
    const std::int32_t i = Random::next(n);
    sys(Text("GetIndex:" + std::to_string(i)));
    const Text r = tableValue(key.written() + "_" + std::to_string(i)).toText();
    sys("///" + r);
    return r;
}

void Main::setText(const Text& text) {
    sysTitle("setText : " + text);
    std::vector<Text> lines;
    for (std::string& line : split(trim(text), '\n')) lines.emplace_back(std::move(line));
    all_line = TextList::make(std::move(lines));
    scenePart(txtIcon, "setText", "txtIcon").setVisible(true);
    scenePart(myText, "setText", "myText").setVisible(true);
    scenePart(buttonBox, "setText", "buttonBox").setVisible(false);
    StageTimerStop();
    all_count = 0;
    TextField& field = scenePart(txtBox, "setText", "txtBox");
    sys("text add " + field.toText());
    field.setText(all_line->items.front());
    sys("add ok");
}

void Main::clearText() {
    sysTitle("clearText");
    scenePart(txtBox, "clearText", "txtBox").setText("test");
    scenePart(SerifTxtBox, "clearText", "SerifTxtBox").setText("test");
    scenePart(txtIcon, "clearText", "txtIcon").setVisible(false);
    scenePart(myText, "clearText", "myText").setVisible(false);
    all_line = TextList::make();
    all_count = 0;
    scenePart(buttonBox, "clearText", "buttonBox").setVisible(true);
    StageTimerStart();
}

}  // namespace tirna
