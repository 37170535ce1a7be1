/*
 * Drives a real main window through its widgets, found by their design names, and compares what
 * the panes, the summary, the menus and the messages then show with reference files or with the
 * datablock library called directly. init() builds a fresh window for every test and cleanup()
 * takes it down. Input comes as simulated keys and clicks or as events posted to the queue, and
 * setStartOfWork() lets a test act on the run's own thread while the window waits for it. Stored
 * settings outlive a window, so the option tests build a second one to read them and then switch
 * the option back.
 */
#include "main_test.h"

#include "answered_messages.h"
#include "datablock.h"
#include "guarded.h"
#include "help.h"
#include "main.h"
#include "pane_text.h"
#include "report_view.h"
#include "text_pane.h"
#include "window_test_support.h"
#include "workbench.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <atomic>
#include <stdexcept>

namespace {

using window_test::readSourceFile;
using window_test::referenceInput;
using window_test::referenceOutput;

// Puts the text on the clipboard and pastes it into the pane with Ctrl+V, as a user does.
void pasteInto(TextPane* pane, const QString& text) {
    // The clipboard is filled before the key is sent, since the paste reads it at that moment.
    // Unlike setPlainText(), this takes the way through the pane's own key handling.
    QGuiApplication::clipboard()->setText(text);
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
}

// The 0-based numbers of the pane's lines that carry a background mark.
QList<int> markedLines(const TextPane& pane) {
    QList<int> marked;
    const auto* textPane = qobject_cast<const TextPane*>(&pane);
    if (textPane == nullptr) {
        qFatal("%s is no text pane", qPrintable(pane.objectName()));
    }
    for (const std::size_t line : textPane->markedLines()) {
        // Narrowed to int so that the list compares directly with those from range(); the longest
        // text here has some thousands of lines.
        marked.append(static_cast<int>(line));
    }
    return marked;
}

// The colour the pane shades its marked lines with.
QColor markColourOf(const TextPane& pane) {
    const auto* textPane = qobject_cast<const TextPane*>(&pane);
    return textPane != nullptr ? textPane->markColour() : QColor();
}

// Both ends are included: range(6, 19) gives 14 numbers. A last below first gives an empty list.
QList<int> range(int first, int last) {
    QList<int> numbers;
    for (int n = first; n <= last; ++n) {
        numbers.append(n);
    }
    return numbers;
}

// The report as the window's run makes it, values compared.
datablock::Report reportFor(const QString& text) {
    // The library gets only a view, so the bytes need a name that lives until the call is over.
    const QByteArray bytes = text.toUtf8();
    datablock::Options options;
    // Must match what the window's run uses, or the summary built from this report would differ
    // from the one on the label.
    options.compareValues = true;
    datablock::Report report;
    datablock::processText(std::string_view(bytes.constData(), bytes.size()), &report, options);
    return report;
}

QString processedByLibrary(const QString& text) {
    // No report and no options here: the text alone is wanted, as a measure for what the result
    // pane shows.
    const QByteArray bytes = text.toUtf8();
    return QString::fromStdString(
        datablock::processText(std::string_view(bytes.constData(), bytes.size())));
}

// Runs the application's event loop until it ends or, when it does not, five seconds pass.
int runEventLoopAfter(const std::function<void()>& action) {
    // A timer of 0 ms fires only once the loop below runs. An action called directly could ask for
    // the end before there is a loop to end.
    QTimer::singleShot(0, action);
    QTimer safety;
    safety.setSingleShot(true);
    // 99 marks the loop that had to be stopped; a normal quit gives 0. The timer is a local, so it
    // dies with this call and cannot end the loop of a later test.
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safety.start(5000);
    return QApplication::exec();
}

} // namespace

void MainWindowTest::init() {
    // A question no test answers gets its Esc button instead of waiting for a user.
    messages = std::make_unique<AnsweredMessages>();
    // Built after the messages, so that a question asked while the window starts already finds its
    // answer.
    window = std::make_unique<TfrmMain>();
    frmMain = window.get();
    // No test asks the desktop; pdfViewerIsAskedOfTheDesktop asks a stand-in.
    window->setPdfViewerCheck([] { return true; });
    // The tests of keys and focus need the active window. A failure here makes Qt Test leave the
    // test function out rather than run it on a window that is not ready.
    QVERIFY(window_test::shownAndActive(*window));
}

void MainWindowTest::cleanup() {
    // The reverse of init(): the global pointer goes first, so that it never points at a destroyed
    // window, and the messages go last, so that they still cover whatever the window asks while it
    // is taken down.
    frmMain = nullptr;
    window.reset();
    messages.reset();
}

// One row for each control of the design, with its place inside the central widget. An empty text
// means a frame, a pane or a label that starts without words.
void MainWindowTest::controlsAreAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    QTest::newRow("Shape1") << "Shape1" << QRect(8, 8, 473, 57) << "";
    QTest::newRow("Label2") << "Label2" << QRect(24, 16, 169, 24) << "Original datablock";
    QTest::newRow("Label1") << "Label1" << QRect(16, 40, 319, 13)
                            << "Paste here the datablock source code, then press \"process\" "
                               "button";
    QTest::newRow("Button1") << "Button1" << QRect(352, 32, 105, 25) << "process DB";
    QTest::newRow("Shape2") << "Shape2" << QRect(488, 8, 473, 57) << "";
    QTest::newRow("Label3") << "Label3" << QRect(512, 16, 195, 24) << "Processed datablock";
    QTest::newRow("Label4") << "Label4" << QRect(504, 40, 277, 13)
                            << "press \"copy\" button to copy the whole text to the clipboard";
    QTest::newRow("Button4") << "Button4" << QRect(832, 32, 105, 25) << "copy to clipboard";
    QTest::newRow("Memo1") << "Memo1" << QRect(8, 72, 473, 449) << "";
    QTest::newRow("Memo2") << "Memo2" << QRect(488, 72, 473, 449) << "";
    QTest::newRow("Button2") << "Button2" << QRect(32, 528, 75, 25) << "clear text";
    QTest::newRow("Button3") << "Button3" << QRect(864, 528, 75, 25) << "clear text";
    // Fills the gap between the two lower buttons with eight pixels free on either side: Button2
    // ends at 32 + 75 = 107 and Button3 starts at 864, while this one goes from 115 to 856.
    QTest::newRow("labSummary") << "labSummary" << QRect(115, 528, 741, 25) << "";
}

