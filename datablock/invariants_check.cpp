#include "invariants_check.h"

#include "invariants_check_places.h"
#include "invariants_check_report.h"
#include "stream.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <span>
#include <vector>

namespace datablock::checks {
namespace {

// A line shown with its control and non-ASCII bytes escaped, shortened when long.
std::string shown(std::string_view line) {
    // Counts bytes of the line, not of the result: an escaped byte takes four characters, so 160
    // bytes can give 640 between the quotes.
    constexpr std::size_t kLimit = 160;
    std::string out = "\"";
    for (std::size_t i = 0; i < line.size() && i < kLimit; ++i) {
        // Without the cast, a byte such as 0xC3 could be negative where char is signed, and would
        // fail the range test's meaning and print as FFFFFFC3.
        const auto byte = static_cast<unsigned char>(line[i]);
        // The quote and the backslash are escaped too, so a backslash in the message always starts
        // an escape. A tab shows as \x09.
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            out += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    // The byte count belongs to the first branch only. A line of 160 bytes just gets its closing
    // quote; one of 200 ends in "... (200 bytes).
    out += line.size() > kLimit ? "\"... (" + std::to_string(line.size()) + " bytes)" : "\"";
    return out;
}

std::string lineMessage(std::size_t index, std::string_view what, std::string_view got,
                        std::string_view expected) {
    return "line " + std::to_string(index + 1) + ": " + std::string(what) + ": got " + shown(got) +
           ", expected " + shown(expected);
}

// Whether the text holds nothing but spaces, tabs, carriage returns, form and line feeds:
// such a text is told empty.
bool onlyBlanks(std::string_view text) {
    return text.find_first_not_of(" \t\r\f\v\n") == std::string_view::npos;
}

std::string joined(const std::vector<std::string>& lines) {
    // Starting from the line count leaves room for the line feeds, which number one fewer: "ab"
    // and "c" reserve 5 bytes and use 4.
    std::size_t size = lines.size();
    for (const auto& line : lines) {
        size += line.size();
    }
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The line feed goes between lines, never after the last, so a text that ends in one must
        // come in with an empty last line.
        if (i > 0) {
            text += '\n';
        }
        text += lines[i];
    }
    return text;
}

// The block reports a stream hands on, with texts of their own: the stream's live only
// during its call.
struct HeldBlocks {
    std::vector<BlockReport> blocks;
    std::deque<std::string> targets;

    void hold(const BlockReport& block) {
        BlockReport& held = blocks.emplace_back(block);
        for (KeptAssignment& kept : held.kept) {
            kept.target = targets.emplace_back(kept.target);
        }
    }
};

// Processing the text as a stream, in pieces, gives what processing it whole gave: the same
// bytes and block reports, and "changed" exactly when the bytes differ from the text. The
// pieces are fed as copies or, with `inPlace`, written into the stream's own room.
std::string streamViolation(std::string_view text, const Options& options, const std::string& whole,
                            const Report& report, bool compareLists, bool inPlace) {
    // Small pieces and a short read-ahead cut blocks at many points.
    const bool small = text.size() < 65536;
    const std::size_t readAhead = small ? (inPlace ? 1 : 48) : 4096;
    const std::size_t piece = small ? (inPlace ? 13 : 7) : 65536;
    std::string streamed;
    HeldBlocks held;
    StreamProcessor stream(
        options,
        [&](std::string_view bytes) {
            streamed.append(bytes);
            return true;
        },
        [&](const BlockReport& block) { held.hold(block); }, readAhead);
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view next = text.substr(at, piece);
        if (inPlace) {
            const std::span<char> room = stream.room(next.size());
            const std::size_t size = std::min(room.size(), next.size());
            std::copy_n(next.data(), size, room.data());
            stream.feedWritten(size);
            at += size;
        } else {
            stream.feed(next);
            at += next.size();
        }
    }
    const std::string how =
        inPlace ? "processing as a stream written in place" : "processing as a stream";
    if (!stream.finish()) {
        return how + " reports a failed write";
    }
    if (streamed != whole) {
        std::size_t at = 0;
        while (at < streamed.size() && at < whole.size() && streamed[at] == whole[at]) {
            ++at;
        }
        return how + " gives other text, from byte " + std::to_string(at);
    }
    if (stream.changed() != (streamed != text)) {
        return how + (stream.changed() ? " tells a change where the output is the text"
                                       : " tells no change where the output differs");
    }
    if (stream.emptyText() != report.emptyText) {
        return how + " tells an empty text otherwise";
    }
    if (stream.blocks() != held.blocks.size() || held.blocks.size() != report.blocks.size()) {
        return how + " hands on " + std::to_string(held.blocks.size()) + " blocks and counts " +
               std::to_string(stream.blocks()) + ", not " + std::to_string(report.blocks.size());
    }
    if (stream.bytesRead() < text.size()) {
        return how + " reads " + std::to_string(stream.bytesRead()) + " bytes of " +
               std::to_string(text.size());
    }
    for (std::size_t i = 0; i < held.blocks.size(); ++i) {
        if (std::string difference =
                blockDifference(held.blocks[i], report.blocks[i], compareLists);
            !difference.empty()) {
            return how + " reports otherwise: " + difference;
        }
    }
    return {};
}

// Splitting the text at its line breaks and joining the lines again gives the text back.
std::string splitViolation(std::string_view text, const std::vector<std::string_view>& lines) {
    std::string rejoined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Puts back the line feed that splitting took out. A carriage return must therefore have
        // stayed in its line, or the texts differ.
        rejoined += i > 0 ? "\n" : "";
        rejoined += lines[i];
    }
    return rejoined == text ? std::string()
                            : "splitting and joining the lines does not give back the text";
}

