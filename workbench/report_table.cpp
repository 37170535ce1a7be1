#include "report_table.h"

#include "ascii.h"

#include <algorithm>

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
        count += block.kept.size();
    }
    rows.reserve(count);
    for (std::size_t b = 0; b < report_.blocks.size(); ++b) {
        rows.push_back({static_cast<std::uint32_t>(b), -1});
        const std::size_t kept = report_.blocks[b].kept.size();
        for (std::size_t k = 0; k < kept; ++k) {
            rows.push_back({static_cast<std::uint32_t>(b), static_cast<std::int32_t>(k)});
        }
    }
}

std::size_t ReportTable::lineOf(std::size_t row) const {
    const Row& r = rows.at(row);
    const datablock::BlockReport& block = report_.blocks[r.block];
    return r.kept < 0 ? block.firstLine : block.kept[static_cast<std::size_t>(r.kept)].line;
}

bool ReportTable::isBlockRow(std::size_t row) const {
    return rows.at(row).kept < 0;
}

std::string ReportTable::cell(std::size_t row, int column) const {
    const Row& r = rows.at(row);
    const datablock::BlockReport& block = report_.blocks[r.block];
    switch (column) {
    case LineColumn:
        return std::to_string(lineOf(row));
    case BlockColumn:
        return datablock::shownInReport(block.name);
    case TargetColumn:
        return r.kept < 0
                   ? std::string()
                   : datablock::shownInReport(block.kept[static_cast<std::size_t>(r.kept)].target);
    case ReasonColumn:
        return r.kept < 0 ? datablock::outcomeText(block)
                          : datablock::keptReasonText(block.kept[static_cast<std::size_t>(r.kept)]);
    default:
        return {};
    }
}

std::string_view ReportTable::heading(int column) {
    switch (column) {
    case LineColumn:
        return "Line";
    case BlockColumn:
        return "Block";
    case TargetColumn:
        return "Target";
    case ReasonColumn:
        return "What happened";
    default:
        return {};
    }
}

std::string ReportTable::headingText() {
    return "Line\tBlock\tTarget\tWhat happened";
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
    std::vector<std::size_t> inOrder;
    for (const std::size_t row : shown) {
        if (std::find(chosen.begin(), chosen.end(), row) != chosen.end()) {
            inOrder.push_back(row);
        }
    }
    return textOf(inOrder);
}

std::vector<std::size_t> ReportTable::filter(std::string_view text) const {
    const std::string wanted = foldedCase(std::string(datablock::ascii::trimmed(text)));
    std::vector<std::size_t> kept;
    kept.reserve(wanted.empty() ? rows.size() : 0);
    for (std::size_t row = 0; row < rows.size(); ++row) {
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

} // namespace workbench