void MainWindowTest::controlsAreAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    auto* control = window->findChild<QWidget*>(name);
    QVERIFY2(control != nullptr, qPrintable("the main window has no control named " + name));
    // geometry() counts from the parent, so the rectangles in the table hold only for direct
    // children of the central widget.
    QCOMPARE(control->parentWidget(), window->centralWidget());
    QVERIFY2(control->isVisible(), qPrintable(name + " is not shown"));
    auto* label = qobject_cast<QLabel*>(control);
    // The empty labSummary goes to the other branch on purpose: its size is fixed and does not
    // follow a text, so its whole rectangle must match.
    if (label != nullptr && !text.isEmpty()) {
        // A label sized to its text: designed place and height, and wide enough for the text
        // in whichever font stands in for the designed one.
        QCOMPARE(label->pos(), geometry.topLeft());
        QCOMPARE(label->height(), geometry.height());
        QVERIFY(label->width() >= geometry.width());
        QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->width(),
                 qPrintable(name + " cuts its text off"));
    } else {
        QCOMPARE(control->geometry(), geometry);
    }
    if (label != nullptr) {
        QCOMPARE(label->text(), text);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), text);
    } else if (auto* pane = qobject_cast<TextPane*>(control)) {
        QCOMPARE(paneText(*pane), QString());
    }
}

void MainWindowTest::controlsDoNotOverlap() {
    // Only the outline frames lie over other controls.
    QList<QWidget*> controls;
    for (QWidget* control :
         window->centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->objectName().startsWith("Shape")) {
            controls.append(control);
        }
    }
    // The design has 13 controls, two of them frames, which leaves 11. Without this check a wrong
    // lookup that found nothing would pass the loops below.
    QVERIFY(controls.size() >= 11);
    // Each pair is compared once, as j starts behind i: 11 controls make 55 pairs.
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            QVERIFY2(
                !controls[i]->geometry().intersects(controls[j]->geometry()),
                qPrintable(controls[i]->objectName() + " overlaps " + controls[j]->objectName()));
        }
    }
}

void MainWindowTest::windowOpensWithTheWholeDesign() {
    QCOMPARE(window->windowTitle(), QStringLiteral("QUENLOW Vardimo"));
    QCOMPARE(window->pos(), QPoint(41, 46));

    // Below the menu bar, with the design's eight-pixel margin right of and below it.
    FIND(menuBar, QMenuBar, "MainMenu1");
    QWidget* client = window->centralWidget();
    QVERIFY(client->geometry().top() >= menuBar->geometry().bottom());
    QRect design;
    for (QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Starts from a null rectangle, which adds nothing to the union, and ends as the smallest
        // one around all controls.
        design |= control->geometry();
    }
    QCOMPARE(design.topLeft(), QPoint(8, 8));
    // QRect::right() is the last column inside, hence the 1. The right pane spans 488 + 473 = 961,
    // so right() is 960 and the client must be 960 + 1 + 8 = 969 wide; by the same count it is 552
    // + 1 + 8 = 561 high.
    QCOMPARE(client->width(), design.right() + 1 + 8);
    QCOMPARE(client->height(), design.bottom() + 1 + 8);
}

void MainWindowTest::designFontsFallBackToMetricTwins_data() {
    QTest::addColumn<QString>("name");
    // Either family passes, since which of them is installed depends on the system.
    QTest::addColumn<QStringList>("families"); // the design's, then its Linux stand-in
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour");

    const QStringList sans{"MS Sans Serif", "Liberation Sans"};
    const QStringList mono{"Courier New", "Liberation Mono"};
    const QColor navy(0, 0, 128);
    QTest::newRow("Label2 heading") << "Label2" << sans << 19 << true << navy;
    QTest::newRow("Label3 heading") << "Label3" << sans << 19 << true << navy;
    QTest::newRow("Label1 hint") << "Label1" << sans << 11 << false << QColor(Qt::black);
    QTest::newRow("Label4 hint") << "Label4" << sans << 11 << false << QColor(Qt::black);
    // An invalid colour says that the row makes no claim about it, and the test skips that
    // comparison.
    QTest::newRow("Button1") << "Button1" << sans << 11 << false << QColor();
    QTest::newRow("Memo1") << "Memo1" << mono << 11 << false << QColor();
    QTest::newRow("Memo2") << "Memo2" << mono << 11 << false << QColor();
}

void MainWindowTest::designFontsFallBackToMetricTwins() {
    QFETCH(QString, name);
    QFETCH(QStringList, families);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);

    auto* control = window->findChild<QWidget*>(name);
    QVERIFY2(control != nullptr, qPrintable("the main window has no control named " + name));
    // QFontInfo tells which font is really drawn; the QFont itself would only repeat the family
    // that was asked for, installed or not.
    const QFontInfo used(control->font());
    QVERIFY2(families.contains(used.family()),
             qPrintable(name + " is drawn in " + used.family() + ", not in one of " +
                        families.join(", ")));
    QCOMPARE(used.pixelSize(), pixelSize);
    QCOMPARE(used.bold(), bold);
    if (colour.isValid()) {
        QCOMPARE(control->palette().color(QPalette::WindowText), colour);
    }
}

