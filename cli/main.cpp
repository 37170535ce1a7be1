// vardimo-cli: the data block transformation as a filter, for scripts and batch work. It
// streams: text outside data blocks goes out as it is read, each block once its
// END_DATA_BLOCK has been read, so a source of any size costs little more memory than its
// largest block.

#include "datablock.h"
#include "file_patterns.h"
#include "large_memory.h"
#include "messages.h"
#include "options.h"
#include "platform_io.h"
#include "stream.h"
#include "unified_diff.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr const char* program = "vardimo-cli";
// The most memory set aside ahead for a file's text: beyond it, the text is gathered as it
// comes.
constexpr std::uintmax_t maxExpected = std::uintmax_t{1} << 30;

bool readsStandardInput(const std::string& file) {
    return file.empty() || file == "-";
}

// Writes the report of each block as it is read: "FILE:LINE: summary", and with --verbose a
// line for each assignment kept as declared.
class ReportPrinter {
  public:
    // With `held`, the lines are kept there instead of printed, until it is known that they
    // stand.
    ReportPrinter(std::string source, bool verbose, std::string* held = nullptr)
        : source_(std::move(source)), verbose_(verbose), held_(held) {}

    void block(const datablock::BlockReport& block) {
        line(block.firstLine, datablock::summaryLine(block));
        if (verbose_) {
            for (const datablock::KeptAssignment& kept : block.kept) {
                line(kept.line, datablock::describe(kept));
            }
        }
    }

    // For a text without any data block: why there is nothing to report.
    void noBlock(bool emptyText) {
        print(source_ + ": " + std::string(datablock::noBlockSummary(emptyText)) + "\n");
    }

  private:
    void line(std::size_t number, const std::string& text) {
        print(source_ + ":" + std::to_string(number) + ": " + text + "\n");
    }

    void print(const std::string& text) {
        if (held_) {
            *held_ += text;
        } else {
            platform::writeMessage(stderr, text);
        }
    }

    std::string source_;
    bool verbose_;
    std::string* held_;
};

// --check's listing, block by block as they are read: "FILE:LINE: block: 11 of 12 values
// would change", and with --verbose each value that would change or that its type cannot
// hold, and each member that BEGIN does not assign.
class CheckPrinter {
  public:
    CheckPrinter(std::string source, bool verbose)
        : source_(std::move(source)), verbose_(verbose) {}

    void block(const datablock::BlockReport& block) {
        valuesChange_ = valuesChange_ || block.valuesChanged > 0;
        if (block.outcome != datablock::BlockOutcome::Processed ||
            (block.valuesChanged == 0 && block.valuesNotFitting == 0 && block.unassigned.empty())) {
            return; // nothing to say of it
        }
        line(block.firstLine, datablock::comparisonLine(block));
        if (!verbose_) {
            return;
        }
        for (const datablock::AppliedValue& value : block.applied) {
            if (value.elements > 0 || (!value.changes && value.fit == datablock::ValueFit::Fits)) {
                continue; // an array whose elements follow, or a value that stays
            }
            line(value.line,
                 datablock::shownInReport(value.path) + ": " + datablock::describe(value));
        }
        for (const datablock::UnassignedMember& member : block.unassigned) {
            line(member.line, datablock::shownInReport(member.path) +
                                  ": not assigned in BEGIN, keeps its initial value");
        }
    }

    bool valuesChange() const { return valuesChange_; }

  private:
    void line(std::size_t number, const std::string& text) {
        platform::writeMessage(stderr, source_ + ":" + std::to_string(number) + ": " + text + "\n");
    }

    std::string source_;
    bool verbose_;
    bool valuesChange_ = false;
};

