/*
 * Runs one text through the transformation by several routes and returns a message for the first
 * disagreement, or an empty string when there is none. process() on the split lines gives the
 * reference output and report. The line and report checks hold these against the input, and the
 * others repeat the work through analyse(), processText(), a stream, the token-only option and a
 * second pass over the output. The checks run in a fixed order and stop at the first failure, so
 * the message names the earliest broken rule.
 */
#include "invariants_check.h"

#include "stream.h"

#include <cstdio>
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

std::string reportViolation(const Report& report, std::size_t lineCount) {
    std::size_t previousBlock = 0;
    for (const BlockReport& block : report.blocks) {
        // Block lines count from 1. Zero needs its own test because `previousBlock` starts at 0
        // and would let it through. Two blocks may start on the same line.
        if (block.firstLine < previousBlock || block.firstLine == 0 ||
            block.firstLine > lineCount) {
            return "block " + block.name + " starts at line " + std::to_string(block.firstLine) +
                   ", out of order or outside the text";
        }
        previousBlock = block.firstLine;
        // Order is checked within one block, so this starts afresh for each. Several kept
        // assignments may share a line.
        std::size_t previousKept = 0;
        for (const KeptAssignment& kept : block.kept) {
            if (kept.line < previousKept || kept.line < block.firstLine || kept.line > lineCount) {
                return "kept assignment " + std::string(kept.target) + " at line " +
                       std::to_string(kept.line) + ", out of order or outside its block";
            }
            // The declaration's line is tested for this reason alone; with other reasons any value
            // passes.
            if (kept.reason == KeptReason::ExcludedDeclaration &&
                (kept.declarationLine == 0 || kept.declarationLine > lineCount)) {
                return "kept assignment " + std::string(kept.target) + " names declaration line " +
                       std::to_string(kept.declarationLine) + ", outside the text";
            }
            previousKept = kept.line;
            if (describe(kept).empty()) {
                return "kept assignment " + std::string(kept.target) + " has no description";
            }
        }
        if (summaryLine(block).empty()) {
            return "block " + block.name + " has no summary line";
        }
    }
    if (summaryLine(report).empty()) {
        return "the report has no summary line";
    }
    return {};
}

