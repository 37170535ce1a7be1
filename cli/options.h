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

} // namespace cli
