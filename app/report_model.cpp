#include "report_model.h"

#include <QFont>

namespace {

// The wording comes from the library; a cell leaves off the name that its row already shows
// in another column ("Tab[3]: array element ..." under the target "Tab[3]").
QString withoutLeadingName(const std::string& text, std::string_view rawName) {
    const std::string name = datablock::shownInReport(rawName);
    std::string_view rest(text);
    if (!name.empty() && rest.size() > name.size() + 2 && rest.starts_with(name) &&
        rest.substr(name.size(), 2) == ": ") {
        rest.remove_prefix(name.size() + 2);
    }
    return QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()));
}

// A name or target as the report shows it: control bytes escaped, as in the report's lines.
QString shown(std::string_view text) {
    return QString::fromStdString(datablock::shownInReport(text));
}

} // namespace

ReportModel::ReportModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReportModel::setReport(datablock::Report newReport) {
    beginResetModel();
    report = std::move(newReport);
    rows.clear();
    std::size_t count = report.blocks.size();
    for (const datablock::BlockReport& block : report.blocks) {
        count += block.kept.size();
    }
    rows.reserve(count);
    for (std::size_t b = 0; b < report.blocks.size(); ++b) {
        rows.push_back({static_cast<std::uint32_t>(b), -1});
        const std::size_t kept = report.blocks[b].kept.size();
        for (std::size_t k = 0; k < kept; ++k) {
            rows.push_back({static_cast<std::uint32_t>(b), static_cast<std::int32_t>(k)});
        }
    }
    endResetModel();
}

int ReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

int ReportModel::lineOf(int row) const {
    const Row& r = rows.at(static_cast<std::size_t>(row));
    const datablock::BlockReport& block = report.blocks[r.block];
    return r.kept < 0 ? static_cast<int>(block.firstLine)
                      : static_cast<int>(block.kept[static_cast<std::size_t>(r.kept)].line);
}

QString ReportModel::cell(int row, int column) const {
    const Row& r = rows.at(static_cast<std::size_t>(row));
    const datablock::BlockReport& block = report.blocks[r.block];
    switch (column) {
    case LineColumn:
        return QString::number(lineOf(row));
    case BlockColumn:
        return shown(block.name);
    case TargetColumn:
        return r.kept < 0 ? QString() : shown(block.kept[static_cast<std::size_t>(r.kept)].target);
    case ReasonColumn:
        if (r.kept < 0) {
            return withoutLeadingName(datablock::summaryLine(block), block.name);
        } else {
            const datablock::KeptAssignment& kept = block.kept[static_cast<std::size_t>(r.kept)];
            return withoutLeadingName(datablock::describe(kept), kept.target);
        }
    default:
        return {};
    }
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
    if (role == Qt::FontRole && rows[static_cast<std::size_t>(index.row())].kept < 0) {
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
    switch (section) {
    case LineColumn:
        return QStringLiteral("Line");
    case BlockColumn:
        return QStringLiteral("Block");
    case TargetColumn:
        return QStringLiteral("Target");
    case ReasonColumn:
        return QStringLiteral("What happened");
    default:
        return {};
    }
}

QString ReportModel::rowText(int row) const {
    QStringList cells;
    for (int column = 0; column < ColumnCount; ++column) {
        cells.append(cell(row, column));
    }
    return cells.join(QLatin1Char('\t'));
}

QString ReportModel::headingText() {
    return QStringLiteral("Line\tBlock\tTarget\tWhat happened");
}

ReportFilter::ReportFilter(ReportModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), model(source) {
    setSourceModel(source);
}

void ReportFilter::setText(const QString& newText) {
    text = newText.trimmed();
    invalidateRowsFilter();
}

bool ReportFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (text.isEmpty()) {
        return true;
    }
    for (int column = 0; column < ReportModel::ColumnCount; ++column) {
        if (model->cell(sourceRow, column).contains(text, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}
