// Starts a program the way a script would, but without a shell: the command-line tests' way
// of running vardimo-cli. The one place in the tests for platform calls (posix_spawn on POSIX,
// CreateProcessW on Windows).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The program, its arguments and where its standard streams go.
struct ChildCommand {
    std::filesystem::path program;
    std::vector<std::string> arguments; // after the program name, UTF-8
    std::filesystem::path input;        // standard input reads this file
    std::filesystem::path output;       // standard output replaces this file
    std::filesystem::path errors;       // standard error replaces this file
    // POSIX only, 0 for none: the largest file the child may write (RLIMIT_FSIZE), to make its
    // writes fail part way through.
    std::uint64_t fileSizeLimit = 0;
    // Standard output is appended to `output` instead (`>>`).
    bool appendOutput = false;
    // Windows only: the child gets a console of its own, without a window, as in a cmd.exe
    // window. cmd.exe needs it to hand its standard streams on to the programs it starts.
    bool console = false;
    // POSIX only, 0 for none: how many files the child may hold open at once (RLIMIT_NOFILE),
    // to show that it closes each file it is done with.
    std::uint64_t openFilesLimit = 0;
    // POSIX only: the child starts with its standard input closed (`0<&-`), and `input` is not
    // opened; the first file it opens then gets descriptor 0.
    bool closedInput = false;
};

// Runs the command in the current folder and waits for it. Returns its exit status, or -1
// when it could not be started or did not exit normally (`why` then says what happened).
int runChild(const ChildCommand& command, std::string& why);

} // namespace testing_support
