// Files dropped on the main window (WM_DROPFILES): the window opens the first of them, as the
// Qt window does.
#pragma once

#include <optional>
#include <string>
#include <windows.h>
// shellapi.h needs windows.h before it
#include <shellapi.h>

// The first file of the drop, in UTF-8, and the drop handed back to the system; nothing for a
// drop without a file name.
std::optional<std::string> firstDroppedFile(HDROP drop);