// As many lines out as in; each rewritten line is the report's, in line order and without a
// line break; every other line comes out byte for byte.
std::string lineViolation(const std::vector<std::string_view>& lines,
                          const std::vector<std::string>& output, const Report& report) {
    // Comes first because the loop below indexes both lists with the same `i`.
    if (output.size() != lines.size()) {
        return std::to_string(lines.size()) + " lines in, " + std::to_string(output.size()) +
               " lines out";
    }
    std::size_t next = 0; // the next rewritten line of the report
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // `next` moves on only when its line is reached, so an index already passed is a repeat or
        // out of order. With indices 2, 5, 5 the second 5 is caught at i = 6.
        if (next < report.rewritten.size() && report.rewritten[next].index < i) {
            return "rewritten line " + std::to_string(report.rewritten[next].index + 1) +
                   " is out of order";
        }
        if (next < report.rewritten.size() && report.rewritten[next].index == i) {
            const std::string_view rewritten = report.rewritten[next].text;
            // A line feed inside one line would leave the count here unchanged, yet add a line
            // once the output is joined.
            if (rewritten.find('\n') != std::string::npos) {
                return lineMessage(i, "rewritten line holds a line break", rewritten, lines[i]);
            }
            // The input line is not compared here, so a reported rewrite equal to its input
            // passes.
            if (output[i] != rewritten) {
                return lineMessage(i, "output differs from the reported rewrite", output[i],
                                   rewritten);
            }
            ++next;
        } else if (output[i] != lines[i]) {
            return lineMessage(i, "line changed but not reported as rewritten", output[i],
                               lines[i]);
        }
    }
    // Entries left over point past the last line, or repeat or precede it, as no later line was
    // there to catch them.
    if (next != report.rewritten.size()) {
        return "the report names rewritten line " +
               std::to_string(report.rewritten[next].index + 1) + " beyond the text";
    }
    return {};
}

// Another way to the same text gives the same bytes and the same report: `how` names it.
// Reports made with and without the list compare in all but the list.
std::string sameResultViolation(std::string_view how, const std::string& text,
                                const Report& otherReport, const std::string& whole,
                                const Report& report, bool compareLists) {
    if (text != whole) {
        std::size_t at = 0;
        while (at < text.size() && at < whole.size() && text[at] == whole[at]) {
            ++at;
        }
        return std::string(how) + " gives other text, from byte " + std::to_string(at);
    }
    if (std::string difference = reportDifference(otherReport, report, compareLists);
        !difference.empty()) {
        return std::string(how) + " reports otherwise: " + difference;
    }
    return {};
}

