#include "invariants_check_places.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace datablock::checks {
namespace {

// Written apart from the library's own helpers, so that a fault in those cannot hide here.
char folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

bool containsFolded(std::string_view text, std::string_view part) {
    if (part.empty()) {
        return true;
    }
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < part.size() && folded(text[at + i]) == folded(part[i])) {
            ++i;
        }
        if (i == part.size()) {
            return true;
        }
    }
    return false;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A line or path as it reads without its blanks, comments, attribute blocks and the quotes of
// names, in one letter case, and each index inside brackets as the number it is:
// "Zones (*x*) [ +02 ]" and "zones[2]" read alike.
std::string normalized(std::string_view text) {
    std::string out;
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted) {
            out += folded(c);
            ++i;
            continue;
        }
        if (c == '\'') {
            // A string, with its $ escapes, as it stands: no comment or index inside it.
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '\'') {
                end += text[end] == '$' ? 2 : 1;
            }
            end = std::min(end + 1, text.size());
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            break;
        }
        if (c == '{') {
            // An attribute block, as between a member's name and its ":"; a "}" in one of its
            // strings does not close it.
            bool inString = false;
            for (++i; i < text.size() && (inString || text[i] != '}'); ++i) {
                inString = text[i] == '\'' ? !inString : inString;
            }
            i = std::min(i + 1, text.size());
            continue;
        }
        if (c == '(' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t close = text.find("*)", i + 2);
            i = close == std::string_view::npos ? text.size() : close + 2;
            continue;
        }
        if (isBlankByte(c)) {
            ++i;
            continue;
        }
        depth += c == '[' ? 1 : c == ']' ? -1 : 0;
        const bool sign = c == '+' || c == '-';
        if (depth > 0 && (sign || (c >= '0' && c <= '9'))) {
            std::size_t j = i + (sign ? 1 : 0);
            while (j < text.size() && isBlankByte(text[j])) {
                ++j;
            }
            const std::size_t digits = j;
            std::uint64_t magnitude = 0;
            const auto [end, error] =
                std::from_chars(text.data() + digits, text.data() + text.size(), magnitude);
            if (error == std::errc{} && end != text.data() + digits) {
                const bool negative = c == '-' && magnitude != 0;
                out += (negative ? "-" : "") + std::to_string(magnitude);
                i = static_cast<std::size_t>(end - text.data());
                continue;
            }
        }
        out += folded(c);
        ++i;
    }
    return out;
}

// The last part of a path: "Motor.Current" -> "Current", "S.Zones[2]" -> "Zones[2]"; dots
// inside quotes or brackets do not part it.
std::string_view lastSegment(std::string_view path) {
    bool quoted = false;
    int depth = 0;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '[') {
            ++depth;
        } else if (!quoted && c == ']') {
            --depth;
        } else if (!quoted && depth == 0 && c == '.') {
            begin = i + 1;
        }
    }
    return path.substr(begin);
}

// The name a path or target ends in, as normalized() reads it: "S.Zones (*x*) [2]" -> "zones",
// "\"Set point\"" -> "set point" (a dot inside quotes parts it here too, which only makes the
// name shorter).
std::string lastName(std::string_view path) {
    const std::string plain = normalized(path);
    const std::string_view segment = lastSegment(plain);
    return std::string(segment.substr(0, segment.find('[')));
}

// The names of every part of a path, the last first, as normalized() reads them:
// "S.Zones[2].Max" -> "max", "zones", "s".
std::vector<std::string> namesOnPath(std::string_view path) {
    std::string plain = normalized(path);
    std::vector<std::string> names;
    for (;;) {
        const std::string_view segment = lastSegment(plain);
        names.emplace_back(segment.substr(0, segment.find('[')));
        if (segment.size() == plain.size()) {
            return names;
        }
        plain.resize(plain.size() - segment.size() - 1); // and its dot
    }
}

// The last part of a path with its indices, as normalized() reads it: "S.Zones[ 2 ]" ->
// "zones[2]".
std::string lastPart(std::string_view path) {
    const std::string plain = normalized(path);
    return std::string(lastSegment(plain));
}

class Places {
  public:
    Places(std::span<const std::string_view> lines, const std::vector<std::string>& output)
        : lines_(lines), output_(output) {}

    // The 1-based line `line` of the text; false, with the violation said, past its ends.
    bool lineAt(std::size_t line, std::string_view what, std::string_view& text) {
        if (line == 0 || line > lines_.size()) {
            violation_ = std::string(what) + " names line " + std::to_string(line) +
                         " of a text of " + std::to_string(lines_.size());
            return false;
        }
        text = lines_[line - 1];
        return true;
    }

