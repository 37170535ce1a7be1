#include "report_window.h"

#include "handler_guard.h"
#include "qt_text.h"
#include "report_model.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

TfrmReport::TfrmReport(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("Vardimo report"));
    resize(980, 460);

    labReportSummary = new QLabel(this);
    labReportSummary->setObjectName(QStringLiteral("labReportSummary"));
    labReportSummary->setWordWrap(true);
    labReportSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    editFilter = new QLineEdit(this);
    editFilter->setObjectName(QStringLiteral("editFilter"));
    editFilter->setPlaceholderText(QStringLiteral("Filter: part of a line number, block, member, "
                                                  "value or what happened"));
    editFilter->setClearButtonEnabled(true);
    chkChangesOnly = new QCheckBox(QStringLiteral("Changes only"), this);
    chkChangesOnly->setObjectName(QStringLiteral("chkChangesOnly"));
    chkChangesOnly->setToolTip(QStringLiteral("Shows only the values that change what the "
                                              "block holds"));

    model = new ReportModel(this);
    filter = new ReportFilter(model, this);
    gridReport = new QTableView(this);
    gridReport->setObjectName(QStringLiteral("gridReport"));
    gridReport->setModel(filter);
    gridReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridReport->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gridReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridReport->setWordWrap(false);
    gridReport->setAlternatingRowColors(true);
    gridReport->verticalHeader()->hide();
    // Fixed row heights and column widths: sizing to the contents would read every row.
    gridReport->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gridReport->verticalHeader()->setDefaultSectionSize(gridReport->fontMetrics().height() + 6);
    gridReport->horizontalHeader()->setStretchLastSection(true);
    gridReport->setColumnWidth(ReportModel::LineColumn, 60);
    gridReport->setColumnWidth(ReportModel::BlockColumn, 120);
    gridReport->setColumnWidth(ReportModel::MemberColumn, 170);
    gridReport->setColumnWidth(ReportModel::BeforeColumn, 150);
    gridReport->setColumnWidth(ReportModel::AfterColumn, 150);

    labCount = new QLabel(this);
    labCount->setObjectName(QStringLiteral("labCount"));
    btnCopy = new QPushButton(QStringLiteral("Copy"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnCopy->setToolTip(QStringLiteral("Copies the chosen rows, or all rows shown, as text "
                                       "(Ctrl+C)"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(labCount, 1);
    bottom->addWidget(btnCopy);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labReportSummary);
    auto* filters = new QHBoxLayout;
    filters->addWidget(editFilter, 1);
    filters->addWidget(chkChangesOnly);
    layout->addLayout(filters);
    layout->addWidget(gridReport, 1);
    layout->addLayout(bottom);

    // A click on a column heading sorts by it; until then the rows keep the text's order.
    gridReport->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    gridReport->setSortingEnabled(true);

    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("actCloseReport"));
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);

    auto* copy = new QAction(this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    gridReport->addAction(copy);

    connect(editFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
        runGuarded(this, [&] {
            filter->setText(text);
            updateCount();
        });
    });
    connect(chkChangesOnly, &QCheckBox::toggled, this, [this](bool on) {
        runGuarded(this, [&] {
            filter->setChangesOnly(on);
            updateCount();
        });
    });
    connect(btnCopy, &QPushButton::clicked, this, &TfrmReport::btnCopyClick);
    connect(copy, &QAction::triggered, this, &TfrmReport::btnCopyClick);
    connect(gridReport->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                runGuarded(this, [&] {
                    if (current.isValid()) {
                        emit lineChosen(model->lineOf(filter->mapToSource(current).row()));
                    }
                });
            });
    updateCount();
}

void TfrmReport::setReport(const workbench::ReportTable& report, const QString& summary) {
    model->setReport(report);
    filter->refilter();
    setSummary(summary);
    updateCount();
}

void TfrmReport::setSummary(const QString& summary) {
    labReportSummary->setText(summary);
}

QString TfrmReport::chosenText() const {
    const auto tableRow = [this](const QModelIndex& index) {
        return static_cast<std::size_t>(filter->mapToSource(index).row());
    };
    std::vector<std::size_t> chosen;
    for (const QModelIndex& index : gridReport->selectionModel()->selectedRows()) {
        chosen.push_back(tableRow(index));
    }
    std::vector<std::size_t> shown;
    for (int row = 0; row < filter->rowCount(); ++row) {
        shown.push_back(tableRow(filter->index(row, 0)));
    }
    return fromUtf8(model->table().copiedText(chosen, shown));
}

void TfrmReport::btnCopyClick() {
    runGuarded(this, [this] { QGuiApplication::clipboard()->setText(chosenText()); });
}

void TfrmReport::updateCount() {
    const QLocale locale;
    const int shown = filter->rowCount();
    const int all = model->rowCount();
    labCount->setText(
        shown == all
            ? QStringLiteral("%1 rows").arg(locale.toString(all))
            : QStringLiteral("%1 of %2 rows").arg(locale.toString(shown), locale.toString(all)));
}
