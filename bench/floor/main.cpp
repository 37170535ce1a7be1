// vardimo-floor: reads a text (a file, or standard input), splits it at '\n', joins it again
// and writes it to standard output. It is the floor of any line filter: the benchmarks time
// vardimo-cli against it, built with the same flags and the same input and output helpers.

#include "platform_io.h"
#include "split_join.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr const char* program = "vardimo-floor";

// The whole input; for a file, read into a string of its size at once.
bool readAll(const std::string& file, std::string& text) {
    const bool standardInput = file.empty() || file == "-";
    std::FILE* input = standardInput ? stdin : platform::openForReading(file);
    if (input == nullptr) {
        std::fprintf(stderr, "%s: cannot read '%s': %s\n", program, file.c_str(),
                     std::strerror(errno));
        return false;
    }
    if (!standardInput) {
        std::error_code ignored;
        const auto size = std::filesystem::file_size(platform::pathFromUtf8(file), ignored);
        if (!ignored) {
            text.reserve(static_cast<std::size_t>(size));
        }
    }
    constexpr std::size_t chunk = std::size_t{1} << 20;
    const auto buffer = std::make_unique_for_overwrite<char[]>(chunk);
    std::size_t got;
    while ((got = std::fread(buffer.get(), 1, chunk, input)) > 0) {
        text.append(buffer.get(), got);
    }
    const bool ok = !std::ferror(input);
    if (!ok) {
        std::fprintf(stderr, "%s: cannot read '%s': %s\n", program,
                     standardInput ? "<stdin>" : file.c_str(), std::strerror(errno));
    }
    if (!standardInput) {
        std::fclose(input);
    }
    return ok;
}

} // namespace

int programMain(const std::vector<std::string>& arguments) {
    if (arguments.size() > 1) {
        std::fprintf(stderr, "usage: %s [FILE]\n", program);
        return 2;
    }
    std::string text;
    if (!readAll(arguments.empty() ? std::string() : arguments[0], text)) {
        return 1;
    }
    const std::string joined = bench::splitAndJoin(text);
    if (std::fwrite(joined.data(), 1, joined.size(), stdout) != joined.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program,
                     std::strerror(errno));
        return 1;
    }
    return 0;
}