void MainWindowTest::panesScrollAndLeaveTabToFocus() {
    FIND(memo1, TextPane, "Memo1");
    FIND(memo2, TextPane, "Memo2");
    // Both panes get the same checks; the result pane too can be edited.
    for (TextPane* pane : {memo1, memo2}) {
        QCOMPARE(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(!pane->isReadOnly());

        // A long line scrolls sideways instead of wrapping onto a second screen line.
        pane->setPlainText(QString(600, QLatin1Char('x')));
        // Lets the pane handle what the new text and its layout left in the queue before the
        // scroll bar's range is read.
        QApplication::processEvents();
        QVERIFY(pane->horizontalScrollBar()->maximum() > 0);
        QCOMPARE(pane->buffer().lineCount(), std::size_t{1});
        // End goes to the end of the one line, which scrolls into view on the same row.
        pane->setFocus();
        QTest::keyClick(pane, Qt::Key_End);
        // The caret counts from 0, so behind the last of 600 characters it stands at 600.
        QCOMPARE(pane->buffer().caret(), std::size_t{600});
        QVERIFY(pane->horizontalScrollBar()->value() > 0);
        // A wrapped line would put its end on a lower row; on the first row the cursor's top is 0.
        QCOMPARE(pane->cursorRect().top(), 0);
        QVERIFY(pane->viewport()->rect().contains(pane->cursorRect()));
    }
    QCOMPARE(memo2->palette().color(QPalette::Base), QColor(Qt::white));
}

void MainWindowTest::resizingKeepsControlsInPlace() {
    const QList<QWidget*> controls =
        window->centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QList<QRect> designed;
    for (QWidget* control : controls) {
        designed.append(control->geometry());
    }
    // One size is smaller than the design in both directions and one is larger, so a layout that
    // shrinks the controls shows up as well as one that stretches them.
    for (const QSize size : {QSize(500, 300), QSize(1400, 900)}) {
        window->resize(size);
        // The window system may grant a new size only after some events, so the test waits for it
        // before it looks at the controls.
        QTRY_COMPARE(window->size(), size);
        for (qsizetype i = 0; i < controls.size(); ++i) {
            QVERIFY2(controls[i]->geometry() == designed[i],
                     qPrintable(controls[i]->objectName() + " moved when the window was resized"));
        }
    }
}

void MainWindowTest::menuHasItsItems() {
    FIND(menuBar, QMenuBar, "MainMenu1");
    FIND(file1, QMenu, "File1");
    FIND(view1, QMenu, "View1");
    FIND(about1, QMenu, "About1");
    FIND(recent1, QMenu, "Recent1");
    QCOMPARE(window->menuBar(), menuBar);

    // Turns a menu into comparable strings of text and shortcut, such as "&Open...|Ctrl+O". An
    // item without a key ends in the bar, and a separator is a lone dash that still takes up a
    // position.
    const auto items = [](const QMenu* menu) {
        QStringList seen;
        for (const QAction* action : menu->actions()) {
            seen.append(action->isSeparator()
                            ? QStringLiteral("-")
                            : action->text() + QLatin1Char('|') + action->shortcut().toString());
        }
        return seen;
    };
    QStringList top;
    for (const QAction* action : menuBar->actions()) {
        top.append(action->text());
    }
    QCOMPARE(top, (QStringList{"&File", "&View", "&Options", "&Help"}));
    QCOMPARE(menuBar->actions()[0]->menu(), file1);
    QCOMPARE(menuBar->actions()[3]->menu(), about1);

    // File > exit stays the last item.
    QCOMPARE(items(file1), (QStringList{"&Open...|Ctrl+O", "&Save processed text as...|Ctrl+S", "-",
                                        "&Recent files|", "-", "e&xit|"}));
    // Position 3, as the separator behind the two file commands counts too.
    QCOMPARE(file1->actions()[3]->menu(), recent1);
    QCOMPARE(file1->actions().last()->objectName(), QStringLiteral("exit1"));
    QCOMPARE(items(view1), (QStringList{"&Report|F6", "&Line numbers|", "-", "Zoom &in|Ctrl++",
                                        "Zoom &out|Ctrl+-", "&Normal size|Ctrl+0"}));
    QCOMPARE(items(about1), (QStringList{"&Help|F1", "-", "&About|"}));
    QCOMPARE(about1->actions()[0]->objectName(), QStringLiteral("Helpnotes1"));
    QCOMPARE(about1->actions()[1]->objectName(), QStringLiteral("N1"));
    QCOMPARE(about1->actions()[2]->objectName(), QStringLiteral("About2"));
}

void MainWindowTest::tabOrderFollowsTheDesign() {
    FIND(memo1, TextPane, "Memo1");
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(QApplication::focusWidget(), memo1);

    // Starts with the stop after Memo1 and ends with Memo1 itself, so six Tabs must go round the
    // whole ring once and come back to where the focus began.
    const QStringList forward{"Memo2", "Button1", "Button3", "Button2", "Button4", "Memo1"};
    QStringList visited;
    for (qsizetype i = 0; i < forward.size(); ++i) {
        // The key goes to whichever widget has the focus at that moment, which is another one on
        // every turn.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, forward);
    QCOMPARE(paneText(*memo1), QString()); // Tab moved on, it typed nothing

    // The focus is back on Memo1 here, so one step backwards must reach the last stop before it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button4"));
}

void MainWindowTest::pastedReferenceGivesReferenceOutput() {
    FIND(memo1, TextPane, "Memo1");
    FIND(memo2, TextPane, "Memo2");
    FIND(process, QPushButton, "Button1");
    FIND(summary, QLabel, "labSummary");

    pasteInto(memo1, referenceInput());
    QCOMPARE(paneText(*memo1), referenceInput());
    QTest::mouseClick(process, Qt::LeftButton);

    QCOMPARE(paneText(*memo2), referenceOutput());
    // Lines 7 to 20 and 28 to 30 take values; nothing else is marked.
    QCOMPARE(markedLines(*memo2), range(6, 19) + range(27, 29));
    QCOMPARE(markColourOf(*memo2), report_view::rewrittenLineColour);
    QVERIFY(!QApplication::overrideCursor()); // the wait cursor is gone again

    // Made by the library from the same input, apart from the window, so the label is held against
    // a result the window had no hand in.
    const datablock::Report report = reportFor(referenceInput());
    const QString expectedSummary =
        QString::fromStdString(datablock::summaryLineWithChanges(report));
    QVERIFY(!expectedSummary.isEmpty());
    // The label cuts a text that is too wide for it, so equality also shows that this summary fits
    // in whole.
    QCOMPARE(summary->text(), expectedSummary);

    // The tooltip repeats the summary and points at the full report.
    const QStringList tip = summary->toolTip().split('\n');
    // Two lines exactly: the summary, then the hint.
    QCOMPARE(tip.size(), 2);
    QCOMPARE(tip[0], expectedSummary);
    QVERIFY2(tip[1].contains("F6") && tip[1].contains("report"), qPrintable(tip[1]));
}

void MainWindowTest::everyRewrittenLineIsMarkedInALongBlock() {
    FIND(memo1, TextPane, "Memo1");
    FIND(memo2, TextPane, "Memo2");
    FIND(process, QPushButton, "Button1");

    // 3000 members, every third one assigned: the marks must follow the lines exactly.
    constexpr int members = 3000;
    constexpr int firstMemberLine = 2;
    QString source = QStringLiteral("DATA_BLOCK DB 9\n  STRUCT\n");
    QString assignments;
    QList<int> expected;
    for (int i = 0; i < members; ++i) {
        source += QStringLiteral("   M%1 : DINT ;\t//member %1\n").arg(i);
        if (i % 3 == 1) {
            assignments += QStringLiteral("   M%1 := L#%1; \n").arg(i);
            expected.append(firstMemberLine + i);
        }
    }
    source += QStringLiteral("  END_STRUCT ;\nBEGIN\n") + assignments +
              QStringLiteral("END_DATA_BLOCK\n");
    memo1->setPlainText(source);
    QTest::mouseClick(process, Qt::LeftButton);

    QCOMPARE(paneText(*memo2), processedByLibrary(source));
    QCOMPARE(markedLines(*memo2), expected);
}

void MainWindowTest::exitAndClosingEndTheEventLoop_data() {
    QTest::addColumn<bool>("byMenu");

    QTest::newRow("menu e&xit") << true;
    QTest::newRow("title-bar close") << false;
}

void MainWindowTest::exitAndClosingEndTheEventLoop() {
    QFETCH(bool, byMenu);
    FIND(exit1, QAction, "exit1");

    TfrmMain* mainWindow = window.get();
    // Both ways must end the loop with 0: the menu through quit(), the title bar through the
    // closing of the last window. The action runs inside the loop, as quitting has no effect
    // before it.
    const int status = runEventLoopAfter([&] {
        if (byMenu) {
            exit1->trigger();
        } else {
            mainWindow->close();
        }
    });
    QVERIFY2(status != 99, "the event loop was still running five seconds later");
    QCOMPARE(status, 0);
}

void MainWindowTest::helpFindsTheBuiltGuideBesideTheProgram() {
    FIND(help, QAction, "Helpnotes1");
    QList<QUrl> opened;
    // Records each address instead of opening it, and returns true as a desktop would that took
    // the document.
    window->setUrlOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });

    // Started from a folder without the guide, as from a desktop menu, and from one with it.
    const QString startFolder = QDir::currentPath();
    QTemporaryDir withoutGuide, withGuide;
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. Here it is enough that the file exists.
    QVERIFY(QFile(withGuide.filePath("vardimo.pdf")).open(QIODevice::WriteOnly));
    QVERIFY(QDir::setCurrent(withoutGuide.path()));
    help->trigger();
    QVERIFY(QDir::setCurrent(withGuide.path()));
    help->trigger();
    // The current folder belongs to the whole process, so later tests would otherwise start in a
    // temporary folder that is deleted.
    QVERIFY(QDir::setCurrent(startFolder));

    const QString besideProgram = QCoreApplication::applicationDirPath() + "/vardimo.pdf";
    // The first click finds no guide in the current folder and takes the one beside the program;
    // the second finds one in the current folder, which goes before the program's.
    QCOMPARE(opened, (QList<QUrl>{QUrl::fromLocalFile(besideProgram),
                                  QUrl::fromLocalFile(withGuide.filePath("vardimo.pdf"))}));
    QFile guide(besideProgram);
    QVERIFY(guide.open(QIODevice::ReadOnly));
    // Every PDF begins with these five characters, so an empty or wrong file from the build is
    // noticed.
    QVERIFY2(guide.read(5) == "%PDF-", "the guide built beside the program is no PDF");
}