// processText() without the rewritten lines' texts: the same text, and the same report but
// for those texts, which are all left empty.
std::string withoutTextsViolation(std::string_view text, const Options& options,
                                  const std::string& whole, const Report& report) {
    Options way = options;
    way.rewrittenTexts = false;
    Report wayReport;
    const std::string wayText = processText(text, &wayReport, way);
    constexpr std::string_view how = "processText without the rewritten lines' texts";
    for (const RewrittenLine& line : wayReport.rewritten) {
        if (!line.text.empty()) {
            return std::string(how) + " keeps the text of line " + std::to_string(line.index + 1);
        }
    }
    if (wayReport.rewritten.size() == report.rewritten.size()) {
        for (std::size_t k = 0; k < report.rewritten.size(); ++k) {
            wayReport.rewritten[k].text = report.rewritten[k].text;
        }
    }
    return sameResultViolation(how, wayText, wayReport, whole, report, true);
}

// The text processed with `options` by each way there is: analyse() and processText(), the
// plain statements read straight from the bytes and through tokens, with the list of kept
// assignments and without, with the rewritten lines' texts and without. Each gives what
// process() gave; the reports without the list hold together on their own too.
std::string otherWaysViolation(std::string_view text, const std::vector<std::string_view>& lines,
                               const Options& options, const std::string& whole,
                               const Report& report) {
    const Report analysed = analyse(lines, options);
    if (std::string violation =
            sameResultViolation("analyse", whole, analysed, whole, report, true);
        !violation.empty()) {
        return violation;
    }
    if (processText(text, nullptr, options) != whole) {
        return "processText without a report gives other text";
    }
    if (std::string violation = withoutTextsViolation(text, options, whole, report);
        !violation.empty()) {
        return violation;
    }
    for (const bool tokens : {false, true}) {
        for (const bool listed : {true, false}) {
            Options way = options;
            way.everyStatementByTokens = tokens || options.everyStatementByTokens;
            way.listKept = listed ? options.listKept : !options.listKept;
            way.rewrittenTexts = true;
            Report wayReport;
            const std::string wayText = processText(text, &wayReport, way);
            const std::string how =
                std::string(tokens ? "reading every statement through tokens" : "processText") +
                (way.listKept ? ", with the list of kept assignments,"
                              : ", without the list of kept assignments,");
            if (std::string violation = sameResultViolation(how, wayText, wayReport, whole, report,
                                                            way.listKept == options.listKept);
                !violation.empty()) {
                return violation;
            }
            if (way.listKept != options.listKept) {
                if (std::string violation = reportViolation(wayReport, lines.size(), way.listKept);
                    !violation.empty()) {
                    return how + ": " + violation;
                }
            }
        }
    }
    return {};
}

// Processing the output again changes nothing.
std::string fixedPointViolation(const std::vector<std::string>& output, const Options& options) {
    // These views point into `output`, which must stay alive and unchanged while they are used.
    const std::vector<std::string_view> outputLines(output.begin(), output.end());
    const std::vector<std::string> again = process(outputLines, nullptr, options);
    for (std::size_t i = 0; i < output.size(); ++i) {
        // Checking line by line before the count lets the message name the first line that changed
        // or went missing.
        if (i >= again.size() || again[i] != output[i]) {
            return lineMessage(i, "processing the output again changes it",
                               i < again.size() ? std::string_view(again[i]) : "(missing)",
                               output[i]);
        }
    }
    // Only extra lines can get this far, since a missing one has already failed in the loop.
    if (again.size() != output.size()) {
        return "processing the output again changes the line count";
    }
    return {};
}

