// The workbench's message boxes as Windows draws them: a plain message box for a message, a
// task dialog for a question, whose buttons carry their own captions ("Process first").
#pragma once

#include "view.h"

#include <windows.h>

namespace message_box {

// A message with its single OK button.
void tell(HWND owner, const workbench::Message& message);
// A question; the button the user pressed, its escape button when the box is closed.
workbench::Button ask(HWND owner, const workbench::Message& message);

} // namespace message_box