void MainWindowTest::helpFallsBackToItsOwnWindow_data() {
    QTest::addColumn<bool>("documentThere");
    QTest::addColumn<bool>("viewerKnown");
    QTest::addColumn<bool>("openingWorks");
    QTest::addColumn<QString>("noteSays");

    // Each row breaks exactly one of the three conditions for showing the PDF and names the words
    // that the help window's note must then hold.
    QTest::newRow("no PDF found") << false << true << true << "was not found";
    QTest::newRow("no program for PDF") << true << false << true << "no program for PDF";
    QTest::newRow("opening fails") << true << true << false << "could not be opened";
}

void MainWindowTest::helpFallsBackToItsOwnWindow() {
    QFETCH(bool, documentThere);
    QFETCH(bool, viewerKnown);
    QFETCH(bool, openingWorks);
    QFETCH(QString, noteSays);
    FIND(help, QAction, "Helpnotes1");

    QTemporaryDir folder;
    if (documentThere) {
        QVERIFY(QFile(folder.filePath("vardimo.pdf")).open(QIODevice::WriteOnly));
    }
    // Replaces the default folders, so that the guide beside the program cannot be found in the
    // row that wants none.
    window->setHelpFolders({folder.path()});
    window->setPdfViewerCheck([=] { return viewerKnown; });
    int openerCalls = 0;
    window->setUrlOpener([&](const QUrl&) {
        ++openerCalls;
        return openingWorks;
    });

    // Hides the member of the same name; from here on the test reads this local list.
    const AnsweredMessages messages;
    help->trigger();

    QVERIFY2(messages.seen.empty(), "a message box instead of the help window");
    // The opener is reached only when there is a document and a program for it. That is the row
    // where opening fails: one call there, none in the other two.
    QCOMPARE(openerCalls, documentThere && viewerKnown ? 1 : 0);
    auto* helpWindow = window->findChild<QWidget*>("frmHelp");
    QVERIFY2(helpWindow != nullptr && helpWindow->isVisible(), "the help window did not open");
    auto* note = helpWindow->findChild<QLabel*>("labHelpNote");
    auto* browser = helpWindow->findChild<QTextBrowser*>("browserHelp");
    QVERIFY2(note != nullptr && browser != nullptr, "the help window lacks its note or browser");
    // The note must give the reason, and the next check wants the searched folder in it too,
    // written with the system's own separators.
    QVERIFY2(note->text().contains(noteSays, Qt::CaseInsensitive), qPrintable(note->text()));
    QVERIFY2(note->text().contains(QDir::toNativeSeparators(folder.path())),
             qPrintable(note->text()));
    // The guide itself, from the copy built into the program.
    QVERIFY2(browser->toPlainText().startsWith("Vardimo user guide"),
             qPrintable(browser->toPlainText().left(80)));
    QVERIFY(browser->toPlainText().contains("The summary line"));
}

