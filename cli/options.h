// The command line of vardimo-cli.
#pragma once

#include <string>
#include <vector>

namespace cli {

// What the command line asks for.
struct Options {
    bool help = false;    // --help: print usage and stop
    bool version = false; // --version: print the version and stop
    bool verbose = false; // --verbose: one line per assignment that was not applied
    bool all = false;     // --all: carry arrays and nested structures too
    bool inPlace = false; // -i, --in-place: each file is replaced by its processed text
    // --check: write nothing, list the values that would change, and say by the exit status
    // whether any would.
    bool check = false;
    // --diff: write a unified diff of what processing would change, instead of the text.
    bool diff = false;
    // The files to read, in order; none or "-" for standard input. More than one only with
    // inPlace.
    std::vector<std::string> files;
    std::string output; // -o, --output: the file to write; empty or "-" for standard output

    // The one file to read, "" for standard input, when not in place.
    std::string file() const { return files.empty() ? std::string() : files.front(); }
};

// Reads the arguments after the program name. On a usage error returns false and sets
// `error` to a message such as "unknown option '--x'". "/?" asks for help, as on Windows.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

// The text of --help.
std::string usage();

// The exit statuses.
inline constexpr int exitDone = 0;         // processed; with --check, no value would change
inline constexpr int exitFailed = 1;       // a file could not be read or written
inline constexpr int exitUsage = 2;        // the command line is wrong
inline constexpr int exitValuesChange = 3; // --check: values would change

} // namespace cli