    // Line `line` holds `part`, byte for byte or in any letter case.
    bool holds(std::size_t line, std::string_view part, std::string_view what, bool anyCase) {
        std::string_view text;
        if (!lineAt(line, what, text)) {
            return false;
        }
        if (anyCase ? containsFolded(text, part) : contains(text, part)) {
            return true;
        }
        violation_ = std::string(what) + ": line " + std::to_string(line) + " \"" +
                     shownInReport(text) + "\" does not hold \"" + shownInReport(part) + "\"";
        return false;
    }

    // Line `line` of the output holds `part`.
    bool outputHolds(std::size_t line, std::string_view part, std::string_view what) {
        if (line == 0 || line > output_.size() || contains(output_[line - 1], part)) {
            return true; // the text's own lines are checked to exist first
        }
        violation_ = std::string(what) + ": output line " + std::to_string(line) + " \"" +
                     shownInReport(output_[line - 1]) + "\" does not hold \"" +
                     shownInReport(part) + "\"";
        return false;
    }

    // Line `line` names `key`, a name or path as normalized() reads it: blanks, comments,
    // quotes, letter case and the way indices are written aside.
    bool names(std::size_t line, std::string_view key, std::string_view what) {
        std::string_view text;
        if (!lineAt(line, what, text)) {
            return false;
        }
        if (contains(normalized(text), key)) {
            return true;
        }
        violation_ = std::string(what) + ": line " + std::to_string(line) + " \"" +
                     shownInReport(text) + "\" does not name \"" + shownInReport(key) + "\"";
        return false;
    }

    // Line `line` declares `key`, a name as normalized() reads it: the name, then ":" (and not
    // ":=", as an assignment of it would have).
    bool declares(std::size_t line, std::string_view key, std::string_view what) {
        std::string_view text;
        if (!lineAt(line, what, text)) {
            return false;
        }
        const std::string plain = normalized(text);
        const std::string declared = std::string(key) + ":";
        for (std::size_t at = plain.find(declared); at != std::string::npos;
             at = plain.find(declared, at + 1)) {
            const std::size_t after = at + declared.size();
            if (after >= plain.size() || plain[after] != '=') {
                return true;
            }
        }
        violation_ = std::string(what) + ": line " + std::to_string(line) + " \"" +
                     shownInReport(text) + "\" does not declare \"" + shownInReport(key) + "\"";
        return false;
    }

    // Whether `check` holds, leaving the violation said so far as it was: for a place that
    // may stand in one of several forms.
    template <typename Check> bool quietly(Check check) {
        const std::string said = violation_;
        const bool held = check();
        violation_ = said;
        return held;
    }
    bool namesQuietly(std::size_t line, std::string_view key) {
        return quietly([&] { return names(line, key, ""); });
    }
    bool declaresQuietly(std::size_t line, std::string_view key) {
        return quietly([&] { return declares(line, key, ""); });
    }

    bool block(const BlockReport& block) {
        const std::string what =
            "block " + shownInReport(block.name) + " at line " + std::to_string(block.firstLine);
        if (!holds(block.firstLine, "DATA_BLOCK", what, true)) {
            return false;
        }
        std::string_view word;
        bool anyCase = true;
        switch (block.outcome) {
        case BlockOutcome::Processed:
            word = "END_DATA_BLOCK";
            break;
        case BlockOutcome::StructNotClosed:
            word = "STRUCT";
            break;
        case BlockOutcome::VarNotClosed:
            word = "VAR";
            break;
        case BlockOutcome::NoDeclarationSection:
            // The instance's or UDT's type where the header names one, else BEGIN.
            word = block.typedBy.empty() ? std::string_view("BEGIN") : block.typedBy;
            anyCase = block.typedBy.empty();
            break;
        case BlockOutcome::NoBegin:
        case BlockOutcome::NoEnd:
            break; // where the text or the block stops: no word of its own
        }
        if (!holds(block.outcomeLine, word, what + ", its outcome line", anyCase)) {
            return false;
        }
        for (const KeptAssignment& kept : block.kept) {
            if (!keptAssignment(kept)) {
                return false;
            }
        }
        for (const AppliedValue& value : block.applied) {
            if (!applied(value)) {
                return false;
            }
        }
        for (const UnassignedMember& member : block.unassigned) {
            // A declaration whose ":" comes on a later line holds the name at least.
            if (!declaresQuietly(member.line, lastName(member.path)) &&
                !names(member.line, lastName(member.path),
                       "member " + shownInReport(member.path) + " not assigned")) {
                return false;
            }
        }
        return true;
    }