void MainWindowTest::pdfViewerIsAskedOfTheDesktop() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // A stand-in for xdg-mime that names the desktop entry it is given, in a data folder that
    // holds the entry or not.
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath("bin") && QDir(folder.path()).mkpath("data/applications"));
    QFile script(folder.filePath("bin/xdg-mime"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Answers only the one question it is meant for, with whatever ANSWER holds; any other call
    // prints nothing and fails.
    script.write("#!/bin/sh\n[ \"$*\" = \"query default application/pdf\" ] && "
                 "printf '%s\\n' \"$ANSWER\"\n");
    script.close();
    // Without the execute permission the shell script could not be started from PATH.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    QVERIFY(QFile(folder.filePath("data/applications/viewer.desktop")).open(QIODevice::WriteOnly));

    const QByteArray path = qgetenv("PATH");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("PATH", QFile::encodeName(folder.filePath("bin")) + ':' + path);
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath("data")));
    // A folder that does not exist, so that desktop entries installed on the machine cannot decide
    // the outcome.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(folder.filePath("none")));
    QList<bool> known;
    // In turn a default program whose entry exists, no default at all, and a default whose entry
    // is no longer there. Only the first counts as a known viewer.
    for (const char* answer : {"viewer.desktop", "", "removed.desktop"}) {
        qputenv("ANSWER", answer);
        known.append(help::pdfViewerKnown());
    }
    // Restored before the comparison: a failing QCOMPARE leaves the function at once, and the
    // changed environment would reach the tests after it.
    qputenv("PATH", path);
    qputenv("XDG_DATA_HOME", dataHome);
    qputenv("XDG_DATA_DIRS", dataDirs);
    qunsetenv("ANSWER");
    QCOMPARE(known, (QList<bool>{true, false, false}));
#else
    QSKIP("Windows and macOS report a missing program when the document is opened");
#endif
}

void MainWindowTest::errorInAHandlerIsShownAndTheWindowGoesOn() {
    FIND(memo1, TextPane, "Memo1");
    FIND(memo2, TextPane, "Memo2");
    FIND(process, QPushButton, "Button1");
    FIND(help, QAction, "Helpnotes1");
    QTemporaryDir folder;
    QVERIFY(QFile(folder.filePath("vardimo.pdf")).open(QIODevice::WriteOnly));
    window->setHelpFolders({folder.path()});
    window->setPdfViewerCheck([] { return true; });
    window->setUrlOpener(
        [](const QUrl&) -> bool { throw std::runtime_error("the desktop is on fire"); });

    // Triggered directly, not through an event: an error the handler let out would end
    // this test instead of showing.
    const AnsweredMessages messages;
    // The exception rises to guarded() in TfrmMain::run(), which makes the one message of it.
    help->trigger();

    QCOMPARE(messages.seen.size(), std::size_t{1});
    QCOMPARE(messages.seen[0].message.icon, workbench::Icon::Critical);
    QCOMPARE(messages.seen[0].message.text, std::string("the desktop is on fire"));
    QVERIFY(window->isVisible());
    // A full run after the error shows that the window still works and does not merely stay open.
    memo1->setPlainText(referenceInput());
    QTest::mouseClick(process, Qt::LeftButton);
    QCOMPARE(paneText(*memo2), referenceOutput());
}

void MainWindowTest::chordWithoutAnActionTypesNothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed"); // what the pane holds afterwards

    QTest::newRow("Alt+P") << int(Qt::Key_P) << int(Qt::AltModifier) << "";
    // The key events carry the letter as their text even with Alt or Ctrl held, so an empty pane
    // means that the pane itself turned the letter away.
    QTest::newRow("Alt+Shift+P") << int(Qt::Key_P) << int(Qt::AltModifier | Qt::ShiftModifier)
                                 << "";
    QTest::newRow("Alt+1") << int(Qt::Key_1) << int(Qt::AltModifier) << "";
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << int(Qt::ControlModifier) << "";
    QTest::newRow("Ctrl+Shift+K") << int(Qt::Key_K) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << "";
    // AltGr arrives as Ctrl+Alt on Windows and types '@' or '{' on many keyboards.
    QTest::newRow("Ctrl+Alt (AltGr) types")
        << int(Qt::Key_At) << int(Qt::ControlModifier | Qt::AltModifier) << "@";
    QTest::newRow("plain p types") << int(Qt::Key_P) << int(Qt::NoModifier) << "p";
}

void MainWindowTest::chordWithoutAnActionTypesNothing() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    FIND(memo1, TextPane, "Memo1");
    FIND(memo2, TextPane, "Memo2");

    // The key as the window system sends it, with the text the layout gives it.
    const QString text = QString(QChar(key)).toLower();
    for (TextPane* pane : {memo1, memo2}) {
        // Each pane starts empty, so that afterwards it holds just what this one key typed.
        pane->clear();
        pane->setFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(pane, &press);
        QApplication::sendEvent(pane, &release);
        QVERIFY2(paneText(*pane) == typed,
                 qPrintable(pane->objectName() + " holds \"" + paneText(*pane) + "\""));
    }
}

