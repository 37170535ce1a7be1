#include "invariants_check_report.h"

#include <array>
#include <string_view>

namespace datablock::checks {
namespace {

using namespace std::string_view_literals;

std::string lineText(std::size_t line) {
    return "line " + std::to_string(line);
}

// Reads a report's text from the front: what a user reads, taken apart again to see that
// its numbers are the report's.
class Reading {
  public:
    explicit Reading(std::string_view text) : rest_(text) {}

    bool literal(std::string_view part) {
        if (rest_.substr(0, part.size()) != part) {
            return false;
        }
        rest_.remove_prefix(part.size());
        return true;
    }

    // A decimal number without sign or leading zeros, as std::to_string writes it.
    bool number(std::size_t& value) {
        std::size_t digits = 0;
        value = 0;
        while (digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9') {
            value = value * 10 + static_cast<std::size_t>(rest_[digits] - '0');
            ++digits;
        }
        if (digits == 0 || digits > 19 || (digits > 1 && rest_[0] == '0')) {
            return false;
        }
        rest_.remove_prefix(digits);
        return true;
    }

    // "N word", the word in the singular exactly when N is 1.
    bool count(std::size_t expected, std::string_view one, std::string_view many) {
        std::size_t n = 0;
        return number(n) && n == expected && literal(" ") && literal(n == 1 ? one : many);
    }

    bool done() const { return rest_.empty(); }
    std::string_view rest() const { return rest_; }

