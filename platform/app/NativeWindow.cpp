/*
 * Gives the abstract native window its virtual destructor.
 */
#include "platform/app/NativeWindow.h"

namespace tirna {

NativeWindow::~NativeWindow() = default;

}  // namespace tirna
