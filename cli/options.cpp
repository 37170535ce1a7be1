#include "options.h"

namespace cli {

bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    bool onlyFiles = false;
    bool haveFile = false;
    for (const std::string& arg : args) {
        if (!onlyFiles && arg == "--") {
            onlyFiles = true;
        } else if (!onlyFiles && (arg == "--help" || arg == "-h")) {
            options.help = true;
        } else if (!onlyFiles && arg == "--version") {
            options.version = true;
        } else if (!onlyFiles && (arg == "--verbose" || arg == "-v")) {
            options.verbose = true;
        } else if (!onlyFiles && arg.size() > 1 && arg[0] == '-') {
            error = "unknown option '" + arg + "'";
            return false;
        } else if (haveFile) {
            error = "only one FILE may be given, got '" + options.file + "' and '" + arg + "'";
            return false;
        } else {
            options.file = arg;
            haveFile = true;
        }
    }
    return true;
}

std::string usage() {
    return "Usage: vardimo-cli [--verbose] [FILE]\n"
           "Writes the S7 data block source in FILE (or standard input when FILE is absent\n"
           "or -) to standard output, with every member declaration carrying, as its\n"
           "initial value, the actual value that the block's BEGIN section assigns to it.\n"
           "Lines that take no value pass through byte for byte. No file is ever written.\n"
           "\n"
           "The report goes to standard error: one line per data block.\n"
           "\n"
           "Options:\n"
           "  -v, --verbose  also report each assignment that was not applied, as FILE:LINE\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "\n"
           "Exit status: 0 when the text was processed (even if nothing took a value),\n"
           "1 when FILE cannot be read or the output cannot be written, 2 on a usage error.\n";
}

} // namespace cli
