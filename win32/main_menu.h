// The main window's menu bar and keys, made from the window's design: each item and key has
// the ID control_ids.h gives its design name.
#pragma once

#include "window_design.h"

#include <windows.h>

namespace main_menu {

// The menu bar; `recent` is File > Recent files, left empty.
HMENU build(HMENU& recent);
// The menu items' shortcuts and the buttons' keys.
HACCEL buildKeys();
// The command of a menu item, a key or a button by its ID; None for any other ID.
workbench::design::Command commandOf(int id);

} // namespace main_menu
