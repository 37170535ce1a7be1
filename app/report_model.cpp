#include "report_model.h"

#include "qt_text.h"
#include "report_view.h"

#include <QFont>

ReportModel::ReportModel(QObject* parent) : QAbstractTableModel(parent) {}

template <typename Change> void ReportModel::reshow(Change change) {
    beginResetModel();
    change();
    endResetModel();
}

void ReportModel::setReport(workbench::SharedReportTable table) {
    reshow([&] { selection_.setTable(std::move(table)); });
}

void ReportModel::setFilter(const QString& text) {
    reshow([&] { selection_.setFilter(toUtf8(text)); });
}

void ReportModel::setChangesOnly(bool on) {
    reshow([&] { selection_.setChangesOnly(on); });
}

void ReportModel::sortBy(int column) {
    reshow([&] { selection_.sortBy(column); });
}

int ReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(selection_.shown().size());
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

int ReportModel::lineOf(int row) const {
    return static_cast<int>(selection_.lineAt(static_cast<std::size_t>(row)));
}

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const std::size_t row = selection_.shown()[static_cast<std::size_t>(index.row())];
    const workbench::ReportTable& shown = selection_.table();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        return fromUtf8(shown.cell(row, index.column()));
    }
    if (role == Qt::TextAlignmentRole && index.column() == LineColumn) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    }
    if (role == Qt::BackgroundRole && shown.changes(row)) {
        return report_view::changedLineColour; // as the result pane shades its line
    }
    if (role == Qt::ForegroundRole && shown.changes(row)) {
        return QColor(Qt::black); // on the shade, in a dark theme too
    }
    if (role == Qt::FontRole && shown.isBlockRow(row)) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return fromUtf8(workbench::ReportTable::heading(section));
}

QString ReportModel::headingText() {
    return fromUtf8(workbench::ReportTable::headingText());
}
