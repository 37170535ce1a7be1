// What a report window shows of the last run's report: the rows that hold the filter's text
// (with "Changes only", only the values that change among them), ordered by the column whose
// heading the user clicked, and what Copy takes of them. Both report windows show what it
// gives, so that they filter, sort and copy alike.
#pragma once

#include "report_table.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace workbench {

class ReportSelection {
  public:
    // The sort column until a heading is clicked: the rows keep the report's order.
    static constexpr int unsorted = -1;

    const ReportTable& table() const { return *table_; }
    // Shows the rows of this table by the same filter, "Changes only" and sort: a new run's
    // report is seen as the user left the last one. The table is shared, not copied; null
    // stands for the table of no run.
    void setTable(SharedReportTable table);
    void setTable(ReportTable table);

    // The filter as typed; blanks around it do not count, and letters match in either case.
    void setFilter(std::string_view text);
    const std::string& filter() const { return filter_; }
    void setChangesOnly(bool on);
    bool changesOnly() const { return changesOnly_; }

    // A click on a column's heading: the rows ordered by that column, lowest first; a click
    // on the heading they are ordered by already turns the order round. Lines sort as
    // numbers, the other columns as text, and rows of equal keys keep the report's order.
    void sortBy(int column);
    int sortColumn() const { return sortColumn_; }
    bool ascending() const { return ascending_; }

    // The table's rows shown, in the order shown: a window's row N shows shown()[N].
    const std::vector<std::size_t>& shown() const { return shown_; }
    // The 1-based line of the text that the row shown at `place` names.
    std::size_t lineAt(std::size_t place) const;
    // The places at which the table's `rows` are shown now, in the order shown; a row that
    // is not shown has none. A window keeps the rows the user chose through a change of the
    // filter or the order with it, as the places of those rows move.
    std::vector<std::size_t> placesOf(const std::vector<std::size_t>& rows) const;
    // What Copy takes: the rows at the chosen places in the order shown, or every row shown
    // when none is chosen; a heading line first.
    std::string copiedText(const std::vector<std::size_t>& chosenPlaces) const;

  private:
    void update();

    SharedReportTable table_ = emptyReportTable();
    std::string filter_;
    bool changesOnly_ = false;
    int sortColumn_ = unsorted;
    bool ascending_ = true;
    std::vector<std::size_t> shown_;
};

} // namespace workbench
