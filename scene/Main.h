#pragma once
// The scene: a sprite that builds the whole display from the "tirna" movie-clip library, reads
// the text table, and then runs on what the loop delivers: clicks on the three category
// buttons open a dialogue shown one line per click, a timer brings up a speech bubble with a
// random saying, a firework bursts at random places, a title plays once, and every "resize"
// of the stage fits the background and the overlay layer to the window. Each step is logged
// (SceneLog).
//
// Index
//   fields ............ the 23 fields, in declaration order (their names are the by-name names)
//   construction ...... new_ (Main.cpp); constructEmpty is the C++ constructor
//   dialogue .......... onClickButton, onStageClick, onClick, getText, setText, clearText
//                       (MainDialogue.cpp)
//   bubble & timer .... onTimer, SerifStop, SerifHide, StageTimerStart, StageTimerStop
//                       (MainBubble.cpp)
//   fireworks, title .. the frame scripts of FireworkScripts.h
//   layout ............ resize, updateBackground (MainLayout.cpp)
//   log ............... sys, sysTitle
//   reflection ........ the class record "Main" and its member table (MainClass.cpp)
//
// Scene layers under this sprite, bottom first: myStage (the background, holding the
// character), SerifBox (the bubble), the firework clip, myStage_P (the overlay: text panel,
// text icon, button column, title). Only myStage and myStage_P are fitted to the window; the
// bubble and the firework live in window pixels.
//
// Decisions:
// - A method that needs a part of the scene that is missing (an object made without running
//   new_, or a field written by name with a value of the wrong kind) fails with a text naming
//   the method and the field; it never dereferences null. The failure goes to the stage's
//   uncaught-error handling like any other failure of a handler.
// - all_count outside the dialogue's lines reads as no line (the null text); it saturates
//   instead of overflowing.
// - A zero side of the design size gives the scale 0 (the layout never divides by zero); the
//   log shows the scale used.
// - Frame scripts and bound handlers hold the scene and the clips weakly: the clip holds its
//   scripts, and a strong hold back would keep both alive for ever.

#include <cstdint>
#include <memory>

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/TextList.h"

namespace tirna {

class MouseEvent;
class TextField;
class Timer;
class TimerEvent;

class Main : public Sprite {
public:
    // The categories of the table, and those that have a button.
    static constexpr const char* kCategories[] = {"serif", "voice", "song", "poem"};
    static constexpr const char* kButtonCategories[] = {"voice", "song", "poem"};
    static constexpr const char* kTitle = "Tirna-dunemoka";
    static constexpr const char* kSymbolPrefix = "tirna:";
    static constexpr double kTimerDelay = 3000;
    static constexpr int kSerifStopIndex = 60;

    // Object construction: the sprite part, every reference field null, every integer 0.
    Main();
    ~Main() override;
    // An object after object construction only (new_ has not run).
    static std::shared_ptr<Main> allocateEmpty();
    // Object construction, then new_; the arguments are ignored.
    static std::shared_ptr<Main> constructWithArguments(const std::vector<Value>& args);

    // The scene constructor. The object must already be in a container on the stage.
    void new_();

    // Dialogue.
    void onClickButton(const std::shared_ptr<MouseEvent>& event);
    void onStageClick(const std::shared_ptr<MouseEvent>& event);
    void onClick(const std::shared_ptr<MouseEvent>& event);
    Text getText(const Text& key);
    void setText(const Text& text);
    void clearText();

    // Speech bubble and timer.
    void onTimer(const std::shared_ptr<TimerEvent>& event);
    void SerifStop();
    void SerifHide();
    void StageTimerStart();
    void StageTimerStop();
    void FireFlower_Move() {}

    // Layout.
    void resize();
    void updateBackground();

    // Log.
    void sys(const Text& text);
    void sysTitle(const Text& text);

    // The value as a text field: null passes, a text field (or derived) is itself, anything
    // else fails with "Invalid Cast".
    static std::shared_ptr<TextField> castToTextField(const Value& value);
    // Is the value a Main (or a DocumentClass)?
    static bool canCast(const Value& value);

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

    // Fields, in declaration order.
    std::int32_t myWidth = 0;
    std::int32_t myHeight = 0;
    Value eveList;
    TextListPtr allList;
    MovieClipPtr myText;
    std::shared_ptr<TextField> txtBox;
    MovieClipPtr txtIcon;
    TextListPtr all_line;
    std::int32_t all_count = 0;
    MovieClipPtr SerifBox;
    std::shared_ptr<TextField> SerifTxtBox;
    MovieClipPtr buttonBox;
    MovieClipPtr myStage;
    std::shared_ptr<Timer> StageTimer;
    MovieClipPtr Awa;  // the scene never sets it; it is kept as one of the fields readable by name
    std::int32_t FireMax = 0;
    std::int32_t myStage_xp = 0;
    std::int32_t myStage_yp = 0;
    std::int32_t myStage_wp = 0;
    std::int32_t myStage_hp = 0;
    std::int32_t myStage_width = 0;
    std::int32_t myStage_height = 0;
    MovieClipPtr myStage_P;

private:
    std::shared_ptr<Main> self();
    // The method of that name as a callable bound to this scene (from the member table), as
    // listeners and frame scripts get it.
    CallablePtr boundMethod(std::string_view name);
    // The value stored under the key in the text table (null when the table or key is missing).
    Value tableValue(const std::string& key) const;
    // The steps of new_ that build the text parts, the bubble, the fireworks and the buttons.
    void buildTextPanel();
    void buildBubble();
    void buildFireworks();
    void loadTextTable();
    void buildButtons();
};

using MainPtr = std::shared_ptr<Main>;

}  // namespace tirna
