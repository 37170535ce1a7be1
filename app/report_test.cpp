#include "report_test.h"

#include "datablock.h"
#include "pane_text.h"
#include "report_model.h"
#include "text_pane.h"
#include "window_test_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBlock>

// The report window's controls, once it is open.
#define FIND_IN_REPORT(variable, Type, name)                                                       \
    auto* variable = report->findChild<Type*>(QStringLiteral(name));                               \
    QVERIFY2(variable != nullptr, "the report window has no " #Type " named \"" name "\"")

namespace {

QString conveyor() {
    QFile file(QStringLiteral(VARDIMO_SOURCE_DIR "/examples/conveyor.awl"));
    if (!file.open(QIODevice::ReadOnly)) {
        // qFatal ends the whole run. QVERIFY cannot stand here, as it returns without a value and
        // this function has to return a QString.
        qFatal("cannot read examples/conveyor.awl");
    }
    return QString::fromUtf8(file.readAll());
}

// The report as the window's run makes it, values compared.
datablock::Report reportFor(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    datablock::Options options;
    options.compareValues = true;
    datablock::Report report;
    datablock::processText(std::string_view(bytes.constData(), bytes.size()), &report, options);
    return report;
}

// A data block whose one array has `elements` assigned elements, each kept as declared.
QString blockWithArrayElements(int elements) {
    QString text = QStringLiteral("DATA_BLOCK DB 2\n  STRUCT\n   Tab : ARRAY [0 .. %1 ] OF INT ;\n"
                                  "  END_STRUCT ;\nBEGIN\n")
                       .arg(elements);
    text.reserve(text.size() + elements * 24);
    for (int i = 0; i < elements; ++i) {
        // One arg call fills both places marked %1, so element 7 becomes "Tab[7] := 7;".
        text += QStringLiteral("   Tab[%1] := %1; \n").arg(i);
    }
    return text + QStringLiteral("END_DATA_BLOCK\n");
}

// Reads the display text through the model it is given. With the grid's model that is the filter,
// so the row counts as shown, after filtering and sorting.
QStringList rowOf(const QAbstractItemModel* model, int row) {
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column) {
        cells.append(model->index(row, column).data().toString());
    }
    return cells;
}

} // namespace

void ReportTest::init() {
    // A question no test answers gets its Esc button instead of waiting for a user.
    messages = std::make_unique<AnsweredMessages>();
    window = std::make_unique<TfrmMain>();
    // frmMain does not own the window; it is set before the window is shown, so that code running
    // during the showing already finds it.
    frmMain = window.get();
    QVERIFY(window_test::shownAndActive(*window));
}

// Undoes init backwards: the global pointer is cleared before its window goes, and the message
// answerer outlives the window, so a question asked while it is destroyed still gets its answer.
void ReportTest::cleanup() {
    frmMain = nullptr;
    window.reset();
    messages.reset();
}

void ReportTest::listsEveryBlockAndEveryKeptAssignment() {
    FIND(memo1, TextPane, "Memo1");
    FIND(process, QPushButton, "Button1");
    FIND(reportItem, QAction, "Report1");
    memo1->setPlainText(conveyor());
    QTest::mouseClick(process, Qt::LeftButton);
    reportItem->trigger();
    auto* report = window->findChild<QWidget*>("frmReport");
    QVERIFY2(report != nullptr && report->isVisible(), "the report window did not open");
    FIND_IN_REPORT(grid, QTableView, "gridReport");

    // Each block, then its assignments applied and kept, as the workbench's table has them;
    // each row with a line, a block and what came of it, and every applied value and kept
    // assignment of the library's report among them.
    const datablock::Report expected = reportFor(conveyor());
    const workbench::ReportTable table(expected);
    std::size_t assignments = expected.blocks.size();
    for (const datablock::BlockReport& block : expected.blocks) {
        assignments += block.applied.size() + block.kept.size() + block.unassigned.size();
    }
    QCOMPARE(table.rowCount(), assignments);
    QCOMPARE(grid->model()->rowCount(), static_cast<int>(table.rowCount()));
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const QStringList cells = rowOf(grid->model(), row);
        QCOMPARE(cells.join(QLatin1Char('\t')),
                 QString::fromStdString(table.rowText(static_cast<std::size_t>(row))));
        QVERIFY2(!cells[0].isEmpty() && !cells[1].isEmpty() &&
                     !cells[workbench::ReportTable::OutcomeColumn].isEmpty(),
                 qPrintable("row " + QString::number(row) + " lacks a cell"));
    }
    // Block rows carry the block's own summary.
    const QString firstBlock =
        QString::fromStdString(datablock::outcomeTextWithChanges(expected.blocks[0]));
    QCOMPARE(rowOf(grid->model(), 0)[workbench::ReportTable::OutcomeColumn], firstBlock);
    QVERIFY(!report->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// Each row runs the test once, with a fresh window, so a report opened one way cannot make the
// next way pass.
void ReportTest::opensFromTheSummaryTheMenuAndF6_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("click on the summary") << "click";
    QTest::newRow("View > Report") << "menu";
    QTest::newRow("F6") << "key";
}

