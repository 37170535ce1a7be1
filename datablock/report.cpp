#include "datablock.h"
#include "literal.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

namespace datablock {

namespace {

// The wording of each reason: a label, and how a count of them reads in a summary
// ("8 array elements"). The summary lists the counts in this order.
struct ReasonText {
    KeptReason reason;
    std::string_view label;
    std::string_view one;
    std::string_view many;
};

constexpr ReasonText reasonTexts[] = {
    {KeptReason::ArrayElement, "array element", "array element", "array elements"},
    {KeptReason::StructureMember, "member of a structure or UDT", "structure member",
     "structure members"},
    {KeptReason::NoDeclaration, "no top-level declaration of that name", "without declaration",
     "without declaration"},
    {KeptReason::ExcludedDeclaration, "the declaration takes no value",
     "for a declaration that takes no value", "for declarations that take no value"},
    {KeptReason::DuplicateDeclaration, "the name is declared more than once",
     "for a name declared more than once", "for names declared more than once"},
    {KeptReason::ValueSpansLines, "the value spans lines", "value spanning lines",
     "values spanning lines"},
    {KeptReason::NotAnAssignment, "not an assignment of the form target := value;",
     "unreadable statement", "unreadable statements"},
    {KeptReason::InBrokenStatement, "inside an unreadable statement",
     "inside an unreadable statement", "inside unreadable statements"},
    {KeptReason::NoMember, "no declaration of that member or element", "member without declaration",
     "members without declaration"},
    {KeptReason::ElementMissing, "not every element assigned",
     "element of an array not fully assigned", "elements of arrays not fully assigned"},
    {KeptReason::IndexOutOfBounds, "an index outside the array's bounds",
     "element outside the bounds", "elements outside the bounds"},
    {KeptReason::UnreadableBounds, "the array's bounds are not plain integer literals",
     "element of an array whose bounds are not literals",
     "elements of arrays whose bounds are not literals"},
    {KeptReason::ReversedBounds, "the array's upper bound is below its lower bound",
     "element of an array with reversed bounds", "elements of arrays with reversed bounds"},
    {KeptReason::ArrayOfStructures, "member of an array of structures",
     "member of an array of structures", "members of arrays of structures"},
    {KeptReason::UdtMember, "member of a member whose type is a UDT", "UDT member", "UDT members"},
    {KeptReason::ArrayKeptWhole, "another element of the array cannot take its value",
     "element of an array kept whole", "elements of arrays kept whole"},
    {KeptReason::BlockCopied, "the block is copied unchanged", "in a block copied unchanged",
     "in blocks copied unchanged"},
};

static_assert(std::size(reasonTexts) == keptReasonCount, "every reason has its wording");

const ReasonText* textOf(KeptReason reason) {
    for (const ReasonText& text : reasonTexts) {
        if (text.reason == reason) {
            return &text;
        }
    }
    return nullptr;
}

void appendCount(std::string& out, std::size_t count, std::string_view one, std::string_view many) {
    out += std::to_string(count);
    out += ' ';
    out += count == 1 ? one : many;
}

// Counts of kept assignments by reason, summed over any number of blocks.
struct Tally {
    std::array<std::size_t, keptReasonCount> byReason{};
    std::size_t total = 0;

    void add(const KeptCounts& counts) {
        for (std::size_t i = 0; i < keptReasonCount; ++i) {
            byReason[i] += counts.byReason[i];
        }
        total += counts.total;
    }