// Feeds the named file (a UTF-8 name), or standard input for "" and "-", to `stream`, and
// each piece also to `tap` when given; on failure prints why and returns false.
bool readInto(const std::string& file, datablock::StreamProcessor& stream,
              const std::function<void(std::string_view)>& tap = {}) {
    const bool standardInput = readsStandardInput(file);
    std::FILE* input = standardInput ? stdin : platform::openForReading(file);
    if (input == nullptr) {
        platform::printMessage(stderr, "%s: cannot read '%s': %s\n", program, file.c_str(),
                               std::strerror(errno));
        return false;
    }
    if (!standardInput) {
        std::error_code unknown;
        const std::uintmax_t size =
            std::filesystem::file_size(platform::pathFromUtf8(file), unknown);
        if (!unknown) {
            stream.expect(static_cast<std::size_t>(std::min<std::uintmax_t>(size, maxExpected)));
        }
    }
    // Read in pieces straight into the stream's own memory.
    constexpr std::size_t chunk = std::size_t{1} << 20;
    for (;;) {
        const std::span<char> room = stream.room(chunk);
        const std::size_t got = std::fread(room.data(), 1, room.size(), input);
        if (got == 0) {
            break;
        }
        if (tap) {
            tap(std::string_view(room.data(), got));
        }
        stream.feedWritten(got);
    }
    const bool ok = !std::ferror(input);
    const int error = errno;
    if (!standardInput) {
        std::fclose(input);
    }
    if (!ok) {
        if (standardInput) {
            platform::printMessage(stderr, "%s: cannot read standard input: %s\n", program,
                                   std::strerror(error));
        } else {
            platform::printMessage(stderr, "%s: cannot read '%s': %s\n", program, file.c_str(),
                                   std::strerror(error));
        }
    }
    return ok;
}

void reportWriteFailure(const platform::OutputSink& out) {
    if (out.toStandardOutput()) {
        platform::printMessage(stderr, "%s: cannot write to standard output: %s\n", program,
                               out.error().c_str());
    } else {
        platform::printMessage(stderr, "%s: cannot write '%s': %s\n", program, out.name().c_str(),
                               out.error().c_str());
    }
}

datablock::Options processingOptions(const cli::Options& options) {
    datablock::Options processing;
    processing.carryArraysAndStructures = options.all;
    processing.listKept = options.verbose; // the summary lines need only the counts
    return processing;
}

// Processes `file` ("" for standard input) into `out`, which is open; the report goes to
// standard error. Returns the exit status: 0, or 1 when reading or writing failed. With
// `onlyWhenChanged`, `out` is left as it was when no line changes.

int processInto(const std::string& file, platform::OutputSink& out, const cli::Options& options,
                bool onlyWhenChanged) {
    const datablock::Options processing = processingOptions(options);
    const bool standardInput = readsStandardInput(file);
    ReportPrinter printer(standardInput ? "<stdin>" : file, options.verbose);
    datablock::StreamProcessor stream(
        processing, [&](std::string_view bytes) { return out.write(bytes); },
        [&](const datablock::BlockReport& block) { printer.block(block); });
    if (!readInto(file, stream)) {
        out.abandon(); // the output file, if any, is left as it was
        return 1;
    }
    const bool written = stream.finish();
    if (written && onlyWhenChanged && !stream.changed()) {
        out.abandon();
    } else if (!written || !out.commit()) {
        reportWriteFailure(out);
        return 1;
    }
    if (stream.blocks() == 0) {
        printer.noBlock(stream.emptyText());
    }
    return 0;
}

// Fails on a missing file before an output file is even begun. A folder opens for reading
// on POSIX and fails only at its first read: it is refused here, so that -i says it cannot
// read a folder instead of that it cannot write one.
bool readable(const std::string& file) {
    std::error_code unknown;
    if (std::filesystem::is_directory(platform::pathFromUtf8(file), unknown)) {
        platform::printMessage(stderr, "%s: cannot read '%s': %s\n", program, file.c_str(),
                               std::strerror(EISDIR));
        return false;
    }
    std::FILE* probe = platform::openForReading(file);
    if (probe == nullptr) {
        platform::printMessage(stderr, "%s: cannot read '%s': %s\n", program, file.c_str(),
                               std::strerror(errno));
        return false;
    }
    std::fclose(probe);
    return true;
}

bool opened(platform::OutputSink& out) {
    if (out.open()) {
        return true;
    }
    if (out.readOnly()) {
        platform::printMessage(stderr, "%s: %s is read-only\n", program, out.name().c_str());
    } else {
        reportWriteFailure(out);
    }
    return false;
}

