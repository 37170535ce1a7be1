// The rows of the last "process DB" run's report that the report window shows, as a Qt model:
// one row for each place of the workbench's selection (filtered, "Changes only", sorted), so
// that this window shows what the Windows window shows of the same report.
#pragma once

#include "report_selection.h"

#include <QAbstractTableModel>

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

    // Shows the rows of this table in place of the last one's, by the same filter and order.
    void setReport(workbench::SharedReportTable table);
    // The filter, "Changes only" or a click on a column's heading: the rows are shown anew.
    void setFilter(const QString& text);
    void setChangesOnly(bool on);
    void sortBy(int column);
    const workbench::ReportSelection& selection() const { return selection_; }
    const workbench::ReportTable& table() const { return selection_.table(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The 1-based line of the text that the row shown at `row` names.
    int lineOf(int row) const;
    // The column headings as one line of text, separated by tabs.
    static QString headingText();

  private:
    // Every row may have moved: the view is told to read them all again.
    template <typename Change> void reshow(Change change);

    workbench::ReportSelection selection_;
};
