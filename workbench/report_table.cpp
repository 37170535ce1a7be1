#include "report_table.h"

#include "ascii.h"

#include <algorithm>
#include <cstddef>

namespace workbench {

namespace {

// The text with every letter that Windows-1252 holds in both cases in its lower case, for
// matching regardless of case: S7 sources are written in that code page, so a block's
// symbolic name may well be "Förderband" or "ÖLPUMPE". The cells are UTF-8; each letter keeps
// its length.
std::string foldedCase(std::string out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto& byte = reinterpret_cast<unsigned char&>(out[i]);
        if (byte >= 'A' && byte <= 'Z') {
            byte += 'a' - 'A';
            continue;
        }
        if (i + 1 == out.size()) {
            break;
        }
        auto& next = reinterpret_cast<unsigned char&>(out[i + 1]);
        if (byte == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) { // À..Þ, not ×
            next += 0x20;
        } else if (byte == 0xC5 && (next == 0xA0 || next == 0x92 || next == 0xBD)) { // Š Œ Ž
            next += 1;
        } else if (byte == 0xC5 && next == 0xB8) { // Ÿ to ÿ
            byte = 0xC3;
            next = 0xBF;
        }
    }
    return out;
}

} // namespace

ReportTable::ReportTable(datablock::Report report) : report_(std::move(report)) {
    std::size_t count = report_.blocks.size();
    for (const datablock::BlockReport& block : report_.blocks) {
        count += block.kept.size() + block.applied.size() + block.unassigned.size();
    }
    rows.reserve(count);
    for (std::size_t b = 0; b < report_.blocks.size(); ++b) {
        const datablock::BlockReport& block = report_.blocks[b];
        const auto blockIndex = static_cast<std::uint32_t>(b);
        rows.push_back({blockIndex, 0, Kind::Block});
        const std::size_t first = rows.size();
        for (std::size_t i = 0; i < block.applied.size(); ++i) {
            rows.push_back({blockIndex, static_cast<std::uint32_t>(i), Kind::Applied});
            // an array once, as the summary counts it, not its elements again
            changeCount_ += block.applied[i].changes && !block.applied[i].element ? 1 : 0;
        }
        for (std::size_t i = 0; i < block.kept.size(); ++i) {
            rows.push_back({blockIndex, static_cast<std::uint32_t>(i), Kind::Kept});
        }
        for (std::size_t i = 0; i < block.unassigned.size(); ++i) {
            rows.push_back({blockIndex, static_cast<std::uint32_t>(i), Kind::Unassigned});
        }
        // Each list is in line order already; the block's rows interleave them.
        std::stable_sort(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end(),
                         [this](const Row& a, const Row& b) { return lineOf(a) < lineOf(b); });
    }
}

std::size_t ReportTable::lineOf(const Row& r) const {
    const datablock::BlockReport& block = blockOf(r);
    switch (r.kind) {
    case Kind::Block:
        return block.firstLine;
    case Kind::Applied: {
        // The assignment that gives the value; an array as a whole, at its declaration.
        const datablock::AppliedValue& value = block.applied[r.index];
        return value.assignmentLine != 0 ? value.assignmentLine : value.line;
    }
    case Kind::Kept:
        return block.kept[r.index].line;
    case Kind::Unassigned:
        return block.unassigned[r.index].line;
    }
    return 0;
}

std::size_t ReportTable::lineOf(std::size_t row) const {
    return lineOf(rows.at(row));
}

bool ReportTable::isBlockRow(std::size_t row) const {
    return rows.at(row).kind == Kind::Block;
}

bool ReportTable::changes(std::size_t row) const {
    const Row& r = rows.at(row);
    return r.kind == Kind::Applied && blockOf(r).applied[r.index].changes;
}

