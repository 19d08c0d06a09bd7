// The class record of Main: its 23 fields and 16 methods, in declaration order. The fields are
// read and written by their C++ types (Members): an integer field takes a value's integer
// conversion, a clip, text field or timer field takes an object of its kind and null for
// anything else, a list field shares a list of texts and copies a list of other values as
// texts, eveList holds any value. A write to a method name fails: methods cannot be replaced.
// The record's type test is canCast's: a Main, or an object of a subclass.

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TimerEvent.h"
#include "platform/runtime/ClassDeclaration.h"
#include "platform/timer/Timer.h"
#include "scene/Main.h"

namespace tirna {

const ClassRecord* Main::classInfo() {
    return declareOnce([] {
        return ClassDeclaration<Main>("Main", Sprite::classInfo())
            .constructedBy(&Main::constructWithArguments)
            .allocatedBy(&Main::allocateEmpty)
            .variable("myWidth", &Main::myWidth)
            .variable("myHeight", &Main::myHeight)
            .variable("eveList", &Main::eveList)
            .variable("allList", &Main::allList)
            .variable("myText", &Main::myText)
            .variable("txtBox", &Main::txtBox)
            .variable("txtIcon", &Main::txtIcon)
            .variable("all_line", &Main::all_line)
            .variable("all_count", &Main::all_count)
            .variable("SerifBox", &Main::SerifBox)
            .variable("SerifTxtBox", &Main::SerifTxtBox)
            .variable("buttonBox", &Main::buttonBox)
            .variable("myStage", &Main::myStage)
            .variable("StageTimer", &Main::StageTimer)
            .variable("Awa", &Main::Awa)
            .variable("FireMax", &Main::FireMax)
            .variable("myStage_xp", &Main::myStage_xp)
            .variable("myStage_yp", &Main::myStage_yp)
            .variable("myStage_wp", &Main::myStage_wp)
            .variable("myStage_hp", &Main::myStage_hp)
            .variable("myStage_width", &Main::myStage_width)
            .variable("myStage_height", &Main::myStage_height)
            .variable("myStage_P", &Main::myStage_P)
            .method("FireFlower_Move", &Main::FireFlower_Move)
            .method("SerifStop", &Main::SerifStop)
            .method("SerifHide", &Main::SerifHide)
            .method("onTimer", &Main::onTimer)
            .method("StageTimerStart", &Main::StageTimerStart)
            .method("StageTimerStop", &Main::StageTimerStop)
            .method("resize", &Main::resize)
            .method("updateBackground", &Main::updateBackground)
            .method("clearText", &Main::clearText)
            .method("setText", &Main::setText)
            .method("getText", &Main::getText)
            .method("onStageClick", &Main::onStageClick)
            .method("onClick", &Main::onClick)
            .method("onClickButton", &Main::onClickButton)
            .method("sys", &Main::sys)
            .method("sysTitle", &Main::sysTitle);
    });
}

}  // namespace tirna