void MainWindowTest::keysRunTheButtons() {
    FIND(memo1, TextPane, "Memo1");
    FIND(memo2, TextPane, "Memo2");
    FIND(process, QPushButton, "Button1");
    FIND(copy, QPushButton, "Button4");

    const QList<QKeyCombination> processKeys{Qt::Key_F5, Qt::CTRL | Qt::Key_Return};
    for (const QKeyCombination key : processKeys) {
        // Emptied on each turn; otherwise the result of F5 would still be there and Ctrl+Return
        // would pass without doing anything.
        memo2->clear();
        memo1->setPlainText(referenceInput());
        memo1->setFocus();
        QTest::keyClick(memo1, key.key(), key.keyboardModifiers());
        QCOMPARE(paneText(*memo2), referenceOutput());
        QCOMPARE(paneText(*memo1), referenceInput()); // Ctrl+Return added no line
    }

    // Cleared first, so that the text found later can only come from this copy.
    QGuiApplication::clipboard()->clear();
    const AnsweredMessages messages;
    QTest::keyClick(memo1, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(messages.seen.size(), std::size_t{1});
    QCOMPARE(messages.seen[0].message.text, std::string(workbench::texts::copied));
    // The clipboard gets the whole result, although the key was pressed in the source pane.
    QCOMPARE(QGuiApplication::clipboard()->text(), referenceOutput());

    // The buttons name their keys.
    QVERIFY2(process->toolTip().contains("F5") && process->toolTip().contains("Ctrl+Return"),
             qPrintable(process->toolTip()));
    QVERIFY2(copy->toolTip().contains("Ctrl+Shift+C"), qPrintable(copy->toolTip()));
}

void MainWindowTest::clicksQueuedDuringARunStartNoSecondRun() {
    FIND(memo1, TextPane, "Memo1");
    FIND(memo2, TextPane, "Memo2");
    FIND(process, QPushButton, "Button1");
    FIND(summary, QLabel, "labSummary");
    FIND(processKey, QAction, "ProcessKey1");

    memo1->setPlainText(referenceInput());
    memo1->setFocus();
    // What the user does while the run takes its time waits in the queue: a key typed into
    // the source, then a click on "process DB".
    const QPoint onButton = process->rect().center();
    // The queue takes over a posted event and deletes it after delivery, so each one must come
    // from new and be posted once.
    QCoreApplication::postEvent(
        memo1, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    QCoreApplication::postEvent(
        memo1, new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    QCoreApplication::postEvent(process, new QMouseEvent(QEvent::MouseButtonPress, onButton,
                                                         process->mapToGlobal(onButton),
                                                         Qt::LeftButton, Qt::LeftButton, {}));
    QCoreApplication::postEvent(process, new QMouseEvent(QEvent::MouseButtonRelease, onButton,
                                                         process->mapToGlobal(onButton),
                                                         Qt::LeftButton, Qt::NoButton, {}));
    // The whole run happens inside this call, with the posted input waiting since before it began.
    processKey->trigger();
    // Brings in whatever input is still waiting after the run, so that the checks below see its
    // full effect.
    QCoreApplication::processEvents();

    QVERIFY(paneText(*memo1).contains('x')); // the key reached the source pane
    QCOMPARE(paneText(*memo2), referenceOutput());
    // Only the first run happened: its result is out of date now.
    QVERIFY2(summary->accessibleName().startsWith("Out of date"),
             qPrintable("a second run followed: " + summary->accessibleName()));
    QVERIFY(process->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

namespace {

// Counts the paint events of a widget.
class PaintCount : public QObject {
  public:
    // Atomic, as the window's thread counts while the work's thread reads.
    std::atomic<int> paints{0};

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // The event goes on to its widget, so counting does not keep the widget from painting.
        return QObject::eventFilter(watched, event);
    }
};

// Waits on the work's thread, for at most 5 s, till `done` says so.
template <typename Done> bool waitFor(Done done) {
    // 500 waits of 10 ms. The condition is asked before each sleep, so one that already holds
    // costs no time. It is read on this thread while another changes it, so the callers use
    // atomics.
    for (int wait = 0; wait < 500; ++wait) {
        if (done()) {
            return true;
        }
        QThread::msleep(10);
    }
    return false;
}

} // namespace

void MainWindowTest::aRunAnswersAndPaintsWhileTheUsersInputWaits() {
    FIND(memo1, TextPane, "Memo1");
    FIND(memo2, TextPane, "Memo2");
    FIND(process, QPushButton, "Button1");
    FIND(summary, QLabel, "labSummary");

    memo1->setPlainText(referenceInput());
    memo1->setFocus();
    // A scroll area paints its contents on its viewport, so that is the widget whose paint events
    // count.
    QWidget* painted = memo1->viewport();
    PaintCount count;
    painted->installEventFilter(&count);
    const QPoint onButton = process->rect().center();
    // Worked out here because the lambda below runs on another thread, where widgets must not be
    // touched.
    const QPoint onScreen = process->mapToGlobal(onButton);

    std::atomic<int> works{0};
    std::atomic<bool> answered{false};
    // Plain variables are enough for these two: the test reads them only after Button1Click() has
    // returned, when the run is over.
    bool repainted = false;
    QString sourceDuringRun = "unread";
    window->setStartOfWork([&] {
        // Counts every run but acts only in the first, so that a second one would show in the
        // number without posting its input again.
        if (++works > 1) {
            return;
        }
        // A call queued from this thread is made only by a window thread that reads its
        // events.
        QMetaObject::invokeMethod(
            window.get(), [&] { answered = true; }, Qt::QueuedConnection);
        const bool came = waitFor([&] { return answered.load(); });
        // Read before the repaint is asked for, so that the paint it causes is sure to raise the
        // count above this value.
        const int before = count.paints;
        // Queued to the thread the widget lives on; qOverload<> picks the update() without
        // arguments.
        QMetaObject::invokeMethod(painted, qOverload<>(&QWidget::update), Qt::QueuedConnection);
        // Without the first answer the window's thread is not reading its events, and another five
        // seconds of waiting would tell nothing new.
        repainted = came && waitFor([&] { return count.paints > before; });
        // The user types a key into the source and clicks "process DB" meanwhile.
        QCoreApplication::postEvent(
            memo1, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
        QCoreApplication::postEvent(memo1, new QKeyEvent(QEvent::KeyRelease, Qt::Key_X,
                                                         Qt::NoModifier, QStringLiteral("x")));
        QCoreApplication::postEvent(process,
                                    new QMouseEvent(QEvent::MouseButtonPress, onButton, onScreen,
                                                    Qt::LeftButton, Qt::LeftButton, {}));
        QCoreApplication::postEvent(process,
                                    new QMouseEvent(QEvent::MouseButtonRelease, onButton, onScreen,
                                                    Qt::LeftButton, Qt::NoButton, {}));
        // The input reaches the window's thread before this call does, and waits there.
        if (came) {
            // Blocks until the window's thread has read the pane, so sourceDuringRun is set before
            // the work goes on. If that thread were not handling events, this would wait for ever,
            // hence the condition.
            QMetaObject::invokeMethod(
                window.get(), [&] { sourceDuringRun = paneText(*memo1); },
                Qt::BlockingQueuedConnection);
        }
    });
    window->Button1Click();
    QCoreApplication::processEvents();
    // The hook refers to locals of this test, so it must not stay behind in the window.
    window->setStartOfWork(nullptr);

    QVERIFY2(answered, "a call queued during the run was not made");
    QVERIFY2(repainted, "the source pane was not painted during the run");
    QCOMPARE(sourceDuringRun, referenceInput()); // the key waited
    QVERIFY(paneText(*memo1).contains('x'));     // and then came in
    // One start only: the click posted in the middle of the run was dropped, while the key was
    // merely held back.
    QCOMPARE(works.load(), 1);                   // the click started no second run
    QCOMPARE(paneText(*memo2), referenceOutput());
    QVERIFY2(summary->accessibleName().startsWith("Out of date"),
             qPrintable(summary->accessibleName()));
    QVERIFY(!QApplication::overrideCursor());
}

void MainWindowTest::aShortcutDuringARunActsOnceTheRunIsOver() {
    FIND(memo1, TextPane, "Memo1");
    memo1->setPlainText(referenceInput());
    memo1->setFocus();
    // Empty before the run, so the reference output found there later must come from the shortcut.
    QGuiApplication::clipboard()->clear();

    std::atomic<bool> posted{false};
    window->setStartOfWork([&] {
        // Ctrl+Shift+C copies the result: of this run, once it is there.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // Press and release go in as a pair, as a keyboard sends them.
            QCoreApplication::postEvent(
                memo1, new QKeyEvent(type, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier));
        }
        // Queued behind the two key events, so once this call has been made, the window's thread
        // has already met the keys during the run.
        QMetaObject::invokeMethod(
            window.get(), [&] { posted = true; }, Qt::QueuedConnection);
        waitFor([&] { return posted.load(); });
    });
    window->Button1Click();
    window->setStartOfWork(nullptr);
    QCoreApplication::processEvents();

    QVERIFY(posted);
    QCOMPARE(messages->seen.size(), std::size_t{1});
    QCOMPARE(messages->seen[0].message.text, std::string(workbench::texts::copied));
    // Had the shortcut acted at once, there would have been no result yet to copy.
    QCOMPARE(QGuiApplication::clipboard()->text(), referenceOutput());
}

void MainWindowTest::aWindowClosedDuringARunClosesOnceItIsOver() {
    FIND(memo1, TextPane, "Memo1");
    FIND(memo2, TextPane, "Memo2");
    memo1->setPlainText(referenceInput());

    std::atomic<bool> closeAsked{false};
    bool shownAfterClose = false;
    std::size_t questionsDuringRun = 0;
    window->setStartOfWork([&] {
        // A window may be closed only on its own thread, so the work's thread queues the call and
        // waits for it.
        QMetaObject::invokeMethod(
            window.get(),
            [&] {
                window->close();
                shownAfterClose = window->isVisible();
                questionsDuringRun = messages->seen.size();
                // Set last, since it ends the wait on the other thread; the two values above must
                // be in place by then.
                closeAsked = true;
            },
            Qt::QueuedConnection);
        waitFor([&] { return closeAsked.load(); });
    });
    // Kept ready for the question that follows the run. Unanswered it would get its Esc button,
    // and the window would stay open.
    messages->answerNext(workbench::Button::Yes); // close over the text in no file
    window->Button1Click();
    window->setStartOfWork(nullptr);
    QVERIFY(closeAsked);
    QVERIFY2(shownAfterClose, "the window closed during the run");
    QCOMPARE(questionsDuringRun, std::size_t{0});
    QCOMPARE(paneText(*memo2), referenceOutput());

    // The close put off during the run comes now, and with it the one question.
    QCoreApplication::processEvents();
    QCOMPARE(messages->seen.size(), std::size_t{1});
    QCOMPARE(messages->seen[0].message.title, std::string(workbench::texts::closeTitle));
    QVERIFY2(!window->isVisible(), "the close asked during the run was lost");
}

void MainWindowTest::aFailureInTheRunsWorkIsShownAndTheWindowGoesOn_data() {
    QTest::addColumn<bool>("saysWhat");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a failure that says nothing of itself")
        << false
        << QString::fromUtf8(workbench::unexpectedFailure.data(),
                             static_cast<qsizetype>(workbench::unexpectedFailure.size()));
    QTest::newRow("a failure with its own text") << true << QStringLiteral("The disk is full.");
}

void MainWindowTest::aFailureInTheRunsWorkIsShownAndTheWindowGoesOn() {
    QFETCH(bool, saysWhat);
    QFETCH(QString, shown);
    FIND(memo1, TextPane, "Memo1");
    FIND(memo2, TextPane, "Memo2");
    FIND(process, QPushButton, "Button1");

    memo1->setPlainText(referenceInput());
    window->setStartOfWork([saysWhat] {
        if (saysWhat) {
            throw std::runtime_error("The disk is full.");
        }
        // Not a std::exception, so it has no text of its own and the window must fall back on its
        // general message.
        throw 42;
    });
    const AnsweredMessages messages;
    // The hook throws on the work's thread, before the processing starts; the error has to cross
    // to the window's thread to be shown.
    window->Button1Click();
    QCOMPARE(messages.seen.size(), std::size_t{1});
    QCOMPARE(messages.seen[0].message.icon, workbench::Icon::Critical);
    QCOMPARE(QString::fromStdString(messages.seen[0].message.text), shown);
    QCOMPARE(paneText(*memo2), QString()); // a failed run shows no result
    QVERIFY(!QApplication::overrideCursor());

    // No run is left going on: the next click runs.
    window->setStartOfWork(nullptr);
    QTest::mouseClick(process, Qt::LeftButton);
    // Still the one message from before: the second run added none.
    QCOMPARE(messages.seen.size(), std::size_t{1});
    QCOMPARE(paneText(*memo2), referenceOutput());
}

void MainWindowTest::zoomChangesBothPanes() {
    FIND(memo1, TextPane, "Memo1");
    FIND(memo2, TextPane, "Memo2");
    const auto sizes = [&] {
        // Asked anew at each call, from the fonts really drawn, so that both panes are seen after
        // every step.
        return std::pair{QFontInfo(memo1->font()).pixelSize(),
                         QFontInfo(memo2->font()).pixelSize()};
    };
    QCOMPARE(sizes(), std::pair(11, 11));

    memo1->setFocus();
    QTest::keyClick(memo1, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(memo1, Qt::Key_Plus, Qt::ControlModifier);
    // From 11, two steps up make 13; the step down that follows makes 12.
    QCOMPARE(sizes(), std::pair(13, 13));
    QTest::keyClick(memo1, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(sizes(), std::pair(12, 12));

    // The wheel with Ctrl over either pane: one notch a step.
    const QPoint inside = memo2->viewport()->rect().center();
    // A wheel notch is 120 units, so 240 is two steps and takes the size from 12 to 14. The event
    // goes to Memo2 while Memo1 has the focus, and both panes must still follow.
    QWheelEvent wheel(inside, memo2->viewport()->mapToGlobal(inside), {}, QPoint(0, 240),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo2->viewport(), &wheel);
    QCOMPARE(sizes(), std::pair(14, 14));

    FIND(normal, QAction, "ZoomNormal1");
    normal->trigger();
    // Normal size is the design's 11 pixels, whatever steps came before.
    QCOMPARE(sizes(), std::pair(11, 11));
    QCOMPARE(paneText(*memo1), QString()); // the keys typed nothing
}

void MainWindowTest::carryOptionIsRemembered() {
    FIND(carry, QAction, "CarryAll1");
    FIND(memo1, TextPane, "Memo1");
    FIND(process, QPushButton, "Button1");
    FIND(summary, QLabel, "labSummary");
    QCOMPARE(carry->text(), QStringLiteral("&Carry arrays and structures too"));
    QVERIFY(carry->isCheckable());
    // Holds only while the stored settings are untouched, which is why the test switches the
    // option off again at its end.
    QVERIFY2(!carry->isChecked(), "the option is on before anyone chose it");

    carry->trigger();
    memo1->setPlainText(referenceInput());
    QTest::mouseClick(process, Qt::LeftButton);
    QVERIFY2(summary->text().startsWith("Arrays and structures carried too."),
             qPrintable(summary->text()));
    FIND(memo2, TextPane, "Memo2");
    QCOMPARE(paneText(*memo2),
             readSourceFile(QStringLiteral("datablock/testdata/all_types.carried.awl")));
    {
        // A second window reads the stored option as the next start of the program would. Its
        // block ends it before the option is changed again.
        TfrmMain next;
        QVERIFY2(next.findChild<QAction*>("CarryAll1")->isChecked(), "the option was forgotten");
    }
    // Back to off, which the window built next must read and which the other tests count on.
    carry->trigger();
    TfrmMain next;
    QVERIFY(!next.findChild<QAction*>("CarryAll1")->isChecked());
}

void MainWindowTest::lineNumbersShowAndHide() {
    FIND(memo1, TextPane, "Memo1");
    FIND(memo2, TextPane, "Memo2");
    FIND(lineNumbers, QAction, "LineNumbers1");

    memo1->setPlainText(referenceInput());
    for (TextPane* pane : {memo1, memo2}) {
        auto* margin = pane->findChild<QWidget*>("lineNumbers");
        QVERIFY2(margin != nullptr, qPrintable(pane->objectName() + " has no line numbers"));
        QVERIFY(margin->isVisible());
        // Room for three digits at least, however short the text is.
        QVERIFY(margin->width() >= pane->fontMetrics().horizontalAdvance("999"));
        // The text starts right of the margin; the pane keeps its designed size.
        QCOMPARE(pane->viewport()->geometry().left(), margin->geometry().right() + 1);
    }
    QVERIFY(lineNumbers->isChecked());

    lineNumbers->trigger();
    for (TextPane* pane : {memo1, memo2}) {
        QVERIFY(!pane->findChild<QWidget*>("lineNumbers")->isVisible());
        // With the margin hidden the text takes its place and starts at the pane's inner edge.
        QCOMPARE(pane->viewport()->geometry().left(), pane->contentsRect().left());
    }
    // Remembered for the next start.
    TfrmMain next;
    QVERIFY(!next.findChild<QAction*>("LineNumbers1")->isChecked());
    // Shows the margin again and leaves the stored setting as the other tests expect it.
    lineNumbers->trigger();
    QVERIFY(memo1->findChild<QWidget*>("lineNumbers")->isVisible());
}

void MainWindowTest::zoomKeepsTheCursorInView() {
    FIND(memo1, TextPane, "Memo1");
    QString lines;
    for (int i = 1; i <= 400; ++i) {
        lines += QStringLiteral("line %1\n").arg(i);
    }
    memo1->setPlainText(lines);
    memo1->setFocus();
    // The cursor on the lowest line in view: a larger font pushes it out unless the pane
    // follows it.
    memo1->select(memo1->buffer().lineStart(300), memo1->buffer().lineStart(300));
    for (int step = 0; step < 6; ++step) {
        QTest::keyClick(memo1, Qt::Key_Plus, Qt::ControlModifier);
        // Tried repeatedly, as the pane may scroll only in a later event. A cursor that is partly
        // in view is enough.
        QTRY_VERIFY2(
            memo1->viewport()->rect().intersects(memo1->cursorRect()),
            qPrintable(QStringLiteral("the cursor left the pane at zoom step %1").arg(step)));
    }
}
