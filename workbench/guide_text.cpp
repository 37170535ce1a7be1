#include "guide_text.h"

#include "ascii.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace workbench {

using datablock::ascii::trimmed;

std::size_t codePointCount(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80; // every byte but a continuation
    }));
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isPunctuation(char c) {
    return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') ||
           (c >= '{' && c <= '~');
}

// A table row wraps its last cell to stay within this many characters, but that cell keeps at
// least the second number, however wide the columns before it are.
constexpr std::size_t tableWidth = 100;
constexpr std::size_t tableLastColumnWidth = 40;

bool isBlankLine(std::string_view line) {
    return trimmed(line).empty();
}

// The line without the up to three blanks that Markdown allows before a block's marker, or
// nothing when it is indented further (then it is no heading, fence or table).
std::optional<std::string_view> withoutIndent(std::string_view line,
                                              std::size_t* indent = nullptr) {
    std::size_t blanks = 0;
    while (blanks < line.size() && line[blanks] == ' ') {
        ++blanks;
    }
    if (blanks > 3) {
        return std::nullopt;
    }
    if (indent != nullptr) {
        *indent = blanks;
    }
    return line.substr(blanks);
}

std::size_t runLength(std::string_view s, std::size_t at) {
    std::size_t end = at;
    while (end < s.size() && s[end] == s[at]) {
        ++end;
    }
    return end - at;
}

// Where the backtick run of `length` that closes a code span opened before `from` starts.
std::optional<std::size_t> closingBackticks(std::string_view s, std::size_t from,
                                            std::size_t length) {
    for (std::size_t at = s.find('`', from); at != std::string_view::npos; at = s.find('`', at)) {
        const std::size_t run = runLength(s, at);
        if (run == length) {
            return at;
        }
        at += run;
    }
    return std::nullopt;
}

struct Link {
    std::string_view label;
    std::string_view target;
    std::size_t end = 0; // just past the closing parenthesis
};

// [label](target) starting at the bracket `open`.
std::optional<Link> linkAt(std::string_view s, std::size_t open) {
    int depth = 0;
    std::size_t close = open;
    for (; close < s.size(); ++close) {
        const char c = s[close];
        if (c == '\\') {
            ++close;
        } else if (c == '`') {
            const std::size_t run = runLength(s, close);
            const auto end = closingBackticks(s, close + run, run);
            close = end ? *end + run - 1 : close + run - 1;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']' && --depth == 0) {
            break;
        }
    }
    if (close + 1 >= s.size() || s[close + 1] != '(') {
        return std::nullopt;
    }
    depth = 0;
    std::size_t end = close + 1;
    for (; end < s.size() && s[end] != '\n'; ++end) {
        if (s[end] == '(') {
            ++depth;
        } else if (s[end] == ')' && --depth == 0) {
            break;
        }
    }
    if (end >= s.size() || s[end] != ')') {
        return std::nullopt;
    }
    std::string_view target = trimmed(s.substr(close + 2, end - close - 2));
    // A title after the address ("...") is not shown; <address> loses its angle brackets, and
    // only there may the address hold blanks.
    if (const std::size_t closing = target.find('>');
        target.starts_with('<') && closing != std::string_view::npos) {
        target = target.substr(1, closing - 1);
    } else {
        target = target.substr(0, std::min(target.find(' '), target.size()));
    }
    return Link{s.substr(open + 1, close - open - 1), target, end + 1};
}

// A run of * or _ that may open or close emphasis, by Markdown's rules: it opens when it
// leans on the text after it and closes when it leans on the text before it. So an _ between
// letters (END_DATA_BLOCK) does neither, nor does * between blanks.
struct Delimiter {
    std::size_t piece = 0;
    char marker = '*';
    std::size_t left = 0; // markers of the run not yet matched
    bool canOpen = false;
    bool canClose = false;
};

