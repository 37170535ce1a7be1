// Tab and Shift+Tab through the main window's controls in the design's order.
#pragma once

#include <vector>
#include <windows.h>

namespace tab_order {

// The control IDs in tab order.
const std::vector<int>& ids();
// Moves the focus to the next control of `window` after the focused one (the previous one
// when `backwards`), round the end; a pane that takes the focus so has its text selected, as
// an edit box of a dialog has.
void moveFocus(HWND window, bool backwards);

} // namespace tab_order
