#include "report_window.h"

#include "handler_guard.h"
#include "qt_text.h"
#include "report_model.h"
#include "window_design.h"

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
#include <QScopedValueRollback>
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
    gridReport = new QTableView(this);
    gridReport->setObjectName(QStringLiteral("gridReport"));
    gridReport->setModel(model);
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
    btnCopy = new QPushButton(fromUtf8(workbench::design::reportCopyCaption), this);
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

    // A click on a column heading sorts by it, as the workbench's selection orders the rows;
    // until then they keep the text's order. The view's own sorting stays off: its order of
    // a column clicked anew is not the selection's.
    QHeaderView* headings = gridReport->horizontalHeader();
    headings->setSectionsClickable(true);
    headings->setSortIndicatorShown(true);
    headings->setSortIndicator(-1, Qt::AscendingOrder);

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
        runGuarded(this, [&] { reshow([&] { model->setFilter(text); }); });
    });
    connect(chkChangesOnly, &QCheckBox::toggled, this, [this](bool on) {
        runGuarded(this, [&] { reshow([&] { model->setChangesOnly(on); }); });
    });
    connect(headings, &QHeaderView::sectionClicked, this, [this](int column) {
        runGuarded(this, [&] { reshow([&] { model->sortBy(column); }); });
    });
    connect(btnCopy, &QPushButton::clicked, this, &TfrmReport::btnCopyClick);
    connect(copy, &QAction::triggered, this, &TfrmReport::btnCopyClick);
    connect(gridReport->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                runGuarded(this, [&] {
                    if (current.isValid() && !keepingChoice) {
                        emit lineChosen(model->lineOf(current.row()));
                    }
                });
            });
    updateCount();
}

void TfrmReport::setReport(const workbench::SharedReportTable& report, const QString& summary) {
    reshow([&] { model->setReport(report); });
    setSummary(summary);
}

void TfrmReport::setSummary(const QString& summary) {
    labReportSummary->setText(summary);
}

std::vector<std::size_t> TfrmReport::chosenPlaces() const {
    std::vector<std::size_t> places;
    for (const QModelIndex& index : gridReport->selectionModel()->selectedRows()) {
        places.push_back(static_cast<std::size_t>(index.row()));
    }
    return places;
}

void TfrmReport::reshow(const std::function<void()>& change) {
    // The rows the user chose, and the current one, stay chosen where they move to; the
    // model's reset forgets them.
    const workbench::ReportSelection& selection = model->selection();
    std::vector<std::size_t> chosen;
    for (const std::size_t place : chosenPlaces()) {
        chosen.push_back(selection.shown()[place]);
    }
    const QModelIndex current = gridReport->currentIndex();
    std::vector<std::size_t> currentRow;
    if (current.isValid()) {
        currentRow.push_back(selection.shown()[static_cast<std::size_t>(current.row())]);
    }
    change();
    const QScopedValueRollback quiet(keepingChoice, true);
    if (const std::vector<std::size_t> at = selection.placesOf(currentRow); !at.empty()) {
        gridReport->selectionModel()->setCurrentIndex(
            model->index(static_cast<int>(at.front()), current.column()),
            QItemSelectionModel::NoUpdate);
    }
    // Runs of neighbouring places as one range each: Ctrl+A chooses every row.
    QItemSelection again;
    const std::vector<std::size_t> places = selection.placesOf(chosen);
    for (std::size_t first = 0; first < places.size();) {
        std::size_t last = first;
        while (last + 1 < places.size() && places[last + 1] == places[last] + 1) {
            ++last;
        }
        again.select(model->index(static_cast<int>(places[first]), 0),
                     model->index(static_cast<int>(places[last]), ReportModel::ColumnCount - 1));
        first = last + 1;
    }
    gridReport->selectionModel()->select(again, QItemSelectionModel::Select);
    const workbench::ReportSelection& order = model->selection();
    gridReport->horizontalHeader()->setSortIndicator(
        order.sortColumn(), order.ascending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    updateCount();
}

QString TfrmReport::chosenText() const {
    return fromUtf8(model->selection().copiedText(chosenPlaces()));
}

void TfrmReport::btnCopyClick() {
    runGuarded(this, [this] { QGuiApplication::clipboard()->setText(chosenText()); });
}

void TfrmReport::updateCount() {
    const QLocale locale;
    const int shown = model->rowCount();
    const int all = static_cast<int>(model->table().rowCount());
    labCount->setText(
        shown == all
            ? QStringLiteral("%1 rows").arg(locale.toString(all))
            : QStringLiteral("%1 of %2 rows").arg(locale.toString(shown), locale.toString(all)));
}
