#include "datablock.h"

#include "block_reader.h"

namespace datablock {

std::vector<std::string_view> splitLines(std::string_view text) {
    // Count first, so that a large text is not copied while the list grows; find() runs on
    // memchr, which is many times faster than counting byte by byte.
    std::size_t count = 1;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         end = text.find('\n', end + 1)) {
        ++count;
    }
    std::vector<std::string_view> lines;
    lines.reserve(count);
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

Report analyse(std::span<const std::string_view> lines) {
    Report report;
    report.emptyText = true;
    for (std::string_view line : lines) {
        if (line.find_first_not_of(" \t\r\f\v") != std::string_view::npos) {
            report.emptyText = false;
            break;
        }
    }
    if (!report.emptyText) {
        readBlocks(lines, report);
    }
    return report;
}

std::vector<std::string> process(std::span<const std::string_view> lines, Report* report) {
    Report analysed = analyse(lines);
    std::vector<std::string> processed(lines.begin(), lines.end());
    for (RewrittenLine& rewritten : analysed.rewritten) {
        processed[rewritten.index] = rewritten.text;
    }
    if (report) {
        *report = std::move(analysed);
    }
    return processed;
}

std::string processText(std::string_view text, Report* report) {
    std::vector<std::string_view> lines = splitLines(text);
    Report analysed = analyse(lines);

    std::string processed;
    processed.reserve(text.size() + analysed.rewritten.size() * 16);
    bool first = true;
    forEachProcessedLine(lines, analysed, [&](std::string_view line) {
        if (!first) {
            processed.push_back('\n');
        }
        first = false;
        processed.append(line);
    });
    if (report) {
        *report = std::move(analysed);
    }
    return processed;
}

} // namespace datablock
