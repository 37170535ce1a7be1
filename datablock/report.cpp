#include "datablock.h"

#include <array>
#include <cstddef>

namespace datablock {

namespace {

constexpr std::size_t reasonCount = static_cast<std::size_t>(KeptReason::NotAnAssignment) + 1;

// How a count of kept assignments reads in a summary: "8 array elements".
struct CountLabel {
    std::string_view one;
    std::string_view many;
};

constexpr std::array<CountLabel, reasonCount> countLabels = {{
    {"array element", "array elements"},
    {"structure member", "structure members"},
    {"without declaration", "without declaration"},
    {"for a declaration that takes no value", "for declarations that take no value"},
    {"value spanning lines", "values spanning lines"},
    {"unreadable statement", "unreadable statements"},
}};

void appendCount(std::string& out, std::size_t count, std::string_view one, std::string_view many) {
    out += std::to_string(count);
    out += ' ';
    out += count == 1 ? one : many;
}

// Counts of kept assignments by reason, summed over any number of blocks.
struct KeptCounts {
    std::array<std::size_t, reasonCount> byReason{};
    std::size_t total = 0;

    void add(const std::vector<KeptAssignment>& kept) {
        for (const KeptAssignment& assignment : kept) {
            ++byReason[static_cast<std::size_t>(assignment.reason)];
            ++total;
        }
    }

    // "; 14 assignments kept as declared (8 array elements, 3 structure members)"
    void appendTo(std::string& out) const {
        if (total == 0) {
            return;
        }
        out += "; ";
        appendCount(out, total, "assignment kept as declared", "assignments kept as declared");
        out += " (";
        bool first = true;
        for (std::size_t reason = 0; reason < reasonCount; ++reason) {
            if (byReason[reason] == 0) {
                continue;
            }
            if (!first) {
                out += ", ";
            }
            first = false;
            appendCount(out, byReason[reason], countLabels[reason].one, countLabels[reason].many);
        }
        out += ')';
    }
};

std::string blockName(const BlockReport& block) {
    if (!block.name.empty()) {
        return block.name;
    }
    return "DATA_BLOCK at line " + std::to_string(block.firstLine);
}

} // namespace

std::string_view describe(KeptReason reason) {
    switch (reason) {
    case KeptReason::ArrayElement:
        return "array element";
    case KeptReason::StructureMember:
        return "member of a structure or UDT";
    case KeptReason::NoDeclaration:
        return "no top-level declaration of that name";
    case KeptReason::ExcludedDeclaration:
        return "the declaration takes no value";
    case KeptReason::ValueSpansLines:
        return "the value spans lines";
    case KeptReason::NotAnAssignment:
        return "not an assignment of the form target := value;";
    }
    return "?";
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
        return "a type that is neither elementary nor STRING";
    case DeclarationForm::SpansLines:
        return "a declaration spread over lines";
    case DeclarationForm::SharesLine:
        return "a declaration sharing its line with other text";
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
    case BlockOutcome::NoBegin:
        return "no BEGIN section";
    case BlockOutcome::NoEnd:
        return "the assignment section does not reach END_DATA_BLOCK";
    }
    return "?";
}

std::string describe(const KeptAssignment& kept) {
    std::string out(kept.target.empty() ? std::string_view("statement") : kept.target);
    out += ": kept as declared (";
    if (kept.reason == KeptReason::ExcludedDeclaration) {
        out += "declared at line " + std::to_string(kept.declarationLine) + " as ";
        out += describe(kept.form);
    } else {
        out += describe(kept.reason);
    }
    out += ')';
    return out;
}

std::string summaryLine(const BlockReport& block) {
    std::string out = blockName(block) + ": ";
    if (block.outcome != BlockOutcome::Processed) {
        out += "copied unchanged (";
        out += describe(block.outcome);
        if (!block.typedBy.empty()) {
            out += ": structure of " + block.typedBy;
        }
        out += ')';
        return out;
    }
    appendCount(out, block.valuesApplied, "value applied", "values applied");
    KeptCounts counts;
    counts.add(block.kept);
    counts.appendTo(out);
    return out;
}

std::string summaryLine(const Report& report) {
    if (report.emptyText) {
        return "the text is empty";
    }
    if (report.blocks.empty()) {
        return "no data block found";
    }
    if (report.blocks.size() == 1) {
        return summaryLine(report.blocks.front());
    }
    std::size_t applied = 0;
    std::size_t copied = 0;
    KeptCounts counts;
    for (const BlockReport& block : report.blocks) {
        applied += block.valuesApplied;
        copied += block.outcome != BlockOutcome::Processed ? 1 : 0;
        counts.add(block.kept);
    }
    std::string out = std::to_string(report.blocks.size()) + " data blocks: ";
    appendCount(out, applied, "value applied", "values applied");
    counts.appendTo(out);
    if (copied > 0) {
        out += "; ";
        appendCount(out, copied, "block copied unchanged", "blocks copied unchanged");
    }
    return out;
}

} // namespace datablock
