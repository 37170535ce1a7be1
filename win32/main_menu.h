// The main window's menu bar and keys, made from the window's design: each item and key has
// the ID control_ids.h gives its design name.
#pragma once

#include "window_design.h"

#include <string>
#include <vector>
#include <windows.h>

namespace main_menu {

// The menu bar; `recent` is File > Recent files, left empty.
HMENU build(HMENU& recent);
// The menu items' shortcuts and the buttons' keys.
HACCEL buildKeys();
// Fills File > Recent files with the paths as the desktop shows them, most recent first, as
// many as the list keeps; one item, disabled, says that the list is empty.
void fillRecentFiles(HMENU recent, const std::vector<std::string>& shownPaths);
// The 0-based place in the list of recent files of the item with that ID, or -1.
int recentFileOf(int id);
// The command of a menu item, a key or a button by its ID; None for any other ID.
workbench::design::Command commandOf(int id);

} // namespace main_menu