    // "; 14 assignments kept as declared (8 array elements, 3 structure members)", the
    // reasons in the order of reasonTexts.
    void appendTo(std::string& out) const {
        if (total == 0) {
            return;
        }
        out += "; ";
        appendCount(out, total, "assignment kept as declared", "assignments kept as declared");
        out += " (";
        bool first = true;
        for (const ReasonText& text : reasonTexts) {
            const std::size_t count = byReason[static_cast<std::size_t>(text.reason)];
            if (count == 0) {
                continue;
            }
            if (!first) {
                out += ", ";
            }
            first = false;
            appendCount(out, count, text.one, text.many);
        }
        out += ')';
    }
};

std::string blockName(const BlockReport& block) {
    if (!block.name.empty()) {
        return shownInReport(block.name);
    }
    return "DATA_BLOCK at line " + std::to_string(block.firstLine);
}

std::string atLine(std::string_view what, std::size_t line) {
    return std::string(what) + " at line " + std::to_string(line);
}

// Where a block that is copied unchanged went wrong, e.g. "STRUCT at line 2".
std::string outcomeDetail(const BlockReport& block) {
    switch (block.outcome) {
    case BlockOutcome::NoDeclarationSection:
        return block.typedBy.empty() ? std::string()
                                     : "structure of " + shownInReport(block.typedBy);
    case BlockOutcome::StructNotClosed:
        return atLine("STRUCT", block.outcomeLine);
    case BlockOutcome::VarNotClosed:
        return atLine("VAR", block.outcomeLine);
    case BlockOutcome::NoBegin:
        return atLine("the block stops", block.outcomeLine);
    case BlockOutcome::NoEnd:
        return atLine("it stops", block.outcomeLine);
    case BlockOutcome::Processed:
        break;
    }
    return {};
}

} // namespace

std::string shownInReport(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

std::string_view describe(KeptReason reason) {
    const ReasonText* text = textOf(reason);
    return text != nullptr ? text->label : "?";
}

std::string_view describe(DeclarationForm form) {
    switch (form) {
    case DeclarationForm::Eligible:
        return "a member that takes a value";
    case DeclarationForm::Array:
        return "an array";
    case DeclarationForm::Structure:
        return "a structure";
    case DeclarationForm::OtherType:
        return "a type whose values are not carried (a UDT, an FB, or beyond the S7-300/400 "
               "elementary types and STRING)";
    case DeclarationForm::SpansLines:
        return "a declaration spread over lines";
    case DeclarationForm::SharesLine:
        return "a declaration sharing its line with other text";
    case DeclarationForm::CommentInside:
        return "a declaration with a comment between its parts";
    case DeclarationForm::StrayText:
        return "a declaration with stray text after its type";
    }
    return "?";
}

std::string_view describe(BlockOutcome outcome) {
    switch (outcome) {
    case BlockOutcome::Processed:
        return "processed";
    case BlockOutcome::NoDeclarationSection:
        return "no declaration section";
    case BlockOutcome::StructNotClosed:
        return "the STRUCT section does not close";
    case BlockOutcome::VarNotClosed:
        return "the VAR section does not close";
    case BlockOutcome::NoBegin:
        return "no BEGIN section";
    case BlockOutcome::NoEnd:
        return "the assignment section does not reach END_DATA_BLOCK";
    }
    return "?";
}

std::string describe(const KeptAssignment& kept) {
    std::string out = kept.target.empty() ? std::string("statement") : shownInReport(kept.target);
    return out + ": " + keptReasonText(kept);
}

std::string keptReasonText(const KeptAssignment& kept) {
    std::string out = "kept as declared (";
    switch (kept.reason) {
    case KeptReason::ExcludedDeclaration:
        out += "declared at line " + std::to_string(kept.declarationLine) + " as ";
        out += describe(kept.form);
        break;
    case KeptReason::DuplicateDeclaration:
        out += "declared more than once, at lines " + std::to_string(kept.declarationLine) +
               " and " + std::to_string(kept.otherLine);
        break;
    case KeptReason::InBrokenStatement:
        out += atLine("inside the unreadable statement", kept.otherLine);
        break;
    case KeptReason::BlockCopied:
        out += "in a block copied unchanged: ";
        out += describe(kept.copiedBecause);
        break;
    case KeptReason::ElementMissing:
        out += describe(kept.reason);
        out += " (" + std::to_string(kept.elementsAssigned) + " of " +
               std::to_string(kept.elements) + ")";
        break;
    default:
        out += describe(kept.reason);
        break;
    }
    out += ')';
    return out;
}

std::string summaryLine(const BlockReport& block) {
    return blockName(block) + ": " + outcomeText(block);
}

namespace {

// ", 3 change" after a count of values applied; nothing when none was applied.
void appendChanges(std::string& out, std::size_t applied, std::size_t changed) {
    if (applied == 0) {
        return;
    }
    out += ", ";
    if (changed == 0) {
        out += "none changes";
    } else {
        appendCount(out, changed, "changes", "change");
    }
}

std::string outcomeOf(const BlockReport& block, bool withChanges) {
    std::string out;
    if (block.outcome != BlockOutcome::Processed) {
        out += "copied unchanged (";
        out += describe(block.outcome);
        const std::string detail = outcomeDetail(block);
        if (!detail.empty()) {
            out += ": " + detail;
        }
        out += ')';
        if (block.keptCounts.total > 0) {
            // every one of them for the one reason that the block is copied
            out += "; ";
            appendCount(out, block.keptCounts.total, "assignment kept as declared",
                        "assignments kept as declared");
        }
        return out;
    }
    appendCount(out, block.valuesApplied, "value applied", "values applied");
    if (withChanges) {
        appendChanges(out, block.valuesApplied, block.valuesChanged);
    }
    Tally counts;
    counts.add(block.keptCounts);
    counts.appendTo(out);
    return out;
}

std::string summaryOf(const Report& report, bool withChanges) {
    if (report.emptyText || report.blocks.empty()) {
        return std::string(noBlockSummary(report.emptyText));
    }
    if (report.blocks.size() == 1) {
        return blockName(report.blocks.front()) + ": " +
               outcomeOf(report.blocks.front(), withChanges);
    }
    std::size_t applied = 0;
    std::size_t changed = 0;
    std::size_t copied = 0;
    Tally counts;
    for (const BlockReport& block : report.blocks) {
        applied += block.valuesApplied;
        changed += block.valuesChanged;
        copied += block.outcome != BlockOutcome::Processed ? 1 : 0;
        counts.add(block.keptCounts);
    }
    std::string out = std::to_string(report.blocks.size()) + " data blocks: ";
    appendCount(out, applied, "value applied", "values applied");
    if (withChanges) {
        appendChanges(out, applied, changed);
    }
    counts.appendTo(out);
    if (copied > 0) {
        out += "; ";
        appendCount(out, copied, "block copied unchanged", "blocks copied unchanged");
    }
    return out;
}

} // namespace

std::string outcomeText(const BlockReport& block) {
    return outcomeOf(block, false);
}

std::string outcomeTextWithChanges(const BlockReport& block) {
    return outcomeOf(block, true);
}

std::string_view noBlockSummary(bool emptyText) {
    return emptyText ? "the text is empty" : "no data block found";
}

std::string summaryLine(const Report& report) {
    return summaryOf(report, false);
}

std::string summaryLineWithChanges(const Report& report) {
    return summaryOf(report, report.valuesCompared);
}

std::string fitText(const AppliedValue& value) {
    if (value.fit != ValueFit::Fits && value.type.starts_with("ARRAY")) {
        return "an element its type cannot hold"; // each such element is listed after it
    }
    const std::string type = shownInReport(value.type);
    switch (value.fit) {
    case ValueFit::Fits:
        break;
    case ValueFit::OutOfRange:
        return "beyond the range of " + type;
    case ValueFit::WrongKind:
        return "not a value of type " + type;
    case ValueFit::TooLong:
        return "longer than " + type + " holds";
    }
    return {};
}

std::string beforeText(const AppliedValue& value) {
    if (!value.before.empty()) {
        return shownInReport(value.before);
    }
    std::string out = "none";
    const std::string_view initial = defaultLiteral(declaredType(value.type).type);
    if (!initial.empty()) {
        out += " (" + std::string(initial) + ")";
    }
    return out;
}

namespace {

// "same value", "could not be compared", the fit: what a report line adds in brackets.
std::string notesOf(const AppliedValue& value) {
    std::string notes;
    const auto note = [&notes](std::string_view text) {
        notes += notes.empty() ? "" : "; ";
        notes += text;
    };
    if (!value.changes) {
        note("same value");
    }
    if (!value.compared) {
        note("could not be compared");
    }
    if (value.fit != ValueFit::Fits) {
        note(fitText(value));
    }
    return notes;
}

} // namespace

std::string describe(const AppliedValue& value) {
    std::string out = beforeText(value) + " -> " + shownInReport(value.after);
    const std::string notes = notesOf(value);
    if (!notes.empty()) {
        out += " (" + notes + ")";
    }
    return out;
}

std::string comparisonOutcome(const AppliedValue& value) {
    const std::string notes = notesOf(value);
    if (!value.changes) {
        return notes;
    }
    return notes.empty() ? std::string("changes") : "changes; " + notes;
}

std::string comparisonLine(const BlockReport& block) {
    std::string out = blockName(block) + ": ";
    if (block.outcome != BlockOutcome::Processed) {
        return out + outcomeText(block);
    }
    if (block.valuesChanged == 0) {
        out += block.valuesApplied == 0 ? "no value applied" : "no value would change";
    } else {
        out += std::to_string(block.valuesChanged) + " of ";
        appendCount(out, block.valuesApplied, "value would change", "values would change");
    }
    if (block.valuesNotCompared > 0) {
        out += "; ";
        appendCount(out, block.valuesNotCompared, "value could not be compared",
                    "values could not be compared");
    }
    if (block.valuesNotFitting > 0) {
        out += "; ";
        appendCount(out, block.valuesNotFitting, "value its type cannot hold",
                    "values their types cannot hold");
    }
    if (!block.unassigned.empty()) {
        out += "; ";
        appendCount(out, block.unassigned.size(), "member not assigned in BEGIN",
                    "members not assigned in BEGIN");
    }
    return out;
}

} // namespace datablock