    bool keptAssignment(const KeptAssignment& kept) {
        const std::string what = "kept assignment \"" + describe(kept) + "\"";
        if (!holds(kept.line, kept.target, what, false)) {
            return false;
        }
        const std::string name = lastName(kept.target);
        switch (kept.reason) {
        case KeptReason::ExcludedDeclaration:
            // A declaration spread over lines may have its ":" on a later one, after a
            // comment: its first line holds the name at least.
            return declaresQuietly(kept.declarationLine, name) ||
                   names(kept.declarationLine, name, what + ", its declaration");
        case KeptReason::DuplicateDeclaration: {
            // What is declared twice may be the member or a structure on its path: both lines
            // declare the same one of its names.
            const std::vector<std::string> names = namesOnPath(kept.target);
            for (const std::string& each : names) {
                if (declaresQuietly(kept.declarationLine, each) &&
                    declaresQuietly(kept.otherLine, each)) {
                    return true;
                }
            }
            return declares(kept.declarationLine, name, what + ", its first declaration") &&
                   declares(kept.otherLine, name, what + ", its second declaration");
        }
        default:
            return true;
        }
    }

    bool applied(const AppliedValue& value) {
        const std::string what = "value " + shownInReport(value.path) + " applied";
        const bool wholeArray = !value.element && value.type.starts_with("ARRAY");
        std::string_view type = value.type;
        if (wholeArray) {
            const std::size_t of = type.find("] OF ");
            type = of == std::string_view::npos ? std::string_view() : type.substr(of + 5);
        }
        // An array's list goes on the line of its element type, which may not hold its name.
        if (!holds(value.line, type, what + ", its declaration", false) ||
            (!wholeArray && !value.element &&
             !declares(value.line, lastName(value.path), what + ", its declaration"))) {
            return false;
        }
        if (!wholeArray && !value.element &&
            !holds(value.line, value.before, what + ", its value before", false)) {
            return false;
        }
        if (contains(value.after, "\n")) {
            return true;
        }
        if (!outputHolds(value.line, value.after, what)) {
            return false;
        }
        if (value.assignmentLine == 0) {
            return true;
        }
        // The value may go on after the target's line, and so may the target's path: the
        // statement starts on it, with the path's first name at least.
        const std::vector<std::string> onPath = namesOnPath(value.path);
        return namesQuietly(value.assignmentLine, lastPart(value.path)) ||
               names(value.assignmentLine, onPath.back(), what + ", its assignment");
    }

    const std::string& violation() const { return violation_; }

  private:
    std::span<const std::string_view> lines_;
    const std::vector<std::string>& output_;
    std::string violation_;
};

// The numbers of a text, in order, each as it reads: "DB 1: 2 of 5 values" -> 1, 2, 5.
std::vector<std::size_t> numbersIn(std::string_view text) {
    std::vector<std::size_t> numbers;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        std::size_t n = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            n = n * 10 + static_cast<std::size_t>(text[i] - '0');
            ++i;
        }
        numbers.push_back(n);
    }
    return numbers;
}

std::string comparisonLineViolation(const BlockReport& block) {
    const std::string line = comparisonLine(block);
    const std::string summary = summaryLine(block);
    const std::string outcome = outcomeText(block);
    const std::string name = summary.substr(0, summary.size() - outcome.size());
    if (!line.starts_with(name)) {
        return "the comparison line \"" + line + "\" does not begin with its block's name";
    }
    if (block.outcome != BlockOutcome::Processed) {
        return line == name + outcome
                   ? std::string()
                   : "the comparison line \"" + line + "\" of a copied block is not its outcome";
    }
    std::vector<std::size_t> expected;
    if (block.valuesChanged > 0) {
        expected = {block.valuesChanged, block.valuesApplied};
    }
    for (const std::size_t n :
         {block.valuesNotCompared, block.valuesNotFitting, block.unassigned.size()}) {
        if (n > 0) {
            expected.push_back(n);
        }
    }
    if (numbersIn(std::string_view(line).substr(name.size())) != expected) {
        return "the comparison line \"" + line + "\" does not tell " +
               std::to_string(block.valuesChanged) + " of " + std::to_string(block.valuesApplied) +
               " changing, " + std::to_string(block.valuesNotCompared) + " not compared, " +
               std::to_string(block.valuesNotFitting) + " not fitting, " +
               std::to_string(block.unassigned.size()) + " not assigned";
    }
    return {};
}

// The summary with the count of changes is the summary with ", N change" after its count of
// values applied.
std::string changesInSummaryViolation(const Report& report) {
    const std::string plain = summaryLine(report);
    const std::string withChanges = summaryLineWithChanges(report);
    std::size_t applied = 0;
    std::size_t changed = 0;
    for (const BlockReport& block : report.blocks) {
        applied += block.valuesApplied;
        changed += block.valuesChanged;
    }
    std::string expected = plain;
    const std::string_view word = applied == 1 ? "value applied" : "values applied";
    if (const std::size_t at = plain.find(word); at != std::string::npos && applied > 0) {
        const std::string changes = changed == 0   ? "none changes"
                                    : changed == 1 ? "1 changes"
                                                   : std::to_string(changed) + " change";
        expected.insert(at + word.size(), ", " + changes);
    }
    return withChanges == expected
               ? std::string()
               : "the summary with changes \"" + withChanges + "\" is not \"" + plain +
                     "\" with its " + std::to_string(changed) + " changes";
}

} // namespace

