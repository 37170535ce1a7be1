// The report of one "process DB" run as a table: one row for each data block, followed by
// one row for each of its assignments kept as declared.
#pragma once

#include "datablock.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <cstdint>
#include <vector>

class ReportModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { LineColumn, BlockColumn, TargetColumn, ReasonColumn, ColumnCount };

    explicit ReportModel(QObject* parent = nullptr);

    // Shows the rows of this report in place of the last one's.
    void setReport(datablock::Report report);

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
    struct Row {
        std::uint32_t block;
        std::int32_t kept; // index into the block's kept assignments; -1 for the block itself
    };
    datablock::Report report;
    std::vector<Row> rows;
};

// Keeps the rows that hold a text, in any cell, without regard to letter case.
class ReportFilter : public QSortFilterProxyModel {
    Q_OBJECT

  public:
    explicit ReportFilter(ReportModel* model, QObject* parent = nullptr);
    void setText(const QString& text);

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    ReportModel* model;
    QString text;
};
