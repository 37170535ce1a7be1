// The report of one "process DB" run as a table: one row for each data block, followed by a
// row for each of its assignments in line order, applied or kept as declared, and for each
// member that its assignment section leaves out. The report windows of both views read it.
#pragma once

#include "datablock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace workbench {

class ReportTable {
  public:
    enum Column {
        LineColumn,
        BlockColumn,
        MemberColumn,
        BeforeColumn, // an applied value's initial value as declared
        AfterColumn,  // ... and the value it takes
        OutcomeColumn,
        ColumnCount
    };

    ReportTable() = default;
    explicit ReportTable(datablock::Report report);

    const datablock::Report& report() const { return report_; }

    // The rows of the whole report, in text order.
    std::size_t rowCount() const { return rows.size(); }
    // The row's cell as the table shows it, in UTF-8.
    std::string cell(std::size_t row, int column) const;
    // The 1-based line of the text that the row names.
    std::size_t lineOf(std::size_t row) const;
    // Whether the row is a block's own row (shown in bold), not one of its assignments.
    bool isBlockRow(std::size_t row) const;
    // Whether the row is a value applied that changes what the block holds (by what the two
    // values mean; one that could not be compared, by its text).
    bool changes(std::size_t row) const;
    // How many values change, an array with its elements once.
    std::size_t changeCount() const { return changeCount_; }

    static std::string_view heading(int column);
    // The column headings as one line, separated by tabs.
    static std::string headingText();
    // The row as one line, its cells separated by tabs.
    std::string rowText(std::size_t row) const;
    // A heading line, then one line per row; each line ends in '\n'.
    std::string textOf(const std::vector<std::size_t>& rows) const;
    // What Copy takes: the chosen rows in the order shown, or every row shown when none is
    // chosen. `chosen` and `shown` are rows of the table; `chosen` is a part of `shown`.
    std::string copiedText(const std::vector<std::size_t>& chosen,
                           const std::vector<std::size_t>& shown) const;

    // The rows that hold `text` in any cell, regardless of the case of the letters that
    // Windows-1252 holds, in order; every row for a blank filter.
    // With `changesOnly`, only those of them whose value changes.
    std::vector<std::size_t> filter(std::string_view text, bool changesOnly = false) const;
    // `rows` ordered by a column: lines as numbers, the other columns as text; ties keep
    // their order.
    void sort(std::vector<std::size_t>& rows, int column, bool ascending) const;

  private:
    enum class Kind : std::uint8_t { Block, Applied, Kept, Unassigned };
    struct Row {
        std::uint32_t block;
        std::uint32_t index; // into the block's list of its kind
        Kind kind;
    };
    std::size_t lineOf(const Row& row) const;
    const datablock::BlockReport& blockOf(const Row& row) const {
        return report_.blocks[row.block];
    }
    datablock::Report report_;
    std::vector<Row> rows;
    std::size_t changeCount_ = 0;
};

// A run's table, shared by the workbench and the report windows: a report of a large text
// takes as much memory as the text several times over, and no one changes it once made.
using SharedReportTable = std::shared_ptr<const ReportTable>;

// The table of no run, shared by all who show none.
const SharedReportTable& emptyReportTable();

} // namespace workbench
