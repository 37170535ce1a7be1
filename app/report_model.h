// The report table of the last "process DB" run as a Qt model: one row for each data block,
// followed by one row for each of its assignments, applied or kept as declared.
#pragma once

#include "report_table.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <vector>

class ReportModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column {
        LineColumn = workbench::ReportTable::LineColumn,
        BlockColumn = workbench::ReportTable::BlockColumn,
        MemberColumn = workbench::ReportTable::MemberColumn,
        BeforeColumn = workbench::ReportTable::BeforeColumn,
        AfterColumn = workbench::ReportTable::AfterColumn,
        OutcomeColumn = workbench::ReportTable::OutcomeColumn,
        ColumnCount = workbench::ReportTable::ColumnCount
    };

    explicit ReportModel(QObject* parent = nullptr);

    // Shows the rows of this table in place of the last one's.
    void setReport(workbench::ReportTable table);
    const workbench::ReportTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The 1-based line of the text that the row names.
    int lineOf(int row) const;
    // The row's cells as the table shows them.
    QString cell(int row, int column) const;
    // The row as one line of text, its cells separated by tabs.
    QString rowText(int row) const;
    // The column headings as one line of text, separated by tabs.
    static QString headingText();

  private:
    workbench::ReportTable table_;
};

// Keeps the rows that hold a text, in any cell, without regard to letter case, and if asked
// only the values that change; sorts by the column whose heading was clicked (lines as
// numbers).
class ReportFilter : public QSortFilterProxyModel {
    Q_OBJECT

  public:
    explicit ReportFilter(ReportModel* model, QObject* parent = nullptr);
    void setText(const QString& text);
    void setChangesOnly(bool on);
    // The model's report changed: the filter is worked out again.
    void refilter();

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    ReportModel* model;
    QString text;
    bool changesOnly = false;
    std::vector<bool> accepted; // by source row, while a filter text or changes only is set
};