  private:
    std::string_view rest_;
};

// How a count of each reason reads in a summary, as a user is told it.
struct CountWording {
    KeptReason reason;
    std::string_view one;
    std::string_view many;
};

constexpr std::array<CountWording, keptReasonCount> countWordings{{
    {KeptReason::ArrayElement, "array element", "array elements"},
    {KeptReason::StructureMember, "structure member", "structure members"},
    {KeptReason::NoDeclaration, "without declaration", "without declaration"},
    {KeptReason::ExcludedDeclaration, "for a declaration that takes no value",
     "for declarations that take no value"},
    {KeptReason::DuplicateDeclaration, "for a name declared more than once",
     "for names declared more than once"},
    {KeptReason::ValueSpansLines, "value spanning lines", "values spanning lines"},
    {KeptReason::NotAnAssignment, "unreadable statement", "unreadable statements"},
    {KeptReason::InBrokenStatement, "inside an unreadable statement",
     "inside unreadable statements"},
    {KeptReason::NoMember, "member without declaration", "members without declaration"},
    {KeptReason::ElementMissing, "element of an array not fully assigned",
     "elements of arrays not fully assigned"},
    {KeptReason::IndexOutOfBounds, "element outside the bounds", "elements outside the bounds"},
    {KeptReason::UnreadableBounds, "element of an array whose bounds are not literals",
     "elements of arrays whose bounds are not literals"},
    {KeptReason::ReversedBounds, "element of an array with reversed bounds",
     "elements of arrays with reversed bounds"},
    {KeptReason::ArrayOfStructures, "member of an array of structures",
     "members of arrays of structures"},
    {KeptReason::UdtMember, "UDT member", "UDT members"},
    {KeptReason::ArrayKeptWhole, "element of an array kept whole", "elements of arrays kept whole"},
    {KeptReason::BlockCopied, "in a block copied unchanged", "in blocks copied unchanged"},
}};
static_assert(
    [] {
        for (std::size_t reason = 0; reason < keptReasonCount; ++reason) {
            std::size_t worded = 0;
            for (const CountWording& wording : countWordings) {
                worded +=
                    static_cast<std::size_t>(wording.reason) == reason && !wording.one.empty();
            }
            if (worded != 1) {
                return false;
            }
        }
        return true;
    }(),
    "every reason has its wording, once");

using Counts = std::array<std::size_t, keptReasonCount>;

// "N values applied" and, when anything is kept, "; T assignments kept as declared (c1
// reason, c2 reason)": every reason with a count once, none without, the total their sum.
std::string countsViolation(Reading& reading, std::size_t applied, const Counts& byReason,
                            std::string_view where) {
    const std::string at = std::string(where) + ": ";
    if (!reading.count(applied, "value applied", "values applied")) {
        return at + "does not begin with its " + std::to_string(applied) + " values applied";
    }
    std::size_t total = 0;
    for (const std::size_t n : byReason) {
        total += n;
    }
    if (total == 0) {
        return {};
    }
    if (!reading.literal("; ") ||
        !reading.count(total, "assignment kept as declared", "assignments kept as declared") ||
        !reading.literal(" (")) {
        return at + "does not tell its " + std::to_string(total) + " assignments kept as declared";
    }
    std::array<bool, keptReasonCount> told{};
    for (bool first = true; !reading.literal(")"); first = false) {
        if (!first && !reading.literal(", ")) {
            return at + "the reasons are not a list: \"" + std::string(reading.rest()) + "\"";
        }
        std::size_t n = 0;
        if (!reading.number(n) || !reading.literal(" ")) {
            return at + "a reason without its count: \"" + std::string(reading.rest()) + "\"";
        }
        const CountWording* wording = nullptr;
        for (const CountWording& candidate : countWordings) {
            const std::string_view words = n == 1 ? candidate.one : candidate.many;
            const std::string_view rest = reading.rest();
            if (rest.substr(0, words.size()) == words && rest.size() > words.size() &&
                (rest[words.size()] == ',' || rest[words.size()] == ')')) {
                wording = &candidate;
            }
        }
        if (wording == nullptr || !reading.literal(n == 1 ? wording->one : wording->many)) {
            return at + "no reason reads \"" + std::to_string(n) + " " +
                   std::string(reading.rest()) + "\"";
        }
        const auto reason = static_cast<std::size_t>(wording->reason);
        if (told[reason] || n != byReason[reason]) {
            return at + "tells " + std::to_string(n) + " " +
                   std::string(describe(wording->reason)) +
                   (told[reason] ? " twice" : ", not " + std::to_string(byReason[reason]));
        }
        told[reason] = true;
    }
    for (std::size_t reason = 0; reason < keptReasonCount; ++reason) {
        if (byReason[reason] > 0 && !told[reason]) {
            return at + "leaves out its " + std::to_string(byReason[reason]) + " " +
                   std::string(describe(static_cast<KeptReason>(reason)));
        }
    }
    return {};
}

Counts countsOf(const KeptCounts& counts) {
    Counts byReason{};
    for (std::size_t i = 0; i < keptReasonCount; ++i) {
        byReason[i] = counts.byReason[i];
    }
    return byReason;
}

bool holdsControlByte(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

// A text a user is shown: one line, without control bytes, which would end or garble it.
std::string shownTextViolation(std::string_view what, std::string_view text) {
    return holdsControlByte(text) ? std::string(what) + " holds a control byte" : std::string();
}

// "copied unchanged (why[: where])[; N assignments kept as declared]": the line it names is
// the block's outcome line, and N its count of kept assignments.
std::string copiedViolation(const BlockReport& block, std::string_view outcome,
                            const std::string& where) {
    Reading reading(outcome);
    const auto keptCountEnds = [&] {
        if (block.keptCounts.total == 0) {
            return reading.done();
        }
        return reading.literal("; ") &&
               reading.count(block.keptCounts.total, "assignment kept as declared",
                             "assignments kept as declared") &&
               reading.done();
    };
    if (!reading.literal("copied unchanged (") || !reading.literal(describe(block.outcome))) {
        return where + ": copied, but told as \"" + std::string(outcome) + "\"";
    }
    if (block.outcome == BlockOutcome::NoDeclarationSection) {
        const bool typed = !block.typedBy.empty();
        if ((typed && !reading.literal(": structure of ")) ||
            (typed && !reading.literal(shownInReport(block.typedBy))) || !reading.literal(")") ||
            !keptCountEnds()) {
            return where + ": does not name its type " + shownInReport(block.typedBy) + " in \"" +
                   std::string(outcome) + "\"";
        }
        return {};
    }
    std::size_t line = 0;
    const std::string_view prefix = block.outcome == BlockOutcome::StructNotClosed ? "STRUCT"sv
                                    : block.outcome == BlockOutcome::VarNotClosed  ? "VAR"sv
                                    : block.outcome == BlockOutcome::NoBegin ? "the block stops"sv
                                                                             : "it stops"sv;
    if (!reading.literal(": ") || !reading.literal(prefix) || !reading.literal(" at line ") ||
        !reading.number(line) || line != block.outcomeLine || !reading.literal(")") ||
        !keptCountEnds()) {
        return where + ": does not name its " + lineText(block.outcomeLine) + " in \"" +
               std::string(outcome) + "\"";
    }
    return {};
}

std::string keptDifference(const KeptAssignment& a, const KeptAssignment& b) {
    if (a.target != b.target || a.line != b.line || a.declarationLine != b.declarationLine ||
        a.otherLine != b.otherLine || a.elementsAssigned != b.elementsAssigned ||
        a.elements != b.elements || a.reason != b.reason || a.form != b.form) {
        return "\"" + describe(a) + "\" at " + lineText(a.line) + " against \"" + describe(b) +
               "\" at " + lineText(b.line);
    }
    return {};
}

// Every kept assignment inside its block, and the lines its reason names where they can be.
// `lastLine`: the last line the block can hold. A processed block ends at its outcome line
// (END_DATA_BLOCK); a copied block names where it went wrong, and its assignments may follow
// that, up to the line where the next block starts (a DATA_BLOCK may follow a statement on
// its line).
std::string keptPlaceViolation(const KeptAssignment& kept, const BlockReport& block,
                               std::size_t lastLine) {
    const std::string what = "kept assignment \"" + describe(kept) + "\" at " + lineText(kept.line);
    if (kept.line < block.firstLine || kept.line > lastLine) {
        return what + " lies outside its block, lines " + std::to_string(block.firstLine) + " to " +
               std::to_string(lastLine);
    }
    switch (kept.reason) {
    case KeptReason::ExcludedDeclaration:
        if (kept.declarationLine < block.firstLine || kept.declarationLine > kept.line ||
            kept.form == DeclarationForm::Eligible) {
            return what + ": its declaration is not one up to its line that takes no value";
        }
        break;
    case KeptReason::DuplicateDeclaration:
        if (kept.declarationLine < block.firstLine || kept.otherLine < kept.declarationLine ||
            kept.otherLine > kept.line) {
            return what + ": its two declarations are not up to its line";
        }
        break;
    case KeptReason::InBrokenStatement:
        if (kept.otherLine < block.firstLine || kept.otherLine > kept.line) {
            return what + ": the statement that swallowed it starts after it";
        }
        break;
    case KeptReason::ElementMissing:
        if (kept.elementsAssigned >= kept.elements) {
            return what + ": every element is assigned";
        }
        break;
    default:
        break;
    }
    return {};
}

// The block's rewritten lines lie inside it, one per value applied.
std::string rewrittenViolation(const Report& report) {
    std::size_t next = 0;
    for (const BlockReport& block : report.blocks) {
        std::size_t inBlock = 0;
        while (next < report.rewritten.size() &&
               report.rewritten[next].index + 1 <= block.outcomeLine) {
            if (report.rewritten[next].index + 1 < block.firstLine) {
                return "rewritten " + lineText(report.rewritten[next].index + 1) +
                       " lies outside every block";
            }
            ++inBlock;
            ++next;
        }
        if (inBlock != block.valuesApplied) {
            return "block " + shownInReport(block.name) + " tells " +
                   std::to_string(block.valuesApplied) + " values applied and rewrites " +
                   std::to_string(inBlock) + " lines";
        }
    }
    if (next < report.rewritten.size()) {
        return "rewritten " + lineText(report.rewritten[next].index + 1) +
               " lies outside every block";
    }
    return {};
}

// The counts by reason sum to the total, and with the list they are its entries, reason
// by reason; without it there is no list.
std::string countViolation(const BlockReport& block, bool listed) {
    std::size_t sum = 0;
    for (const std::uint32_t n : block.keptCounts.byReason) {
        sum += n;
    }
    const std::string what = "block " + shownInReport(block.name);
    if (sum != block.keptCounts.total) {
        return what + ": its counts by reason add up to " + std::to_string(sum) + ", not " +
               std::to_string(block.keptCounts.total);
    }
    if (!listed) {
        return block.kept.empty() ? std::string() : what + " lists kept assignments unasked";
    }
    Counts listedByReason{};
    for (const KeptAssignment& kept : block.kept) {
        ++listedByReason[static_cast<std::size_t>(kept.reason)];
    }
    for (std::size_t reason = 0; reason < keptReasonCount; ++reason) {
        if (listedByReason[reason] != block.keptCounts.byReason[reason]) {
            return what + " counts " + std::to_string(block.keptCounts.byReason[reason]) + " " +
                   std::string(describe(static_cast<KeptReason>(reason))) + " and lists " +
                   std::to_string(listedByReason[reason]);
        }
    }
    return {};
}

// The summary of the whole text: the block's when there is one, else the sums over all.
std::string reportSummaryViolation(const Report& report) {
    const std::string summary = summaryLine(report);
    if (std::string violation = shownTextViolation("the summary", summary); !violation.empty()) {
        return violation;
    }
    if (report.blocks.empty()) {
        return summary == noBlockSummary(report.emptyText)
                   ? std::string()
                   : "a text without blocks is summed up as \"" + summary + "\"";
    }
    if (report.blocks.size() == 1) {
        return summary == summaryLine(report.blocks.front())
                   ? std::string()
                   : "the summary \"" + summary + "\" is not its one block's";
    }
    std::size_t applied = 0;
    std::size_t copied = 0;
    Counts byReason{};
    for (const BlockReport& block : report.blocks) {
        applied += block.valuesApplied;
        copied += block.outcome == BlockOutcome::Processed ? 0 : 1;
        for (std::size_t i = 0; i < keptReasonCount; ++i) {
            byReason[i] += block.keptCounts.byReason[i];
        }
    }
    Reading reading(summary);
    const std::string where = "the summary \"" + summary + "\"";
    std::size_t blocks = 0;
    if (!reading.number(blocks) || blocks != report.blocks.size() ||
        !reading.literal(" data blocks: ")) {
        return where + " does not begin with its " + std::to_string(report.blocks.size()) +
               " data blocks";
    }
    if (std::string violation = countsViolation(reading, applied, byReason, where);
        !violation.empty()) {
        return violation;
    }
    if (copied > 0 && (!reading.literal("; ") || !reading.count(copied, "block copied unchanged",
                                                                "blocks copied unchanged"))) {
        return where + " does not end with its " + std::to_string(copied) +
               " blocks copied unchanged";
    }
    return reading.done() ? std::string() : where + " goes on after its numbers";
}

} // namespace

std::string keptTextViolation(const KeptAssignment& kept) {
    const std::string line = describe(kept);
    const std::string reasonText = keptReasonText(kept);
    const std::string shownTarget =
        kept.target.empty() ? std::string("statement") : shownInReport(kept.target);
    for (const auto& [what, text] : {std::pair<std::string_view, std::string_view>{"line", line},
                                     {"reason", reasonText},
                                     {"target", shownTarget}}) {
        if (std::string violation =
                shownTextViolation("the kept assignment's " + std::string(what), text);
            !violation.empty()) {
            return violation + ": \"" + shownInReport(text) + "\"";
        }
    }
    if (line != shownTarget + ": " + reasonText) {
        return "the kept assignment's line \"" + line + "\" is not its target and reason";
    }
    Reading reading(reasonText);
    bool read = reading.literal("kept as declared (");
    std::size_t a = 0;
    std::size_t b = 0;
    switch (kept.reason) {
    case KeptReason::ExcludedDeclaration:
        read = read && reading.literal("declared at line ") && reading.number(a) &&
               a == kept.declarationLine && reading.literal(" as ") &&
               reading.literal(describe(kept.form));
        break;
    case KeptReason::DuplicateDeclaration:
        read = read && reading.literal("declared more than once, at lines ") && reading.number(a) &&
               a == kept.declarationLine && reading.literal(" and ") && reading.number(b) &&
               b == kept.otherLine;
        break;
    case KeptReason::InBrokenStatement:
        read = read && reading.literal("inside the unreadable statement at line ") &&
               reading.number(a) && a == kept.otherLine;
        break;
    case KeptReason::BlockCopied:
        read = read && reading.literal("in a block copied unchanged: ") &&
               reading.literal(describe(kept.copiedBecause));
        break;
    case KeptReason::ElementMissing:
        read = read && reading.literal(describe(kept.reason)) && reading.literal(" (") &&
               reading.number(a) && a == kept.elementsAssigned && reading.literal(" of ") &&
               reading.number(b) && b == kept.elements && reading.literal(")");
        break;
    default:
        read = read && reading.literal(describe(kept.reason));
        break;
    }
    if (!read || !reading.literal(")") || !reading.done()) {
        return "the kept assignment at " + lineText(kept.line) + " reads \"" + reasonText +
               "\", which does not tell its reason " + std::string(describe(kept.reason)) +
               " with its numbers";
    }
    return {};
}

std::string blockTextViolation(const BlockReport& block) {
    const std::string summary = summaryLine(block);
    const std::string outcome = outcomeText(block);
    const std::string name = block.name.empty()
                                 ? "DATA_BLOCK at line " + std::to_string(block.firstLine)
                                 : shownInReport(block.name);
    const std::string type = shownInReport(block.typedBy);
    const std::string where = "block at " + lineText(block.firstLine);
    for (const auto& [what, text] :
         {std::pair<std::string_view, std::string_view>{"summary", summary},
          {"outcome", outcome},
          {"name", name},
          {"type", type}}) {
        if (std::string violation = shownTextViolation(where + ": its " + std::string(what), text);
            !violation.empty()) {
            return violation + ": \"" + shownInReport(text) + "\"";
        }
    }
    if (summary != name + ": " + outcome) {
        return where + ": the summary \"" + summary + "\" is not its name and outcome";
    }
    if (block.outcome != BlockOutcome::Processed) {
        return copiedViolation(block, outcome, where);
    }
    Reading reading(outcome);
    if (std::string violation =
            countsViolation(reading, block.valuesApplied, countsOf(block.keptCounts),
                            where + " \"" + outcome + "\"");
        !violation.empty()) {
        return violation;
    }
    return reading.done() ? std::string()
                          : where + ": \"" + outcome + "\" goes on after its numbers";
}

std::string blockDifference(const BlockReport& a, const BlockReport& b, bool compareLists) {
    const std::string what = "block at " + lineText(a.firstLine) + ": ";
    if (a.name != b.name || a.firstLine != b.firstLine || a.outcome != b.outcome ||
        a.outcomeLine != b.outcomeLine || a.typedBy != b.typedBy ||
        a.valuesApplied != b.valuesApplied) {
        return what + "\"" + summaryLine(a) + "\" (" + lineText(a.outcomeLine) + ") against \"" +
               summaryLine(b) + "\" (" + lineText(b.outcomeLine) + ") at " + lineText(b.firstLine);
    }
    if (a.keptCounts.total != b.keptCounts.total ||
        a.keptCounts.byReason != b.keptCounts.byReason) {
        return what + "counts \"" + summaryLine(a) + "\" against \"" + summaryLine(b) + "\"";
    }
    if (summaryLine(a) != summaryLine(b)) {
        return what + "\"" + summaryLine(a) + "\" against \"" + summaryLine(b) + "\"";
    }
    if (!compareLists) {
        return {};
    }
    if (a.kept.size() != b.kept.size()) {
        return what + "lists " + std::to_string(a.kept.size()) + " kept assignments against " +
               std::to_string(b.kept.size());
    }
    for (std::size_t k = 0; k < a.kept.size(); ++k) {
        if (std::string difference = keptDifference(a.kept[k], b.kept[k]); !difference.empty()) {
            return what + difference;
        }
    }
    return {};
}

std::string reportDifference(const Report& a, const Report& b, bool compareLists) {
    if (a.emptyText != b.emptyText) {
        return "one tells an empty text, the other not";
    }
    if (a.blocks.size() != b.blocks.size()) {
        return std::to_string(a.blocks.size()) + " blocks against " +
               std::to_string(b.blocks.size());
    }
    for (std::size_t i = 0; i < a.blocks.size(); ++i) {
        if (std::string difference = blockDifference(a.blocks[i], b.blocks[i], compareLists);
            !difference.empty()) {
            return difference;
        }
    }
    if (a.rewritten.size() != b.rewritten.size()) {
        return std::to_string(a.rewritten.size()) + " rewritten lines against " +
               std::to_string(b.rewritten.size());
    }
    for (std::size_t k = 0; k < a.rewritten.size(); ++k) {
        if (a.rewritten[k].index != b.rewritten[k].index ||
            a.rewritten[k].text != b.rewritten[k].text) {
            return "rewritten " + lineText(a.rewritten[k].index + 1) + " against " +
                   lineText(b.rewritten[k].index + 1) + ", or its text";
        }
    }
    return summaryLine(a) == summaryLine(b)
               ? std::string()
               : "\"" + summaryLine(a) + "\" against \"" + summaryLine(b) + "\"";
}

std::string reportViolation(const Report& report, std::size_t lineCount, bool listed) {
    if (report.emptyText && (!report.blocks.empty() || !report.rewritten.empty())) {
        return "an empty text with blocks or rewritten lines";
    }
    std::size_t previousEnd = 0; // the outcome line of the block before
    for (std::size_t index = 0; index < report.blocks.size(); ++index) {
        const BlockReport& block = report.blocks[index];
        const std::size_t lastLine = block.outcome == BlockOutcome::Processed ? block.outcomeLine
                                     : index + 1 < report.blocks.size()
                                         ? report.blocks[index + 1].firstLine
                                         : lineCount;
        const std::string what =
            "block " + shownInReport(block.name) + " at " + lineText(block.firstLine);
        if (block.firstLine == 0 || block.firstLine < previousEnd ||
            block.outcomeLine < block.firstLine || block.outcomeLine > lineCount) {
            return what + " to " + lineText(block.outcomeLine) +
                   ", out of order or outside the text";
        }
        previousEnd = block.outcomeLine;
        if (block.name.find('\n') != std::string::npos ||
            block.typedBy.find('\n') != std::string::npos) {
            return what + ": its name or type holds a line break";
        }
        // A copied block carries nothing: each of its assignments is kept, for the block's
        // reason and for no other.
        if (block.outcome != BlockOutcome::Processed &&
            (block.valuesApplied != 0 ||
             block.keptCounts.total != block.keptCounts.of(KeptReason::BlockCopied))) {
            return what + " is copied unchanged, yet applies values or keeps them for a reason "
                          "of its own";
        }
        if (block.outcome == BlockOutcome::Processed &&
            block.keptCounts.of(KeptReason::BlockCopied) != 0) {
            return what + " is processed, yet keeps assignments as in a block copied unchanged";
        }
        if (std::string violation = countViolation(block, listed); !violation.empty()) {
            return violation;
        }
        std::size_t previousKept = 0;
        for (const KeptAssignment& kept : block.kept) {
            if (kept.line < previousKept) {
                return "kept assignment " + describe(kept) + " at " + lineText(kept.line) +
                       " is out of order";
            }
            previousKept = kept.line;
            if (kept.target.find('\n') != std::string::npos) {
                return "kept assignment at " + lineText(kept.line) +
                       ": its target holds a line break";
            }
            if (kept.reason == KeptReason::BlockCopied && kept.copiedBecause != block.outcome) {
                return "kept assignment at " + lineText(kept.line) +
                       " gives another reason for copying its block than the block's own";
            }
            if (std::string violation = keptPlaceViolation(kept, block, lastLine);
                !violation.empty()) {
                return violation;
            }
            if (std::string violation = keptTextViolation(kept); !violation.empty()) {
                return violation;
            }
        }
        if (std::string violation = blockTextViolation(block); !violation.empty()) {
            return violation;
        }
    }
    if (std::string violation = rewrittenViolation(report); !violation.empty()) {
        return violation;
    }
    return reportSummaryViolation(report);
}

} // namespace datablock::checks