void ReportTest::opensFromTheSummaryTheMenuAndF6() {
    QFETCH(QString, way);
    FIND(memo1, TextPane, "Memo1");
    FIND(process, QPushButton, "Button1");
    FIND(summary, QLabel, "labSummary");
    memo1->setPlainText(conveyor());
    QTest::mouseClick(process, Qt::LeftButton);

    if (way == "click") {
        QTest::mouseClick(summary, Qt::LeftButton);
    } else if (way == "menu") {
        window->findChild<QAction*>("Report1")->trigger();
    } else {
        QTest::keyClick(memo1, Qt::Key_F6);
    }
    auto* report = window->findChild<QWidget*>("frmReport");
    QVERIFY2(report != nullptr && report->isVisible(),
             qPrintable("the report did not open by " + way));
    FIND_IN_REPORT(reportSummary, QLabel, "labReportSummary");
    QCOMPARE(reportSummary->text(),
             QString::fromStdString(datablock::summaryLineWithChanges(reportFor(conveyor()))));
    QCOMPARE(paneText(*memo1), conveyor()); // F6 typed nothing
}

void ReportTest::hundredThousandRowsFilterCopyAndJump() {
    FIND(memo1, TextPane, "Memo1");
    FIND(process, QPushButton, "Button1");
    constexpr int elements = 100000;
    memo1->setPlainText(blockWithArrayElements(elements));
    QTest::mouseClick(process, Qt::LeftButton);
    window->findChild<QAction*>("Report1")->trigger();
    auto* report = window->findChild<QWidget*>("frmReport");
    QVERIFY2(report != nullptr, "the report window did not open");
    FIND_IN_REPORT(grid, QTableView, "gridReport");
    FIND_IN_REPORT(filter, QLineEdit, "editFilter");
    FIND_IN_REPORT(copy, QPushButton, "btnCopy");
    FIND_IN_REPORT(count, QLabel, "labCount");

    // No cap: the block and every one of its elements.
    QCOMPARE(grid->model()->rowCount(), elements + 1);
    QCOMPARE(rowOf(grid->model(), elements).mid(0, 3),
             (QStringList{"100005", "DB 2", "Tab[99999]"}));
    grid->scrollToBottom();
    QApplication::processEvents();

    // The filter keeps the rows that hold its text anywhere, letter case aside.
    filter->setText(QStringLiteral("tab[9999"));
    QCOMPARE(grid->model()->rowCount(), 11); // Tab[9999] and Tab[99990] .. Tab[99999]
    QVERIFY2(count->text().contains("11"), qPrintable(count->text()));

    // Copy: the rows shown, as text with a heading line.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(copy, Qt::LeftButton);
    const QStringList copied = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(copied.size(), 1 + 11);
    QCOMPARE(copied[0], ReportModel::headingText());
    QVERIFY2(copied[1].startsWith("10005\tDB 2\tTab[9999]\t"), qPrintable(copied[1]));

    // Choosing a row puts the source pane's cursor on its line, scrolled into view.
    grid->setFocus();
    grid->selectRow(0);
    const workbench::EditBuffer& shown = memo1->buffer();
    QCOMPARE(shown.lineOf(shown.caret()) + 1, std::size_t{10005});
    QCOMPARE(shown.caret(), shown.lineStart(10004));
    QCOMPARE(memo1->chosenLine(), std::optional<std::size_t>(10004));
    QVERIFY(memo1->viewport()->rect().contains(memo1->cursorRect()));
    QVERIFY(memo1->verticalScrollBar()->value() > 0);
    QVERIFY2(report->isVisible(), "choosing a row closed the report");

    filter->clear();
    QCOMPARE(grid->model()->rowCount(), elements + 1);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier); // all rows chosen
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text().count('\n'), 1 + elements + 1);
}

