// vardimo-cli: the data block transformation as a filter, for scripts and batch work.

#include "datablock.h"
#include "options.h"
#include "platform_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* program = "vardimo-cli";

// Reads all of `stream`; false with errno set on a read error.
bool readAll(std::FILE* stream, std::string& text) {
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
        text.append(buffer, got);
    }
    return !std::ferror(stream);
}

bool readsStandardInput(const cli::Options& options) {
    return options.file.empty() || options.file == "-";
}

// Reads the named file (a UTF-8 name), or standard input for "" and "-"; on failure prints why
// and returns false.
bool readInput(const std::string& file, std::string& text) {
    if (file.empty() || file == "-") {
        if (readAll(stdin, text)) {
            return true;
        }
        std::fprintf(stderr, "%s: cannot read standard input: %s\n", program, std::strerror(errno));
        return false;
    }
    std::FILE* stream = platform::openForReading(file);
    std::error_code sizeError;
    std::uintmax_t size = std::filesystem::file_size(platform::pathFromUtf8(file), sizeError);
    if (stream && !sizeError) {
        text.reserve(static_cast<std::size_t>(size)); // no growing copies of a large text
    }
    bool ok = stream && readAll(stream, text);
    int error = errno;
    if (stream) {
        std::fclose(stream);
    }
    if (!ok) {
        std::fprintf(stderr, "%s: cannot read '%s': %s\n", program, file.c_str(),
                     std::strerror(error));
    }
    return ok;
}

// Writes the lines joined with '\n', the rewritten ones in place of their originals.
bool writeProcessed(const std::vector<std::string_view>& lines, const datablock::Report& report,
                    platform::OutputSink& out) {
    bool first = true;
    datablock::forEachProcessedLine(lines, report, [&](std::string_view line) {
        if (!first) {
            out.write("\n");
        }
        first = false;
        out.write(line);
    });
    return out.commit();
}

void printReport(const std::string& source, const datablock::Report& report, bool verbose) {
    if (report.blocks.empty()) {
        std::fprintf(stderr, "%s: %s\n", source.c_str(), datablock::summaryLine(report).c_str());
        return;
    }
    for (const datablock::BlockReport& block : report.blocks) {
        std::fprintf(stderr, "%s:%zu: %s\n", source.c_str(), block.firstLine,
                     datablock::summaryLine(block).c_str());
        if (!verbose) {
            continue;
        }
        for (const datablock::KeptAssignment& kept : block.kept) {
            std::fprintf(stderr, "%s:%u: %s\n", source.c_str(), static_cast<unsigned>(kept.line),
                         datablock::describe(kept).c_str());
        }
    }
}

} // namespace

int programMain(const std::vector<std::string>& arguments) {
    // A text of many blocks gives many report lines: write them in large chunks.
    static char reportBuffer[1 << 16];
    std::setvbuf(stderr, reportBuffer, _IOFBF, sizeof reportBuffer);

    cli::Options options;
    std::string error;
    if (!cli::parseOptions(arguments, options, error)) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program, error.c_str(), program);
        return 2;
    }
    if (options.help) {
        std::fputs(cli::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s %s\n", program, VARDIMO_VERSION);
        return 0;
    }

    platform::OutputSink out(options.output);
    // Replacing the input would lose the source it came from: whatever the spelling or link.
    if (!out.toStandardOutput() &&
        (readsStandardInput(options) ? platform::standardInputIs(out.name())
                                     : platform::sameFile(options.file, out.name()))) {
        std::fprintf(stderr, "%s: will not write onto the input: '%s' is the file being read\n",
                     program, out.name().c_str());
        return 2;
    }

    std::string text;
    if (!readInput(options.file, text)) {
        return 1;
    }
    std::vector<std::string_view> lines = datablock::splitLines(text);
    datablock::Report report = datablock::analyse(lines);
    if (!out.open() || !writeProcessed(lines, report, out)) {
        if (out.toStandardOutput()) {
            std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program,
                         out.error().c_str());
        } else {
            std::fprintf(stderr, "%s: cannot write '%s': %s\n", program, out.name().c_str(),
                         out.error().c_str());
        }
        return 1;
    }
    std::string source = options.file.empty() || options.file == "-" ? "<stdin>" : options.file;
    printReport(source, report, options.verbose);
    return 0;
}
