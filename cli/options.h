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
    std::string file;     // the file to read; empty or "-" for standard input
    std::string output;   // -o, --output: the file to write; empty or "-" for standard output
};

// Reads the arguments after the program name. On a usage error returns false and sets
// `error` to a message such as "unknown option '--x'".
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

// The text of --help.
std::string usage();

} // namespace cli