Delimiter delimiterAt(std::string_view s, std::size_t at, std::size_t length) {
    const char marker = s[at];
    const char before = at > 0 ? s[at - 1] : '\n';
    const char after = at + length < s.size() ? s[at + length] : '\n';
    const bool leansRight =
        !isBlank(after) && (!isPunctuation(after) || isBlank(before) || isPunctuation(before));
    const bool leansLeft =
        !isBlank(before) && (!isPunctuation(before) || isBlank(after) || isPunctuation(after));
    Delimiter d;
    d.marker = marker;
    d.left = length;
    if (marker == '*') {
        // "(* " and " *)" are the brackets of an S7 comment, never emphasis, also where the
        // parenthesis would let Markdown take them for one: (* a *) and (* b *).
        const bool commentBracket =
            length == 1 && ((before == '(' && isBlank(after)) || (isBlank(before) && after == ')'));
        d.canOpen = leansRight && !commentBracket;
        d.canClose = leansLeft && !commentBracket;
    } else {
        d.canOpen = leansRight && (!leansLeft || isPunctuation(before));
        d.canClose = leansLeft && (!leansRight || isPunctuation(after));
    }
    return d;
}

// Emphasis matched as Markdown matches it: each closing run takes the nearest opening run of
// the same marker before it, two markers at a time where both have two (strong emphasis);
// runs left between the two become plain text. Matched markers are dropped, the rest stay.
void matchEmphasis(std::vector<Delimiter>& delimiters) {
    for (std::size_t closer = 0; closer < delimiters.size(); ++closer) {
        Delimiter& c = delimiters[closer];
        while (c.canClose && c.left > 0) {
            std::optional<std::size_t> opener;
            for (std::size_t o = closer; o-- > 0;) {
                if (delimiters[o].marker == c.marker && delimiters[o].canOpen &&
                    delimiters[o].left > 0) {
                    opener = o;
                    break;
                }
            }
            if (!opener) {
                break;
            }
            Delimiter& o = delimiters[*opener];
            const std::size_t used = c.left >= 2 && o.left >= 2 ? 2 : 1;
            o.left -= used;
            c.left -= used;
            for (std::size_t between = *opener + 1; between < closer; ++between) {
                delimiters[between].canOpen = false;
                delimiters[between].canClose = false;
            }
        }
    }
}