std::string placeViolation(std::span<const std::string_view> lines,
                           const std::vector<std::string>& output, const Report& report) {
    Places places(lines, output);
    for (const BlockReport& block : report.blocks) {
        if (!places.block(block)) {
            return places.violation();
        }
    }
    return {};
}

std::string comparisonDifference(const Report& a, const Report& b) {
    if (a.blocks.size() != b.blocks.size()) {
        return std::to_string(a.blocks.size()) + " blocks compared against " +
               std::to_string(b.blocks.size());
    }
    for (std::size_t i = 0; i < a.blocks.size(); ++i) {
        const BlockReport& x = a.blocks[i];
        const BlockReport& y = b.blocks[i];
        const std::string what = "block at line " + std::to_string(x.firstLine) + ": ";
        if (x.valuesChanged != y.valuesChanged || x.valuesNotCompared != y.valuesNotCompared ||
            x.valuesNotFitting != y.valuesNotFitting) {
            return what + "\"" + comparisonLine(x) + "\" against \"" + comparisonLine(y) + "\"";
        }
        if (x.applied.size() != y.applied.size()) {
            return what + std::to_string(x.applied.size()) + " values listed against " +
                   std::to_string(y.applied.size());
        }
        for (std::size_t k = 0; k < x.applied.size(); ++k) {
            const AppliedValue& u = x.applied[k];
            const AppliedValue& v = y.applied[k];
            if (u.path != v.path || u.type != v.type || u.before != v.before ||
                u.after != v.after || u.line != v.line || u.assignmentLine != v.assignmentLine ||
                u.elements != v.elements || u.element != v.element || u.changes != v.changes ||
                u.compared != v.compared || u.fit != v.fit) {
                return what + shownInReport(u.path) + " at line " + std::to_string(u.line) + " \"" +
                       describe(u) + "\" against " + shownInReport(v.path) + " at line " +
                       std::to_string(v.line) + " \"" + describe(v) + "\"";
            }
        }
        if (x.unassigned.size() != y.unassigned.size()) {
            return what + std::to_string(x.unassigned.size()) + " members not assigned against " +
                   std::to_string(y.unassigned.size());
        }
        for (std::size_t k = 0; k < x.unassigned.size(); ++k) {
            if (x.unassigned[k].path != y.unassigned[k].path ||
                x.unassigned[k].line != y.unassigned[k].line) {
                return what + "member not assigned " + shownInReport(x.unassigned[k].path) +
                       " at line " + std::to_string(x.unassigned[k].line) + " against " +
                       shownInReport(y.unassigned[k].path) + " at line " +
                       std::to_string(y.unassigned[k].line);
            }
        }
    }
    return {};
}

std::string comparisonCountViolation(const Report& report) {
    for (const BlockReport& block : report.blocks) {
        const std::string what =
            "block " + shownInReport(block.name) + " at line " + std::to_string(block.firstLine);
        std::size_t values = 0;
        std::size_t changes = 0;
        std::size_t notCompared = 0;
        std::size_t notFitting = 0;
        for (std::size_t i = 0; i < block.applied.size(); ++i) {
            const AppliedValue& value = block.applied[i];
            if (value.element) {
                continue;
            }
            ++values;
            changes += value.changes ? 1 : 0;
            notCompared += value.compared ? 0 : 1;
            notFitting += value.fit != ValueFit::Fits ? 1 : 0;
            std::size_t elements = 0;
            while (i + 1 + elements < block.applied.size() &&
                   block.applied[i + 1 + elements].element) {
                ++elements;
            }
            if (elements != value.elements) {
                return what + ": the array " + shownInReport(value.path) + " tells " +
                       std::to_string(value.elements) + " elements and lists " +
                       std::to_string(elements);
            }
        }
        if (values != block.valuesApplied || changes != block.valuesChanged ||
            notCompared != block.valuesNotCompared || notFitting != block.valuesNotFitting) {
            return what + " counts " + std::to_string(block.valuesApplied) + " values applied, " +
                   std::to_string(block.valuesChanged) + " changing, " +
                   std::to_string(block.valuesNotCompared) + " not compared, " +
                   std::to_string(block.valuesNotFitting) + " not fitting, and lists " +
                   std::to_string(values) + ", " + std::to_string(changes) + ", " +
                   std::to_string(notCompared) + ", " + std::to_string(notFitting);
        }
        if (std::string violation = comparisonLineViolation(block); !violation.empty()) {
            return what + ": " + violation;
        }
    }
    return changesInSummaryViolation(report);
}

} // namespace datablock::checks
