// The window's Open and Save dialogs, with the design's titles and file filters.
#pragma once

#include <optional>
#include <string>
#include <windows.h>

namespace file_dialogs {

// The source file the user chooses, starting in `folder`; nothing when the user cancels.
std::optional<std::string> chooseSource(HWND owner, const std::string& folder);
// The file the processed text goes to, `suggested` as the first choice; nothing when the user
// cancels. Replacing a file is asked by the workbench, the same way in every window.
std::optional<std::string> chooseTarget(HWND owner, const std::string& suggested);

} // namespace file_dialogs