std::string ReportTable::cell(std::size_t row, int column) const {
    const Row& r = rows.at(row);
    const datablock::BlockReport& block = blockOf(r);
    if (column == LineColumn) {
        return std::to_string(lineOf(r));
    }
    if (column == BlockColumn) {
        return datablock::shownInReport(block.name);
    }
    switch (r.kind) {
    case Kind::Block:
        if (column != OutcomeColumn) {
            return {};
        }
        return report_.valuesCompared ? datablock::outcomeTextWithChanges(block)
                                      : datablock::outcomeText(block);
    case Kind::Applied: {
        const datablock::AppliedValue& value = block.applied[r.index];
        switch (column) {
        case MemberColumn:
            return datablock::shownInReport(value.path);
        case BeforeColumn:
            return datablock::beforeText(value);
        case AfterColumn:
            return datablock::shownInReport(value.after);
        case OutcomeColumn:
            return datablock::comparisonOutcome(value);
        default:
            return {};
        }
    }
    case Kind::Kept: {
        const datablock::KeptAssignment& kept = block.kept[r.index];
        switch (column) {
        case MemberColumn:
            return datablock::shownInReport(kept.target);
        case OutcomeColumn:
            return datablock::keptReasonText(kept);
        default:
            return {};
        }
    }
    case Kind::Unassigned:
        switch (column) {
        case MemberColumn:
            return datablock::shownInReport(block.unassigned[r.index].path);
        case OutcomeColumn:
            return "not assigned in BEGIN: keeps its initial value";
        default:
            return {};
        }
    }
    return {};
}

std::string_view ReportTable::heading(int column) {
    switch (column) {
    case LineColumn:
        return "Line";
    case BlockColumn:
        return "Block";
    case MemberColumn:
        return "Member";
    case BeforeColumn:
        return "Before";
    case AfterColumn:
        return "After";
    case OutcomeColumn:
        return "What happened";
    default:
        return {};
    }
}

std::string ReportTable::headingText() {
    std::string text;
    for (int column = 0; column < ColumnCount; ++column) {
        text += column > 0 ? "\t" : "";
        text += heading(column);
    }
    return text;
}

std::string ReportTable::rowText(std::size_t row) const {
    std::string text;
    for (int column = 0; column < ColumnCount; ++column) {
        if (column > 0) {
            text += '\t';
        }
        text += cell(row, column);
    }
    return text;
}

std::string ReportTable::textOf(const std::vector<std::size_t>& chosen) const {
    std::string text = headingText() + '\n';
    for (const std::size_t row : chosen) {
        text += rowText(row);
        text += '\n';
    }
    return text;
}

std::string ReportTable::copiedText(const std::vector<std::size_t>& chosen,
                                    const std::vector<std::size_t>& shown) const {
    if (chosen.empty()) {
        return textOf(shown);
    }
    // Marked once, not searched for each row shown: Ctrl+A chooses every row of a report of
    // hundreds of thousands.
    std::vector<bool> isChosen(rows.size(), false);
    for (const std::size_t row : chosen) {
        if (row < isChosen.size()) {
            isChosen[row] = true;
        }
    }
    std::vector<std::size_t> inOrder;
    for (const std::size_t row : shown) {
        if (row < isChosen.size() && isChosen[row]) {
            inOrder.push_back(row);
        }
    }
    return textOf(inOrder);
}

std::vector<std::size_t> ReportTable::filter(std::string_view text, bool changesOnly) const {
    const std::string wanted = foldedCase(std::string(datablock::ascii::trimmed(text)));
    std::vector<std::size_t> kept;
    kept.reserve(changesOnly ? changeCount_ : wanted.empty() ? rows.size() : 0);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (changesOnly && !changes(row)) {
            continue;
        }
        bool holds = wanted.empty();
        for (int column = 0; !holds && column < ColumnCount; ++column) {
            holds = foldedCase(cell(row, column)).find(wanted) != std::string::npos;
        }
        if (holds) {
            kept.push_back(row);
        }
    }
    return kept;
}

void ReportTable::sort(std::vector<std::size_t>& chosen, int column, bool ascending) const {
    // Each cell once: a report may have hundreds of thousands of rows.
    struct Keyed {
        std::size_t line;
        std::string text;
        std::size_t row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(chosen.size());
    for (const std::size_t row : chosen) {
        keyed.push_back(
            {lineOf(row), column == LineColumn ? std::string() : cell(row, column), row});
    }
    const auto before = [&](const Keyed& a, const Keyed& b) {
        return column == LineColumn ? a.line < b.line : a.text < b.text;
    };
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        return ascending ? before(a, b) : before(b, a);
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        chosen[i] = keyed[i].row;
    }
}

const SharedReportTable& emptyReportTable() {
    static const SharedReportTable empty = std::make_shared<const ReportTable>();
    return empty;
}

} // namespace workbench