// Comparing the values changes neither the text nor the counts; no block changes more values
// than it applies; and once processed, the text's declarations already hold the values that
// BEGIN gives them, so processing the output again finds none that would change.
std::string comparisonViolation(const std::vector<std::string_view>& lines,
                                const std::vector<std::string>& output, const Report& report,
                                Options options) {
    options.compareValues = true;
    Report compared;
    if (process(lines, &compared, options) != output) {
        return "comparing the values changes the text";
    }
    if (summaryLine(compared) != summaryLine(report) ||
        compared.blocks.size() != report.blocks.size()) {
        return "comparing the values changes the summary: \"" + summaryLine(compared) +
               "\" against \"" + summaryLine(report) + "\"";
    }
    for (const BlockReport& block : compared.blocks) {
        if (block.valuesChanged > block.valuesApplied ||
            block.valuesNotCompared > block.valuesApplied) {
            return "block " + shownInReport(block.name) + " changes " +
                   std::to_string(block.valuesChanged) + " values and applies " +
                   std::to_string(block.valuesApplied);
        }
    }
    if (std::string violation = placeViolation(lines, output, compared); !violation.empty()) {
        return "with the values compared, " + violation;
    }
    // The comparison is the same whichever way the statements are read.
    Options otherWay = options;
    otherWay.everyStatementByTokens = !options.everyStatementByTokens;
    Report otherReport;
    if (process(lines, &otherReport, otherWay) != output) {
        return "comparing the values changes the text";
    }
    if (std::string difference = comparisonDifference(otherReport, compared); !difference.empty()) {
        return std::string(otherWay.everyStatementByTokens
                               ? "reading every statement through tokens"
                               : "reading plain statements from the bytes") +
               ", the comparison differs: " + difference;
    }
    if (options.listKept) {
        if (std::string violation = comparisonCountViolation(compared); !violation.empty()) {
            return violation;
        }
    }
    const std::vector<std::string_view> outputLines(output.begin(), output.end());
    Report again;
    process(outputLines, &again, options);
    for (const BlockReport& block : again.blocks) {
        if (block.valuesChanged != 0) {
            return "block " + shownInReport(block.name) + " at line " +
                   std::to_string(block.firstLine) + " of the output still changes " +
                   std::to_string(block.valuesChanged) + " values";
        }
    }
    return {};
}

} // namespace

std::string invariantViolation(std::string_view text, Report* reportOut, const Options& options) {
    const std::vector<std::string_view> lines = splitLines(text);
    if (std::string violation = splitViolation(text, lines); !violation.empty()) {
        return violation;
    }
    Report ownReport;
    Report& report = reportOut != nullptr ? *reportOut : ownReport;
    const std::vector<std::string> output = process(lines, &report, options);
    std::string violation = lineViolation(lines, output, report);
    if (violation.empty() && report.emptyText != onlyBlanks(text)) {
        violation = report.emptyText ? "a text with more than blanks is told empty"
                                     : "a text of blanks alone is not told empty";
    }
    if (violation.empty()) {
        violation = reportViolation(report, lines.size(), options.listKept);
    }
    if (violation.empty()) {
        violation = placeViolation(lines, output, report);
    }
    if (violation.empty() && options.compareValues && options.listKept) {
        violation = comparisonCountViolation(report);
    }
    const std::string whole = joined(output);
    if (violation.empty()) {
        violation = otherWaysViolation(text, lines, options, whole, report);
    }
    for (const bool inPlace : {false, true}) {
        if (violation.empty()) {
            Options streaming = options;
            // The filter lists kept assignments only when asked to: the stream is tried both ways.
            streaming.listKept = inPlace ? !options.listKept : options.listKept;
            violation = streamViolation(text, streaming, whole, report,
                                        streaming.listKept == options.listKept, inPlace);
        }
    }
    if (violation.empty()) {
        violation = fixedPointViolation(output, options);
    }
    if (violation.empty() && !options.compareValues) {
        violation = comparisonViolation(lines, output, report, options);
    }
    return violation;
}

std::string invariantViolationInEitherMode(std::string_view text) {
    // The default options go first and their message has no prefix. A text that fails in both
    // modes is reported for this one only.
    if (std::string violation = invariantViolation(text); !violation.empty()) {
        return violation;
    }
    Options carrying;
    carrying.carryArraysAndStructures = true;
    if (std::string violation = invariantViolation(text, nullptr, carrying); !violation.empty()) {
        return "carrying arrays and structures: " + violation;
    }
    return {};
}

} // namespace datablock::checks
