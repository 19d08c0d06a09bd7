#pragma once
// Registration of the display layer's classes in the class registry.

namespace tirna {

// Enters DisplayObject, DisplayContainer, Sprite, MovieClip, Button, TextField, TextFormat,
// Shape, Bitmap and Stage (and the event classes they build on). Idempotent; each class's
// classInfo() also registers it (and its superclasses) on first use.
void registerDisplayClasses();

}  // namespace tirna