void ReportTest::followsTheNextRun() {
    FIND(memo1, TextPane, "Memo1");
    FIND(process, QPushButton, "Button1");
    FIND(clearResult, QPushButton, "Button3");
    memo1->setPlainText(blockWithArrayElements(3));
    QTest::mouseClick(process, Qt::LeftButton);
    window->findChild<QAction*>("Report1")->trigger();
    auto* report = window->findChild<QWidget*>("frmReport");
    QVERIFY2(report != nullptr, "the report window did not open");
    FIND_IN_REPORT(grid, QTableView, "gridReport");
    FIND_IN_REPORT(reportSummary, QLabel, "labReportSummary");
    QCOMPARE(grid->model()->rowCount(), 4);

    memo1->setPlainText(blockWithArrayElements(7));
    QVERIFY2(reportSummary->text().startsWith("Out of date"), qPrintable(reportSummary->text()));
    QTest::mouseClick(process, Qt::LeftButton);
    QCOMPARE(grid->model()->rowCount(), 8);
    QVERIFY(!reportSummary->text().startsWith("Out of date"));
    QTest::mouseClick(clearResult, Qt::LeftButton);
    QCOMPARE(grid->model()->rowCount(), 0);
}

void ReportTest::chosenRowsStayChosenThroughFilterAndOrder() {
    FIND(memo1, TextPane, "Memo1");
    FIND(process, QPushButton, "Button1");
    memo1->setPlainText(blockWithArrayElements(5));
    QTest::mouseClick(process, Qt::LeftButton);
    window->findChild<QAction*>("Report1")->trigger();
    auto* report = window->findChild<QWidget*>("frmReport");
    QVERIFY2(report != nullptr, "the report window did not open");
    FIND_IN_REPORT(grid, QTableView, "gridReport");
    FIND_IN_REPORT(filter, QLineEdit, "editFilter");
    FIND_IN_REPORT(copy, QPushButton, "btnCopy");
    const workbench::ReportTable& table = window->workbenchOf().report();
    QCOMPARE(table.rowCount(), std::size_t{6}); // the block, then Tab[0] .. Tab[4]
    const auto rowText = [&](std::size_t row) {
        return QString::fromStdString(table.rowText(row));
    };
    const auto copied = [&] {
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(copy, Qt::LeftButton);
        QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
        return lines.mid(1); // after the heading
    };
    const auto clickHeading = [&](int column) {
        QHeaderView* header = grid->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                   header->height() / 2));
    };

    // Tab[1] and Tab[3] chosen, Tab[3] the current row; then the user goes back to the source.
    QItemSelectionModel* chosen = grid->selectionModel();
    chosen->select(grid->model()->index(2, 0),
                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    chosen->setCurrentIndex(grid->model()->index(4, 0),
                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(memo1->buffer().lineOf(memo1->buffer().caret()) + 1, table.lineOf(4));
    memo1->select(0, 0);
    QCOMPARE(copied(), (QStringList{rowText(2), rowText(4)}));

    // A filter that hides the block's row moves both up a place; they stay chosen.
    filter->setText(QStringLiteral("tab["));
    QCOMPARE(grid->model()->rowCount(), 5);
    QCOMPARE(copied(), (QStringList{rowText(2), rowText(4)}));
    // ... and the highest line first turns them round.
    clickHeading(ReportModel::LineColumn);
    clickHeading(ReportModel::LineColumn);
    QCOMPARE(grid->model()->index(0, ReportModel::MemberColumn).data().toString(), "Tab[4]");
    QCOMPARE(copied(), (QStringList{rowText(4), rowText(2)}));
    QCOMPARE(grid->model()
                 ->index(grid->currentIndex().row(), ReportModel::MemberColumn)
                 .data()
                 .toString(),
             QStringLiteral("Tab[3]"));
    // Putting the current row back is no choice of the user's: the source pane stays put.
    QCOMPARE(memo1->buffer().caret(), std::size_t{0});

    // A row the filter hides is let go; one it shows again does not come back chosen.
    filter->setText(QStringLiteral("TAB[3"));
    QCOMPARE(copied(), (QStringList{rowText(4)}));
    filter->clear();
    QCOMPARE(grid->model()->rowCount(), 6);
    QCOMPARE(copied(), (QStringList{rowText(4)}));
    QCOMPARE(memo1->buffer().caret(), std::size_t{0});
}