// The inline markup of a paragraph, a heading or a table cell, as plain text. Line breaks
// stay where they are: emphasis and code may run over them.
std::string inlineText(std::string_view s) {
    std::vector<std::string> pieces(1);
    std::vector<Delimiter> delimiters;
    for (std::size_t at = 0; at < s.size();) {
        const char c = s[at];
        if (c == '\\' && at + 1 < s.size() && isPunctuation(s[at + 1])) {
            pieces.back() += s[at + 1];
            at += 2;
        } else if (c == '`') {
            const std::size_t run = runLength(s, at);
            if (const auto close = closingBackticks(s, at + run, run)) {
                pieces.back() += s.substr(at + run, *close - at - run);
                at = *close + run;
            } else {
                pieces.back() += s.substr(at, run);
                at += run;
            }
        } else if (c == '!' && at + 1 < s.size() && s[at + 1] == '[' && linkAt(s, at + 1)) {
            const Link link = *linkAt(s, at + 1);
            pieces.back() += "[Picture: " + inlineText(link.label) + "]";
            at = link.end;
        } else if (c == '[' && linkAt(s, at)) {
            const Link link = *linkAt(s, at);
            const std::string label = inlineText(link.label);
            pieces.back() += label;
            // A link to a heading of the guide reads as its words: the heading is in the text.
            if (!link.target.empty() && label != link.target && !link.target.starts_with('#')) {
                pieces.back() += " (" + std::string(link.target) + ")";
            }
            at = link.end;
        } else if (c == '*' || c == '_') {
            const std::size_t run = runLength(s, at);
            Delimiter d = delimiterAt(s, at, run);
            d.piece = pieces.size();
            delimiters.push_back(d);
            pieces.emplace_back();
            pieces.emplace_back();
            at += run;
        } else {
            pieces.back() += c;
            ++at;
        }
    }
    matchEmphasis(delimiters);
    for (const Delimiter& d : delimiters) {
        pieces[d.piece].assign(d.left, d.marker);
    }
    std::string text;
    for (const std::string& piece : pieces) {
        text += piece;
    }
    return text;
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

struct Fence {
    std::size_t indent = 0;
    char marker = '`';
    std::size_t length = 0;
};

std::optional<Fence> fenceOpening(std::string_view line) {
    Fence fence;
    const auto rest = withoutIndent(line, &fence.indent);
    if (!rest || rest->empty() || (rest->front() != '`' && rest->front() != '~')) {
        return std::nullopt;
    }
    fence.marker = rest->front();
    fence.length = runLength(*rest, 0);
    if (fence.length < 3 ||
        (fence.marker == '`' && rest->find('`', fence.length) != std::string_view::npos)) {
        return std::nullopt;
    }
    return fence;
}

bool closesFence(std::string_view line, const Fence& fence) {
    const auto rest = withoutIndent(line);
    return rest && !rest->empty() && rest->front() == fence.marker &&
           runLength(*rest, 0) >= fence.length && isBlankLine(rest->substr(runLength(*rest, 0)));
}

// A code line without the indentation of its fence, indented by four blanks.
std::string codeLine(std::string_view line, std::size_t fenceIndent) {
    for (std::size_t i = 0; i < fenceIndent && !line.empty() && line.front() == ' '; ++i) {
        line.remove_prefix(1);
    }
    return line.empty() ? std::string() : "    " + std::string(line);
}

struct Heading {
    int level = 0;
    std::string_view text;
};

std::optional<Heading> headingOf(std::string_view line) {
    const auto rest = withoutIndent(line);
    if (!rest || rest->empty() || rest->front() != '#') {
        return std::nullopt;
    }
    const std::size_t level = runLength(*rest, 0);
    if (level > 6 || (level < rest->size() && !isBlank((*rest)[level]))) {
        return std::nullopt;
    }
    std::string_view text = trimmed(rest->substr(level));
    // A closing run of # after a blank belongs to the markup, not to the heading.
    const std::size_t closing = text.find_last_not_of('#');
    if (closing == std::string_view::npos) {
        text = {};
    } else if (closing + 1 < text.size() && isBlank(text[closing])) {
        text = trimmed(text.substr(0, closing));
    }
    return Heading{static_cast<int>(level), text};
}

bool isTableRow(std::string_view line) {
    const auto rest = withoutIndent(line);
    return rest && !rest->empty() && rest->front() == '|';
}

// The row under a table's heading row: |---|:--:|.
bool isTableRule(std::string_view line) {
    const std::string_view t = trimmed(line);
    return t.find('|') != std::string_view::npos && t.find('-') != std::string_view::npos &&
           t.find_first_not_of("|-: \t") == std::string_view::npos;
}

bool tableStarts(const std::vector<std::string_view>& lines, std::size_t at) {
    return at + 1 < lines.size() && isTableRow(lines[at]) && isTableRule(lines[at + 1]);
}

std::vector<std::string> cellsOf(std::string_view row) {
    row = trimmed(row);
    row.remove_prefix(1); // the leading |
    if (!row.empty() && row.back() == '|' && (row.size() < 2 || row[row.size() - 2] != '\\')) {
        row.remove_suffix(1); // the closing one, which a row may leave out
    }
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t at = 0; at < row.size(); ++at) {
        if (row[at] == '\\' && at + 1 < row.size() && row[at + 1] == '|') {
            cell += '|'; // \| is a bar inside a cell, code or not
            ++at;
        } else if (row[at] == '|') {
            cells.push_back(inlineText(trimmed(cell)));
            cell.clear();
        } else {
            cell += row[at];
        }
    }
    cells.push_back(inlineText(trimmed(cell)));
    return cells;
}

// The byte where the code point `count` of UTF-8 text starts (its size when it holds fewer).
std::size_t byteOfCodePoint(std::string_view utf8, std::size_t count) {
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80 && count-- == 0) {
            return at;
        }
    }
    return utf8.size();
}

