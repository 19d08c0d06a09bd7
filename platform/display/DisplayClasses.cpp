/*
 * Registers the display layer's classes by calling each one's classInfo(), which declares its
 * class record on the first call. The event classes are registered before any display class.
 */
#include "platform/display/DisplayClasses.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Button.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"
#include "platform/events/EventClasses.h"

namespace tirna {

void registerDisplayClasses() {
    // DisplayObject's class record names EventDispatcher's as its superclass, so the event side
    // goes in first.
    registerEventClasses();
    DisplayObject::classInfo();
    DisplayContainer::classInfo();
    Sprite::classInfo();
    MovieClip::classInfo();
    Button::classInfo();
    TextField::classInfo();
    TextFormat::classInfo();
    Shape::classInfo();
    Bitmap::classInfo();
    Stage::classInfo();
}

}  // namespace tirna