// -i on a file marked read-only: it is processed without writing anything, and it is an
// error only when its text would change. Its report is printed only when it would not: the
// values it names were not written.
int checkUnchangedInPlace(const std::string& file, const cli::Options& options) {
    std::string report;
    ReportPrinter printer(file, options.verbose, &report);
    datablock::StreamProcessor stream(
        processingOptions(options), [](std::string_view) { return true; },
        [&](const datablock::BlockReport& block) { printer.block(block); });
    if (!readInto(file, stream)) {
        return 1;
    }
    stream.finish();
    if (stream.changed()) {
        platform::printMessage(stderr, "%s: %s is read-only\n", program, file.c_str());
        return 1;
    }
    if (stream.blocks() == 0) {
        printer.noBlock(stream.emptyText());
    }
    platform::writeMessage(stderr, report);
    return 0;
}

// -i: each file in turn replaced by its processed text; a file that fails is reported and
// left as it was, and the others go on.
int processInPlace(const cli::Options& options) {
    int status = 0;
    for (const std::string& file : options.files) {
        if (!readable(file)) {
            status = 1;
            continue;
        }
        if (platform::isReadOnly(file)) {
            status = std::max(status, checkUnchangedInPlace(file, options));
            continue;
        }
        platform::OutputSink out(file);
        if (!opened(out) || processInto(file, out, options, true) != 0) {
            status = 1;
        }
    }
    return status;
}

// --check and --diff for one file: processes it without writing the text; the diff goes to
// `out` when given, the listing (or with --diff alone the report) to standard error.
// Returns 0, or 1 when reading or writing failed; `valuesChange` tells whether any value
// would. `out` is shared by every file of the run: once a write to it has failed, every later
// file's diff fails on it too, and `writeFailureTold` keeps that one failure from being told
// again for each.
int compareFile(const std::string& file, platform::OutputSink* out, const cli::Options& options,
                bool& valuesChange, bool& writeFailureTold) {
    datablock::Options processing;
    processing.carryArraysAndStructures = options.all;
    processing.compareValues = options.check;
    processing.listKept = options.verbose && !options.check; // only the report lists them
    const std::string source = readsStandardInput(file) ? "<stdin>" : file;
    ReportPrinter printer(source, options.verbose);
    CheckPrinter checker(source, options.verbose);
    std::optional<cli::UnifiedDiff> diff;
    if (out != nullptr) {
        diff.emplace(source, [out](std::string_view bytes) { return out->write(bytes); });
    }
    datablock::StreamProcessor stream(
        processing,
        [&](std::string_view bytes) {
            if (diff) {
                diff->processed(bytes);
            }
            return true;
        },
        [&](const datablock::BlockReport& block) {
            if (options.check) {
                checker.block(block);
            } else {
                printer.block(block);
            }
        });
    std::function<void(std::string_view)> tap;
    if (diff) {
        tap = [&](std::string_view bytes) { diff->original(bytes); };
    }
    if (!readInto(file, stream, tap)) {
        return cli::exitFailed;
    }
    stream.finish();
    if (diff && !diff->finish()) {
        if (!writeFailureTold) {
            reportWriteFailure(*out);
            writeFailureTold = true;
        }
        return cli::exitFailed;
    }
    if (stream.blocks() == 0 && !options.check) {
        printer.noBlock(stream.emptyText());
    }
    valuesChange = checker.valuesChange();
    return cli::exitDone;
}