// Processing the text as a stream, in pieces, gives what processing it whole gave.
std::string streamViolation(std::string_view text, const Options& options, const std::string& whole,
                            const Report& report) {
    // Small pieces and a short read-ahead cut blocks at many points.
    const std::size_t readAhead = text.size() < 65536 ? 48 : 4096;
    // Seven-byte pieces can cut through words and line breaks. A text just under 65536 bytes takes
    // 9363 calls that way, so longer ones get large pieces.
    const std::size_t piece = text.size() < 65536 ? 7 : 65536;
    std::string streamed;
    std::vector<std::string> summaries;
    StreamProcessor stream(
        options,
        [&](std::string_view bytes) {
            streamed.append(bytes);
            return true;
        },
        [&](const BlockReport& block) { summaries.push_back(summaryLine(block)); }, readAhead);
    // substr() shortens the last piece: 10 bytes are fed as 7 and 3. An empty text feeds nothing
    // and goes straight to finish().
    for (std::size_t at = 0; at < text.size(); at += piece) {
        stream.feed(text.substr(at, piece));
    }
    // The comparisons wait for finish(), since a stream that reads ahead can hold bytes back until
    // then. The writer above accepts everything, so a reported failure is itself a violation.
    if (!stream.finish()) {
        return "the stream reports a failed write";
    }
    if (streamed != whole) {
        // Finds the first differing byte, counted from 0. When one text is the start of the other,
        // this is the shorter length: "abc" against "abcd" gives 3.
        std::size_t at = 0;
        while (at < streamed.size() && at < whole.size() && streamed[at] == whole[at]) {
            ++at;
        }
        return "processing as a stream gives other text, from byte " + std::to_string(at);
    }
    if (summaries.size() != report.blocks.size()) {
        return "processing as a stream reports " + std::to_string(summaries.size()) +
               " blocks, not " + std::to_string(report.blocks.size());
    }
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        if (summaries[i] != summaryLine(report.blocks[i])) {
            return "processing as a stream reports block " + std::to_string(i + 1) + " as \"" +
                   summaries[i] + "\", not \"" + summaryLine(report.blocks[i]) + "\"";
        }
    }
    if (stream.emptyText() != report.emptyText) {
        return "processing as a stream tells an empty text otherwise";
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

// analyse() reports what process() did.
std::string analyseViolation(const std::vector<std::string_view>& lines, const Options& options,
                             const Report& report) {
    const Report analysed = analyse(lines, options);
    // The sizes are compared first, which makes the indexing below valid. Blocks are compared by
    // number and through the report's summary, not one by one.
    if (analysed.rewritten.size() != report.rewritten.size() ||
        analysed.blocks.size() != report.blocks.size() ||
        summaryLine(analysed) != summaryLine(report)) {
        return "analyse and process report differently";
    }
    for (std::size_t k = 0; k < analysed.rewritten.size(); ++k) {
        if (analysed.rewritten[k].index != report.rewritten[k].index ||
            analysed.rewritten[k].text != report.rewritten[k].text) {
            return lineMessage(report.rewritten[k].index, "analyse and process rewrite differently",
                               analysed.rewritten[k].text, report.rewritten[k].text);
        }
    }
    return {};
}

// processText() gives the processed lines, joined.
std::string wholeTextViolation(std::string_view text, const Options& options,
                               const std::string& whole) {
    // Passing no report also exercises processing without one.
    return processText(text, nullptr, options) == whole
               ? std::string()
               : "processText differs from processing the lines and joining them";
}

// The plain statements read straight from the bytes read as they do through tokens: the
// same text, the same summaries, the same kept assignments at the same lines.
std::string tokenPathViolation(std::string_view text, const Options& options,
                               const std::string& whole, const Report& report) {
    // A copy, so that both runs differ in this one option and keep the caller's mode.
    Options byTokens = options;
    byTokens.everyStatementByTokens = true;
    Report tokenReport;
    if (processText(text, &tokenReport, byTokens) != whole) {
        return "reading every statement through tokens gives other text";
    }
    if (tokenReport.blocks.size() != report.blocks.size()) {
        return "reading every statement through tokens finds other blocks";
    }
    for (std::size_t i = 0; i < report.blocks.size(); ++i) {
        const BlockReport& fast = report.blocks[i];
        const BlockReport& slow = tokenReport.blocks[i];
        // `same` also guards the loop: with unequal counts it is false and no entry of the shorter
        // list is read past its end.
        bool same = summaryLine(fast) == summaryLine(slow) && fast.kept.size() == slow.kept.size();
        for (std::size_t k = 0; same && k < fast.kept.size(); ++k) {
            same = describe(fast.kept[k]) == describe(slow.kept[k]) &&
                   fast.kept[k].line == slow.kept[k].line;
        }
        if (!same) {
            return "reading every statement through tokens reports block " + std::to_string(i + 1) +
                   " otherwise";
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

} // namespace

std::string invariantViolation(std::string_view text, Report* reportOut, const Options& options) {
    const std::vector<std::string_view> lines = splitLines(text);
    // Everything below works on these lines, so a bad split ends the check at once, before
    // `reportOut` is written.
    if (std::string violation = splitViolation(text, lines); !violation.empty()) {
        return violation;
    }
    Report ownReport;
    // The checks need a report even when the caller wants none, so a local one stands in for null.
    Report& report = reportOut != nullptr ? *reportOut : ownReport;
    const std::vector<std::string> output = process(lines, &report, options);
    std::string violation = lineViolation(lines, output, report);
    if (violation.empty()) {
        violation = reportViolation(report, lines.size());
    }
    if (violation.empty()) {
        violation = analyseViolation(lines, options, report);
    }
    // Joined once for the three checks below that compare whole texts.
    const std::string whole = joined(output);
    if (violation.empty()) {
        violation = wholeTextViolation(text, options, whole);
    }
    if (violation.empty()) {
        violation = streamViolation(text, options, whole, report);
    }
    if (violation.empty()) {
        violation = tokenPathViolation(text, options, whole, report);
    }
    if (violation.empty()) {
        violation = fixedPointViolation(output, options);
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