// Text broken at blanks into lines of at most `width` characters; a word longer than that
// stands on a line of its own. Only the blank at a break goes, so code keeps its spacing.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    while (codePointCount(text) > width) {
        const std::size_t limit = byteOfCodePoint(text, width);
        std::size_t split = text.rfind(' ', limit);
        if (split == std::string_view::npos || split == 0) {
            split = text.find(' ', limit);
            if (split == std::string_view::npos) {
                break;
            }
        }
        lines.emplace_back(text.substr(0, split));
        text.remove_prefix(split + 1);
    }
    lines.emplace_back(text);
    return lines;
}

void appendTable(const std::vector<std::vector<std::string>>& rows, std::vector<std::string>& out) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 1);
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], codePointCount(row[column]));
        }
    }
    // The last column, where the guide's tables explain, wraps so that a row fits a window.
    std::size_t lastStart = 0;
    for (std::size_t column = 0; column + 1 < widths.size(); ++column) {
        lastStart += widths[column] + 2;
    }
    widths.back() = std::min(widths.back(), std::max(tableLastColumnWidth,
                                                     tableWidth - std::min(tableWidth, lastStart)));
    const auto append = [&](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t column = 0; column + 1 < widths.size(); ++column) {
            const std::string cell = column < cells.size() ? cells[column] : std::string();
            line += cell;
            line.append(widths[column] - codePointCount(cell) + 2, ' ');
        }
        const std::string last = cells.size() == widths.size() ? cells.back() : std::string();
        const std::vector<std::string> parts = wrapped(last, widths.back());
        for (std::size_t part = 0; part < parts.size(); ++part) {
            if (part > 0) {
                line.assign(lastStart, ' ');
            }
            line += parts[part];
            out.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
        }
    };
    append(rows.front());
    std::vector<std::string> rule;
    for (const std::size_t width : widths) {
        rule.emplace_back(width, '-');
    }
    append(rule);
    for (std::size_t row = 1; row < rows.size(); ++row) {
        append(rows[row]);
    }
}

} // namespace

std::string guidePlainText(std::string_view markdown) {
    if (markdown.substr(0, 3) == "\xEF\xBB\xBF") {
        markdown.remove_prefix(3);
    }
    if (!markdown.empty() && markdown.back() == '\n') {
        markdown.remove_suffix(1); // the break that ends the last line
    }
    const std::vector<std::string_view> lines = linesOf(markdown);
    std::vector<std::string> out;
    for (std::size_t at = 0; at < lines.size();) {
        const std::string_view line = lines[at];
        if (const auto fence = fenceOpening(line)) {
            for (++at; at < lines.size() && !closesFence(lines[at], *fence); ++at) {
                out.push_back(codeLine(lines[at], fence->indent));
            }
            at += at < lines.size() ? 1 : 0; // the closing fence; an open one runs to the end
        } else if (isBlankLine(line)) {
            out.emplace_back();
            ++at;
        } else if (const auto heading = headingOf(line)) {
            const std::string text = inlineText(heading->text);
            out.push_back(text);
            out.emplace_back(codePointCount(text), heading->level == 1 ? '=' : '-');
            ++at;
        } else if (tableStarts(lines, at)) {
            std::vector<std::vector<std::string>> rows{cellsOf(line)};
            for (at += 2; at < lines.size() && isTableRow(lines[at]); ++at) {
                rows.push_back(cellsOf(lines[at]));
            }
            appendTable(rows, out);
        } else {
            // A paragraph or a list: its lines as they are, but for their inline markup.
            std::size_t end = at + 1;
            while (end < lines.size() && !isBlankLine(lines[end]) && !fenceOpening(lines[end]) &&
                   !headingOf(lines[end]) && !tableStarts(lines, end)) {
                ++end;
            }
            std::string paragraph;
            for (std::size_t i = at; i < end; ++i) {
                paragraph += lines[i];
                paragraph += i + 1 < end ? "\n" : "";
            }
            const std::string text = inlineText(paragraph);
            for (const std::string_view converted : linesOf(text)) {
                out.emplace_back(converted);
            }
            at = end;
        }
    }
    std::string text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        text += out[i];
        text += i + 1 < out.size() ? "\n" : "";
    }
    return text;
}

} // namespace workbench
