// Runs the built vardimo-cli as a script would, with its standard streams on files of the
// test's choosing, for the tests of its exits and targets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);
// A new empty folder in the temporary folder, named after `what` and a random number, so that
// test programs that run at the same time (two builds' tests on one machine) never share one.
std::filesystem::path freshFolder(const std::string& what);
// The names in a folder, to show that a run left no temporary file behind.
std::set<std::string> namesIn(const std::filesystem::path& folder);

struct FilterRun {
    std::vector<std::string> arguments;
    std::filesystem::path folder;         // where it runs
    std::filesystem::path standardInput;  // a file, a device or a folder
    std::filesystem::path standardOutput; // a file or a device
    std::uint64_t fileSizeLimit = 0;      // POSIX: see ChildCommand
    std::uint64_t openFilesLimit = 0;     // POSIX: see ChildCommand
    bool closedStandardInput = false;     // POSIX: see ChildCommand::closedInput
};

struct FilterOutcome {
    int exitCode = -1;
    std::string err;
};

// Runs vardimo-cli; standard error goes to `errors`, read back into the outcome.
FilterOutcome runFilter(const FilterRun& run, const std::filesystem::path& errors);

} // namespace testing_support
