// vardimo-gen: writes a generated data block source of a given number of lines to standard
// output, for measuring the filter and the window by hand.

#include "platform_io.h"
#include "source_generator.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kUsage =
    "usage: vardimo-gen [--seed N] [--crlf] LINES\n"
    "       vardimo-gen [--seed N] [--crlf] --export MEMBERS [--blocks N]\n"
    "Writes a realistic S7 data block source of exactly LINES lines to standard output.\n"
    "With --export, N data blocks (default 1) of MEMBERS members each, in the shape of a\n"
    "project export: every member is assigned in BEGIN.\n"
    "  --seed N  another text of the same size (default 1)\n"
    "  --crlf    end the lines with CR LF\n";

// Accepts the text only when all of it is a decimal number that fits 64 bits. "12x" stops before
// the end and is refused, as are a sign, a leading space and an overflow. Since "12x" still stores
// 12, value counts only when the result is true.
bool parseNumber(std::string_view text, std::uint64_t& value) {
    const auto* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && !text.empty();
}

// Returns the exit code 2 so that callers can report and leave in one statement. The lengths are
// passed because a string_view need not end in a null character.
int usageError(std::string_view message) {
    std::fprintf(stderr, "vardimo-gen: %.*s\n%.*s", static_cast<int>(message.size()),
                 message.data(), static_cast<int>(kUsage.size()), kUsage.data());
    return 2;
}

} // namespace

// Entered through platform_main.cpp, which makes standard output binary: the text goes out
// byte for byte, LF or CR LF as asked, on Windows too.
int programMain(const std::vector<std::string>& arguments) {
    sourcegen::Options options;
    sourcegen::ExportOptions exportOptions;
    bool exportShape = false;
    bool haveLines = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view arg = arguments[i];
        std::uint64_t number = 0;
        if (arg == "--help") {
            std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
            return 0;
        } else if (arg == "--crlf") {
            // The line end and seed are gathered in options for both shapes and copied to the
            // export options after the loop, so the order of arguments does not matter.
            options.crlf = true;
        } else if (arg == "--seed") {
            // The bound is tested first, so an option at the very end never reads past the
            // arguments. Zero is a valid seed, unlike a count of members or blocks.
            if (i + 1 == arguments.size() || !parseNumber(arguments[i + 1], number)) {
                return usageError("--seed needs a number");
            }
            options.seed = number;
            // Steps over the value just used; otherwise the next turn would take it for LINES.
            ++i;
        } else if (arg == "--export" || arg == "--blocks") {
            if (i + 1 == arguments.size() || !parseNumber(arguments[i + 1], number) ||
                number == 0) {
                return usageError(std::string(arg) + " needs a number above 0");
            }
            if (arg == "--export") {
                exportOptions.membersPerBlock = static_cast<std::size_t>(number);
                // Only --export selects the export shape; --blocks merely sets a count for it.
                exportShape = true;
            } else {
                exportOptions.blocks = static_cast<std::size_t>(number);
            }
            // Accepts one bare number. A second one, or an unknown option, falls through to the
            // error below.
            ++i;
        } else if (!haveLines && parseNumber(arg, number)) {
            options.lines = static_cast<std::size_t>(number);
            haveLines = true;
        } else {
            return usageError("unexpected argument");
        }
    }
    // Exactly one of the two must be given. Equal flags mean both or neither, and haveLines then
    // tells which message fits.
    if (exportShape == haveLines) {
        return usageError(haveLines ? "LINES and --export exclude each other"
                                    : "the number of lines is missing");
    }

    exportOptions.seed = options.seed;
    exportOptions.crlf = options.crlf;
    const sourcegen::Source source =
        exportShape ? sourcegen::generateExport(exportOptions) : sourcegen::generate(options);
    // fwrite may leave text in the buffer, so a full disk can show up only at the flush; both must
    // succeed for exit code 0.
    if (std::fwrite(source.text.data(), 1, source.text.size(), stdout) != source.text.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "vardimo-gen: cannot write to standard output: %s\n",
                     std::strerror(errno));
        return 1;
    }
    return 0;
}
