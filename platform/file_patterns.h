// File arguments with wildcards. A POSIX shell expands `*.awl` before the program starts;
// cmd.exe and PowerShell hand it on as it is, so on Windows the program expands it, the same
// way whichever shell started it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FileArguments {
    std::vector<std::string> files;     // the names to process, in order (UTF-8)
    std::vector<std::string> unmatched; // the patterns that matched no file
};

// On Windows, each name whose last part holds `*` (any run of characters) or `?` (any one
// character) stands for the files of its folder whose names match it, without regard to
// case; folders, hidden and system files are left out, as cmd's `for` and PowerShell's
// Get-ChildItem leave them out. The matches keep the folder as the pattern spells it and
// come in name order. Elsewhere the names pass unchanged.
FileArguments expandFilePatterns(const std::vector<std::string>& names);

// The matching rule itself, on UTF-16 names, case folded by the system's table.
bool matchesPattern(std::u16string_view pattern, std::u16string_view name);

} // namespace platform
