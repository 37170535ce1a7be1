#include "report_model.h"

#include "qt_text.h"
#include "report_view.h"

#include <QFont>

ReportModel::ReportModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReportModel::setReport(workbench::ReportTable table) {
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int ReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rowCount());
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

int ReportModel::lineOf(int row) const {
    return static_cast<int>(table_.lineOf(static_cast<std::size_t>(row)));
}

QString ReportModel::cell(int row, int column) const {
    return fromUtf8(table_.cell(static_cast<std::size_t>(row), column));
}

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        return cell(index.row(), index.column());
    }
    if (role == Qt::TextAlignmentRole && index.column() == LineColumn) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    }
    if (role == Qt::BackgroundRole && table_.changes(static_cast<std::size_t>(index.row()))) {
        return report_view::changedLineColour; // as the result pane shades its line
    }
    if (role == Qt::ForegroundRole && table_.changes(static_cast<std::size_t>(index.row()))) {
        return QColor(Qt::black); // on the shade, in a dark theme too
    }
    if (role == Qt::FontRole && table_.isBlockRow(static_cast<std::size_t>(index.row()))) {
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

QString ReportModel::rowText(int row) const {
    return fromUtf8(table_.rowText(static_cast<std::size_t>(row)));
}

QString ReportModel::headingText() {
    return fromUtf8(workbench::ReportTable::headingText());
}

ReportFilter::ReportFilter(ReportModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), model(source) {
    setSourceModel(source);
    // The rows kept belong to the report before: a new one may have more rows, which the
    // proxy reads while the model resets, before refilter() works them out for it.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { accepted.clear(); });
}

void ReportFilter::setText(const QString& newText) {
    text = newText.trimmed();
    refilter();
}

void ReportFilter::setChangesOnly(bool on) {
    changesOnly = on;
    refilter();
}

void ReportFilter::refilter() {
    accepted.clear();
    if (!text.isEmpty() || changesOnly) {
        accepted.assign(model->table().rowCount(), false);
        for (const std::size_t row : model->table().filter(toUtf8(text), changesOnly)) {
            accepted[row] = true;
        }
    }
    invalidateRowsFilter();
}

bool ReportFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return accepted.empty() || accepted.at(static_cast<std::size_t>(sourceRow));
}

bool ReportFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (left.column() == ReportModel::LineColumn) {
        return model->lineOf(left.row()) < model->lineOf(right.row());
    }
    return model->table().cell(static_cast<std::size_t>(left.row()), left.column()) <
           model->table().cell(static_cast<std::size_t>(right.row()), right.column());
}