// --check and --diff over the file, standard input or -i's list of files: no file is
// replaced; the diff of every file goes to standard output or -o's OUTPUT.
int compareFiles(const cli::Options& options) {
    std::vector<std::string> files = options.files;
    if (files.empty()) {
        files.emplace_back();
    }
    std::optional<platform::OutputSink> out;
    if (options.diff) {
        out.emplace(options.output);
        const std::string& file = files.front();
        if (!out->toStandardOutput() &&
            (readsStandardInput(file) ? platform::standardInputIs(out->name())
                                      : platform::sameFile(file, out->name()))) {
            platform::printMessage(
                stderr, "%s: will not write onto the input: '%s' is the file being read\n", program,
                out->name().c_str());
            return cli::exitUsage;
        }
        if ((!options.inPlace && !readsStandardInput(file) && !readable(file)) || !opened(*out)) {
            return cli::exitFailed;
        }
    }
    int status = cli::exitDone;
    bool valuesChange = false;
    bool writeFailureTold = false;
    for (const std::string& file : files) {
        if (!readsStandardInput(file) && !readable(file)) {
            status = cli::exitFailed;
            continue;
        }
        bool fileChanges = false;
        if (compareFile(file, out ? &*out : nullptr, options, fileChanges, writeFailureTold) !=
            cli::exitDone) {
            status = cli::exitFailed;
        }
        valuesChange = valuesChange || fileChanges;
    }
    if (out) {
        if (status != cli::exitDone && !options.inPlace) {
            out->abandon(); // as -o: a run that fails leaves OUTPUT as it was
        } else if (!out->commit()) {
            if (!writeFailureTold) {
                reportWriteFailure(*out);
            }
            status = cli::exitFailed;
        }
    }
    if (status != cli::exitDone) {
        return status;
    }
    return options.check && valuesChange ? cli::exitValuesChange : cli::exitDone;
}

} // namespace

int programMain(const std::vector<std::string>& arguments) {
    // A text of many blocks gives many report lines: write them in large chunks.
    static char reportBuffer[1 << 16];
    std::setvbuf(stderr, reportBuffer, _IOFBF, sizeof reportBuffer);
    // A large block is held whole, in fresh memory: large pages fault it in far faster.
    datablock::setLargeMemoryAdvice(platform::adviseLargePages);

    cli::Options options;
    std::string error;
    if (!cli::parseOptions(arguments, options, error)) {
        platform::printMessage(stderr, "%s: %s\nTry '%s --help'.\n", program, error.c_str(),
                               program);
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
    // cmd.exe and PowerShell hand `*.awl` on as it is: the program expands it.
    const platform::FileArguments named = platform::expandFilePatterns(options.files);
    for (const std::string& pattern : named.unmatched) {
        platform::printMessage(stderr, "%s: no file matches '%s'\n", program, pattern.c_str());
    }
    const int patternStatus = named.unmatched.empty() ? 0 : 1;
    options.files = named.files;
    if (!options.inPlace && options.files.size() > 1) {
        platform::printMessage(stderr,
                               "%s: several FILEs are processed only in place, with -i: got '%s' "
                               "and '%s'\nTry '%s --help'.\n",
                               program, options.files[0].c_str(), options.files[1].c_str(),
                               program);
        return 2;
    }
    if (patternStatus != 0 && options.files.empty()) {
        return patternStatus;
    }
    if (options.check || options.diff) {
        // A usage error still wins; a pattern that matched nothing is a failure, as an
        // unreadable file is, and wins over "values would change".
        const int status = compareFiles(options);
        return status == 2 || patternStatus == 0 ? status : patternStatus;
    }
    if (options.inPlace) {
        return std::max(patternStatus, processInPlace(options));
    }

    const std::string file = options.file();
    platform::OutputSink out(options.output);
    // `FILE >> FILE` would read back its own output, and `FILE > FILE` has lost the source.
    if (out.toStandardOutput() && platform::standardOutputIsInput(file)) {
        platform::printMessage(stderr, "%s: %s: input file is output file\n", program,
                               readsStandardInput(file) ? "-" : file.c_str());
        return 2;
    }
    // Replacing the input would lose the source it came from: whatever the spelling or link.
    if (!out.toStandardOutput() &&
        (readsStandardInput(file) ? platform::standardInputIs(out.name())
                                  : platform::sameFile(file, out.name()))) {
        platform::printMessage(stderr,
                               "%s: will not write onto the input: '%s' is the file being read\n",
                               program, out.name().c_str());
        return 2;
    }
    if ((!readsStandardInput(file) && !readable(file)) || !opened(out)) {
        return 1;
    }
    return processInto(file, out, options, false);
}
