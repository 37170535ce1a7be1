/*
 * Works out which rows of a shared table a window shows, and in what order. Each accepted change
 * of table, filter, "Changes only" or sort is stored and shown_ is rebuilt from all of them, so
 * the settings may come in any order. The remaining methods translate between places in shown_ and
 * row numbers of the table.
 */
#include "report_selection.h"

#include <algorithm>
#include <limits>

namespace workbench {

void ReportSelection::setTable(SharedReportTable table) {
    // Null is replaced here, as update() and table() use table_ without a check.
    table_ = table ? std::move(table) : emptyReportTable();
    update();
}

void ReportSelection::setTable(ReportTable table) {
    setTable(std::make_shared<const ReportTable>(std::move(table)));
}

void ReportSelection::setFilter(std::string_view text) {
    filter_ = text;
    update();
}

void ReportSelection::setChangesOnly(bool on) {
    changesOnly_ = on;
    update();
}

void ReportSelection::sortBy(int column) {
    if (column < 0 || column >= ReportTable::ColumnCount) {
        return;
    }
    // Comes before sortColumn_ is overwritten, since it compares with the column sorted by until
    // now.
    ascending_ = column == sortColumn_ ? !ascending_ : true;
    sortColumn_ = column;
    update();
}

void ReportSelection::update() {
    shown_ = table_->filter(filter_, changesOnly_);
    if (sortColumn_ != unsorted) {
        // The filter hands the rows over in the report's order, and the sort keeps ties so.
        table_->sort(shown_, sortColumn_, ascending_);
    }
}

std::size_t ReportSelection::lineAt(std::size_t place) const {
    return table_->lineOf(shown_.at(place));
}

std::vector<std::size_t> ReportSelection::placesOf(const std::vector<std::size_t>& rows) const {
    constexpr std::size_t hidden = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> placeOfRow(table_->rowCount(), hidden);
    for (std::size_t place = 0; place < shown_.size(); ++place) {
        // The inverse of shown_: with {7, 2} shown, row 7 gets place 0 and row 2 place 1.
        placeOfRow[shown_[place]] = place;
    }
    std::vector<std::size_t> places;
    for (const std::size_t row : rows) {
        if (row < placeOfRow.size() && placeOfRow[row] != hidden) {
            places.push_back(placeOfRow[row]);
        }
    }
    std::sort(places.begin(), places.end());
    // unique drops only equal neighbours, so it needs the sort before it.
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

std::string ReportSelection::copiedText(const std::vector<std::size_t>& chosenPlaces) const {
    std::vector<std::size_t> chosen;
    chosen.reserve(chosenPlaces.size());
    for (const std::size_t place : chosenPlaces) {
        // A place past the end is dropped; if none is left, the table copies every row shown.
        if (place < shown_.size()) {
            chosen.push_back(shown_[place]);
        }
    }
    return table_->copiedText(chosen, shown_);
}

} // namespace workbench
