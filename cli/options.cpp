#include "options.h"

#include <string_view>

namespace cli {

bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    bool onlyFiles = false;
    bool haveOutput = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!onlyFiles && (arg == "-o" || arg == "--output" || arg.starts_with("--output="))) {
            // The word after -o is the file name even when it starts with '-', as with getopt.
            std::string name;
            if (arg.starts_with("--output=")) {
                name = arg.substr(std::string_view("--output=").size());
            } else if (i + 1 < args.size()) {
                name = args[++i];
            } else {
                error = "option '" + arg + "' needs a file name";
                return false;
            }
            if (name.empty()) {
                error = "the output file name is empty";
                return false;
            }
            if (haveOutput) {
                error = "only one output file may be given, got '" + options.output + "' and '" +
                        name + "'";
                return false;
            }
            options.output = name;
            haveOutput = true;
        } else if (!onlyFiles && arg == "--") {
            onlyFiles = true;
        } else if (!onlyFiles && (arg == "--help" || arg == "-h" || arg == "/?")) {
            options.help = true;
        } else if (!onlyFiles && arg == "--version") {
            options.version = true;
        } else if (!onlyFiles && (arg == "--verbose" || arg == "-v")) {
            options.verbose = true;
        } else if (!onlyFiles && arg == "--all") {
            options.all = true;
        } else if (!onlyFiles && arg == "--check") {
            options.check = true;
        } else if (!onlyFiles && arg == "--diff") {
            options.diff = true;
        } else if (!onlyFiles && (arg == "-i" || arg == "--in-place")) {
            options.inPlace = true;
        } else if (!onlyFiles && arg.size() > 1 && arg[0] == '-') {
            error = "unknown option '" + arg + "'";
            return false;
        } else {
            options.files.push_back(arg);
        }
    }
    if (options.help || options.version) {
        return true;
    }
    if (options.check && !options.diff && haveOutput) {
        error = "--check writes nothing: it takes no -o (--output), except with --diff";
        return false;
    }
    if (options.inPlace && haveOutput) {
        error = "-i (--in-place) and -o (--output) exclude each other";
        return false;
    }
    if (options.inPlace && options.files.empty()) {
        error = "-i (--in-place) needs the files to replace";
        return false;
    }
    if (options.inPlace) {
        for (const std::string& file : options.files) {
            if (file == "-") {
                error = "-i (--in-place) replaces files, not standard input";
                return false;
            }
        }
    }
    if (!options.inPlace && options.files.size() > 1) {
        error = "several FILEs are processed only in place, with -i: got '" + options.files[0] +
                "' and '" + options.files[1] + "'";
        return false;
    }
    return true;
}

std::string usage() {
    return "Usage: vardimo-cli [--all] [--verbose] [-o OUTPUT] [FILE]\n"
           "  or:  vardimo-cli [--all] [--verbose] -i FILE...\n"
           "  or:  vardimo-cli --check [--diff] [--all] [--verbose] [FILE | -i FILE...]\n"
           "  or:  vardimo-cli --diff [--all] [-o OUTPUT] [FILE | -i FILE...]\n"
           "Writes the S7 data block source in FILE (or standard input when FILE is absent\n"
           "or -) to standard output or OUTPUT, with every member declaration carrying, as\n"
           "its initial value, the actual value that the block's BEGIN section assigns to it.\n"
           "Lines that take no value pass through byte for byte. With -i, each FILE in turn\n"
           "is replaced by its processed text: a whole project in one call,\n"
           "  vardimo-cli -i export/*.awl\n"
           "\n"
           "The report goes to standard error: one line per data block, as FILE:LINE.\n"
           "\n"
           "Options:\n"
           "      --all            also carry the values of arrays, as their lists of initial\n"
           "                       values, and of the members of nested structures\n"
           "      --check          write nothing, and compare each value that processing\n"
           "                       would apply with the initial value it replaces, by what\n"
           "                       the two mean (1.5 = 1.500000e+000, W#16#00FF = 16#ff,\n"
           "                       T#1M = T#60S); lists each block whose values would change,\n"
           "                       and with --verbose each such value as\n"
           "                       FILE:LINE: MEMBER: BEFORE -> AFTER (LINE its declaration),\n"
           "                       each value its type cannot hold and each member that\n"
           "                       BEGIN does not assign. With -i, the files stay as they are\n"
           "      --diff           write, instead of the text, a unified diff of the lines\n"
           "                       processing would change (empty when none would), which\n"
           "                       applies with 'patch -p1' or 'git apply'; with -i, one diff\n"
           "                       of all the files to standard output, and no file replaced\n"
           "  -i, --in-place       replace each FILE by its processed text, only when the\n"
           "                       text changes, through a temporary file as with -o; a\n"
           "                       file that fails is reported and the others go on\n"
           "  -o, --output OUTPUT  write the result to the file OUTPUT, byte for byte, instead\n"
           "                       of standard output (- for standard output). OUTPUT is\n"
           "                       replaced only once the whole result is written; it may\n"
           "                       not be the input file, nor a read-only file\n"
           "  -v, --verbose        also report each assignment that was not applied, as\n"
           "                       FILE:LINE\n"
           "  -h, --help, /?       show this help and exit\n"
           "      --version        show the version and exit\n"
           "\n"
           "Exit status: 0 when the text was processed (even if nothing took a value),\n"
           "1 when a FILE cannot be read or the output cannot be written (with -i, the\n"
           "other files are still processed), 2 on a usage error (OUTPUT naming the input\n"
           "file, several FILEs without -i, -i with -o included). With --check: 0 when no\n"
           "value would change, 3 when values would change, and 1 and 2 as above, which\n"
           "win over 3. --diff alone exits as processing does.\n";
}

} // namespace cli
