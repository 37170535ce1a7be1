// Whole files as the windows read and write them: the same on every platform and in both
// windows, at any path length. The windows' desktops hand these to the workbench.
#pragma once

#include <string>

namespace platform {

struct WholeFile {
    bool ok = false;
    std::string bytes;
    std::string error; // when not ok, the system's words ("No such file or directory")
};

// The file's bytes as they are on disk.
WholeFile readWholeFile(const std::string& path);

// Writes the whole file, or leaves the one there as it was; the system's words when not.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error);

// Whether something of that name exists (a link that leads nowhere too).
bool nameExists(const std::string& path);

} // namespace platform
