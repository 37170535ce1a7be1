#include "main_test.h"

#include "datablock.h"
#include "help.h"
#include "main.h"
#include "modal_watch.h"
#include "pane_text.h"
#include "report_view.h"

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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <stdexcept>

// Finds a control of the window by its objectName, or fails the test naming it.
#define FIND(variable, Type, name)                                                                 \
    auto* variable = window->findChild<Type*>(QStringLiteral(name));                               \
    QVERIFY2(variable != nullptr, "the main window has no " #Type " named \"" name "\"")

namespace {

QString readSourceFile(const QString& relativePath) {
    QFile file(QStringLiteral(VARDIMO_SOURCE_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read the fixture %s", qPrintable(file.fileName()));
    }
    return QString::fromUtf8(file.readAll());
}

// The all-types data block and its processed form, as the PLC editor exports them.
QString referenceInput() {
    return readSourceFile(QStringLiteral("examples/all_types.awl"));
}
QString referenceOutput() {
    return readSourceFile(QStringLiteral("datablock/testdata/all_types.processed.awl"));
}

// Puts the text on the clipboard and pastes it into the pane with Ctrl+V, as a user does.
void pasteInto(QPlainTextEdit* pane, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
}

// The 0-based numbers of the pane's lines that carry a background mark.
QList<int> markedLines(const QPlainTextEdit& pane) {
    QList<int> marked;
    int number = 0;
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().hasProperty(QTextFormat::BackgroundBrush)) {
            marked.append(number);
        }
        ++number;
    }
    return marked;
}

QList<int> range(int first, int last) {
    QList<int> numbers;
    for (int n = first; n <= last; ++n) {
        numbers.append(n);
    }
    return numbers;
}

// The tooltip's lines as the user reads them.
QStringList toolTipLines(const QString& richText) {
    QTextDocument document;
    document.setHtml(richText);
    return document.toPlainText().split(QChar::LineSeparator).join('\n').split('\n');
}

datablock::Report reportFor(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    datablock::Report report;
    datablock::processText(std::string_view(bytes.constData(), bytes.size()), &report);
    return report;
}

QString processedByLibrary(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return QString::fromStdString(
        datablock::processText(std::string_view(bytes.constData(), bytes.size())));
}

// A data block whose one array has `elements` assigned elements, each kept as declared.
QString blockWithArrayElements(int elements) {
    QString text = QStringLiteral("DATA_BLOCK DB 2\n  STRUCT\n   Tab : ARRAY [0 .. %1 ] OF INT ;\n"
                                  "  END_STRUCT ;\nBEGIN\n")
                       .arg(elements);
    for (int i = 0; i < elements; ++i) {
        text += QStringLiteral("   Tab[%1] := %1; \n").arg(i);
    }
    return text + QStringLiteral("END_DATA_BLOCK\n");
}

// Runs the application's event loop until it ends or, when it does not, five seconds pass.
int runEventLoopAfter(const std::function<void()>& action) {
    QTimer::singleShot(0, action);
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safety.start(5000);
    return QApplication::exec();
}

} // namespace

void MainWindowTest::init() {
    window = std::make_unique<TfrmMain>();
    frmMain = window.get();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void MainWindowTest::cleanup() {
    frmMain = nullptr;
    window.reset();
}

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
    QTest::newRow("labSummary") << "labSummary" << QRect(115, 528, 741, 25) << "";
}

void MainWindowTest::controlsAreAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    auto* control = window->findChild<QWidget*>(name);
    QVERIFY2(control != nullptr, qPrintable("the main window has no control named " + name));
    QCOMPARE(control->parentWidget(), window->centralWidget());
    QVERIFY2(control->isVisible(), qPrintable(name + " is not shown"));
    auto* label = qobject_cast<QLabel*>(control);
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
    } else if (auto* pane = qobject_cast<QPlainTextEdit*>(control)) {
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
    QVERIFY(controls.size() >= 11);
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
        design |= control->geometry();
    }
    QCOMPARE(design.topLeft(), QPoint(8, 8));
    QCOMPARE(client->width(), design.right() + 1 + 8);
    QCOMPARE(client->height(), design.bottom() + 1 + 8);
}

void MainWindowTest::designFontsFallBackToMetricTwins_data() {
    QTest::addColumn<QString>("name");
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
    FIND(memo1, QPlainTextEdit, "Memo1");
    FIND(memo2, QPlainTextEdit, "Memo2");
    for (QPlainTextEdit* pane : {memo1, memo2}) {
        QCOMPARE(pane->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(pane->tabChangesFocus());
        QVERIFY(!pane->isReadOnly());

        // A long line scrolls sideways instead of wrapping onto a second screen line.
        pane->setPlainText(QString(600, QLatin1Char('x')));
        QApplication::processEvents();
        QVERIFY(pane->horizontalScrollBar()->maximum() > 0);
        QCOMPARE(pane->document()->lineCount(), 1);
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
    for (const QSize size : {QSize(500, 300), QSize(1400, 900)}) {
        window->resize(size);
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
    FIND(about1, QMenu, "About1");
    QCOMPARE(window->menuBar(), menuBar);

    const QList<QAction*> top = menuBar->actions();
    QCOMPARE(top.size(), 2);
    QCOMPARE(top[0]->menu(), file1);
    QCOMPARE(top[0]->text(), QStringLiteral("&File"));
    QCOMPARE(top[1]->menu(), about1);
    QCOMPARE(top[1]->text(), QStringLiteral("&Help"));

    const QList<QAction*> fileItems = file1->actions();
    QCOMPARE(fileItems.size(), 1);
    QCOMPARE(fileItems[0]->objectName(), QStringLiteral("exit1"));
    QCOMPARE(fileItems[0]->text(), QStringLiteral("e&xit"));

    const QList<QAction*> helpItems = about1->actions();
    QCOMPARE(helpItems.size(), 3);
    QCOMPARE(helpItems[0]->objectName(), QStringLiteral("Helpnotes1"));
    QCOMPARE(helpItems[0]->text(), QStringLiteral("&Help"));
    QCOMPARE(helpItems[1]->objectName(), QStringLiteral("N1"));
    QVERIFY(helpItems[1]->isSeparator());
    QCOMPARE(helpItems[2]->objectName(), QStringLiteral("About2"));
    QCOMPARE(helpItems[2]->text(), QStringLiteral("&About"));
}

void MainWindowTest::tabOrderFollowsTheDesign() {
    FIND(memo1, QPlainTextEdit, "Memo1");
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(QApplication::focusWidget(), memo1);

    const QStringList forward{"Memo2", "Button1", "Button3", "Button2", "Button4", "Memo1"};
    QStringList visited;
    for (qsizetype i = 0; i < forward.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, forward);
    QCOMPARE(paneText(*memo1), QString()); // Tab moved on, it typed nothing

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button4"));
}

void MainWindowTest::pastedReferenceGivesReferenceOutput() {
    FIND(memo1, QPlainTextEdit, "Memo1");
    FIND(memo2, QPlainTextEdit, "Memo2");
    FIND(process, QPushButton, "Button1");
    FIND(summary, QLabel, "labSummary");

    pasteInto(memo1, referenceInput());
    QCOMPARE(paneText(*memo1), referenceInput());
    QTest::mouseClick(process, Qt::LeftButton);

    QCOMPARE(paneText(*memo2), referenceOutput());
    // Lines 7 to 20 and 28 to 30 take values; nothing else is marked.
    QCOMPARE(markedLines(*memo2), range(6, 19) + range(27, 29));
    QCOMPARE(memo2->document()->findBlockByNumber(6).blockFormat().background().color(),
             report_view::rewrittenLineColour);
    QVERIFY(!QApplication::overrideCursor()); // the wait cursor is gone again

    const datablock::Report report = reportFor(referenceInput());
    const QString expectedSummary = QString::fromStdString(datablock::summaryLine(report));
    QVERIFY(!expectedSummary.isEmpty());
    QCOMPARE(summary->text(), expectedSummary);

    // The 8 array elements, 3 structure members: each with the line of its assignment.
    const QStringList tip = toolTipLines(summary->toolTip());
    QCOMPARE(tip.size(), 1 + 11);
    QCOMPARE(tip[0], expectedSummary);
    QVERIFY2(tip[1].startsWith("line 47: ") && tip[1].contains("MyArray[0]"), qPrintable(tip[1]));
    QVERIFY2(tip[11].startsWith("line 57: ") && tip[11].contains("MyStruct.MyReal"),
             qPrintable(tip[11]));
}

void MainWindowTest::processingReplacesResultAndMarks() {
    FIND(memo1, QPlainTextEdit, "Memo1");
    FIND(memo2, QPlainTextEdit, "Memo2");
    FIND(process, QPushButton, "Button1");
    FIND(summary, QLabel, "labSummary");

    memo2->setPlainText(QStringLiteral("what stood here before\nand more of it"));
    memo1->setPlainText(referenceInput());
    QTest::mouseClick(process, Qt::LeftButton);
    QCOMPARE(paneText(*memo2), referenceOutput());
    const QString firstSummary = summary->text();

    // A second run leaves nothing of the first: not its text, not its marks.
    const QString small = QStringLiteral("DATA_BLOCK DB 3\n  STRUCT \t\n   Flag : BOOL ;\t//f\n"
                                         "  END_STRUCT ;\t\nBEGIN\n   Flag := TRUE; \n"
                                         "END_DATA_BLOCK");
    memo1->setPlainText(small);
    QTest::mouseClick(process, Qt::LeftButton);
    QCOMPARE(paneText(*memo2), QStringLiteral("DATA_BLOCK DB 3\n  STRUCT \t\n"
                                              "   Flag : BOOL := TRUE; \t//f\n"
                                              "  END_STRUCT ;\t\nBEGIN\n   Flag := TRUE; \n"
                                              "END_DATA_BLOCK"));
    QCOMPARE(markedLines(*memo2), QList<int>{2});
    QVERIFY(summary->text() != firstSummary);

    // The marks are no edit of the user's: undo cannot take them away, nor the result.
    QVERIFY(!memo2->document()->isUndoAvailable());
}

void MainWindowTest::nonAsciiTextComesBackUnchanged() {
    FIND(memo1, QPlainTextEdit, "Memo1");
    FIND(memo2, QPlainTextEdit, "Memo2");
    FIND(process, QPushButton, "Button1");

    const QString source = QStringLiteral("DATA_BLOCK \"Förderband\"\n"
                                          "TITLE = Größen für Köln\n"
                                          "  STRUCT \t\n"
                                          "   Speed : INT ;\t//Maß in mm/s, 5 € je Stück\n"
                                          "   Text : STRING [20 ];\t//Grüße\u00A0aus 東京\n"
                                          "  END_STRUCT ;\t\n"
                                          "BEGIN\n"
                                          "   Speed := 12; \n"
                                          "   Text := 'Grüße €'; \n"
                                          "END_DATA_BLOCK");
    pasteInto(memo1, source);
    QTest::mouseClick(process, Qt::LeftButton);

    QStringList expected = source.split('\n');
    expected[3] = QStringLiteral("   Speed : INT := 12; \t//Maß in mm/s, 5 € je Stück");
    expected[4] = QStringLiteral("   Text : STRING [20 ] := 'Grüße €'; \t//Grüße\u00A0aus 東京");
    QCOMPARE(paneText(*memo2).split('\n'), expected);
}

void MainWindowTest::everyRewrittenLineIsMarkedInALongBlock() {
    FIND(memo1, QPlainTextEdit, "Memo1");
    FIND(memo2, QPlainTextEdit, "Memo2");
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

void MainWindowTest::summaryToolTipListIsCapped() {
    FIND(memo1, QPlainTextEdit, "Memo1");
    FIND(process, QPushButton, "Button1");
    FIND(summary, QLabel, "labSummary");

    struct Case {
        int kept;
        qsizetype listed;
        QString lastLine;
    };
    const QList<Case> cases{{3, 3, "Tab[2]"},
                            {50, 50, "Tab[49]"},
                            {51, 50, "... and 1 more"},
                            {120, 50, "... and 70 more"}};
    for (const Case& c : cases) {
        memo1->setPlainText(blockWithArrayElements(c.kept));
        QTest::mouseClick(process, Qt::LeftButton);
        const QStringList tip = toolTipLines(summary->toolTip());
        const qsizetype moreLine = c.kept > report_view::toolTipEntries ? 1 : 0;
        QVERIFY2(
            tip.size() == 1 + c.listed + moreLine,
            qPrintable(QStringLiteral("%1 kept: %2 tooltip lines").arg(c.kept).arg(tip.size())));
        QVERIFY2(tip[1].startsWith("line 6: ") && tip[1].contains("Tab[0]"), qPrintable(tip[1]));
        QVERIFY2(tip.last().contains(c.lastLine), qPrintable(tip.last()));
    }
}

void MainWindowTest::clearButtonsEmptyTheirOwnPane_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("clearsSource");

    QTest::newRow("left clear text") << "Button2" << true;
    QTest::newRow("right clear text") << "Button3" << false;
}

void MainWindowTest::clearButtonsEmptyTheirOwnPane() {
    QFETCH(QString, button);
    QFETCH(bool, clearsSource);
    FIND(memo1, QPlainTextEdit, "Memo1");
    FIND(memo2, QPlainTextEdit, "Memo2");
    FIND(process, QPushButton, "Button1");
    FIND(summary, QLabel, "labSummary");
    auto* clear = window->findChild<QPushButton*>(button);
    QVERIFY2(clear != nullptr, qPrintable("the main window has no button named " + button));

    memo1->setPlainText(referenceInput());
    QTest::mouseClick(process, Qt::LeftButton);
    const QString summaryText = summary->text();
    QVERIFY(!summaryText.isEmpty());

    QTest::mouseClick(clear, Qt::LeftButton);
    if (clearsSource) {
        QCOMPARE(paneText(*memo1), QString());
        QCOMPARE(paneText(*memo2), referenceOutput());
        QCOMPARE(summary->text(), summaryText);
    } else {
        QCOMPARE(paneText(*memo1), referenceInput());
        QCOMPARE(paneText(*memo2), QString());
        QCOMPARE(summary->text(), QString());
        QCOMPARE(summary->toolTip(), QString());
    }
}

void MainWindowTest::copyPutsResultOnClipboardAndConfirms_data() {
    QTest::addColumn<bool>("processFirst");

    QTest::newRow("processed result") << true;
    QTest::newRow("empty result pane") << false;
}

void MainWindowTest::copyPutsResultOnClipboardAndConfirms() {
    QFETCH(bool, processFirst);
    FIND(memo1, QPlainTextEdit, "Memo1");
    FIND(memo2, QPlainTextEdit, "Memo2");
    FIND(process, QPushButton, "Button1");
    FIND(copy, QPushButton, "Button4");

    if (processFirst) {
        memo1->setPlainText(referenceInput());
        QTest::mouseClick(process, Qt::LeftButton);
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("what the clipboard held before"));

    const MessageBoxWatch watch;
    QTest::mouseClick(copy, Qt::LeftButton);

    const MessageBoxSeen& box = watch.seen();
    QVERIFY2(box.shown, "\"copy to clipboard\" showed no message box");
    QCOMPARE(box.title, QStringLiteral("clipboard"));
    QCOMPARE(box.text, QStringLiteral("Processed text has been copied to the clipboard."));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QStringList{"OK"});

    const QString expected = processFirst ? referenceOutput() : QString();
    QCOMPARE(paneText(*memo2), expected);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});
    // The whole text stays selected.
    const QTextCursor selection = memo2->textCursor();
    QCOMPARE(selection.selectionStart(), 0);
    QCOMPARE(selection.selectionEnd(), memo2->document()->characterCount() - 1);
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

void MainWindowTest::helpOpensTheFirstDocumentFound() {
    FIND(help, QAction, "Helpnotes1");
    QTemporaryDir empty, first, second;
    for (const QTemporaryDir* folder : {&first, &second}) {
        QFile guide(folder->filePath(help::documentName));
        QVERIFY(guide.open(QIODevice::WriteOnly));
    }
    window->setHelpFolders({empty.path(), first.path(), second.path()});
    QList<QUrl> opened;
    window->setUrlOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });

    const MessageBoxWatch watch;
    help->trigger();

    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(first.filePath("vardimo.pdf"))});
    QVERIFY2(!watch.seen().shown, qPrintable("unexpected message: " + watch.seen().text));
}

void MainWindowTest::helpFindsTheBuiltGuideBesideTheProgram() {
    FIND(help, QAction, "Helpnotes1");
    QList<QUrl> opened;
    window->setUrlOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });

    // Started from a folder without the guide, as from a desktop menu, and from one with it.
    const QString startFolder = QDir::currentPath();
    QTemporaryDir withoutGuide, withGuide;
    QVERIFY(QFile(withGuide.filePath("vardimo.pdf")).open(QIODevice::WriteOnly));
    QVERIFY(QDir::setCurrent(withoutGuide.path()));
    help->trigger();
    QVERIFY(QDir::setCurrent(withGuide.path()));
    help->trigger();
    QVERIFY(QDir::setCurrent(startFolder));

    const QString besideProgram = QCoreApplication::applicationDirPath() + "/vardimo.pdf";
    QCOMPARE(opened, (QList<QUrl>{QUrl::fromLocalFile(besideProgram),
                                  QUrl::fromLocalFile(withGuide.filePath("vardimo.pdf"))}));
    QFile guide(besideProgram);
    QVERIFY(guide.open(QIODevice::ReadOnly));
    QVERIFY2(guide.read(5) == "%PDF-", "the guide built beside the program is no PDF");
}

void MainWindowTest::helpWarnsWhenNoDocumentIsFound() {
    FIND(help, QAction, "Helpnotes1");
    QTemporaryDir empty;
    window->setHelpFolders({empty.path()});
    bool openerCalled = false;
    window->setUrlOpener([&](const QUrl&) { return openerCalled = true; });

    const MessageBoxWatch watch;
    help->trigger();

    QVERIFY(!openerCalled);
    QVERIFY2(watch.seen().shown, "a missing guide showed no warning");
    QCOMPARE(watch.seen().icon, QMessageBox::Warning);
    QVERIFY2(watch.seen().text.contains("\"vardimo.pdf\" was not found") &&
                 watch.seen().text.contains(QDir::toNativeSeparators(empty.path())),
             qPrintable(watch.seen().text));
}

void MainWindowTest::helpWarnsWhenTheViewerFails() {
    FIND(help, QAction, "Helpnotes1");
    QTemporaryDir folder;
    QVERIFY(QFile(folder.filePath("vardimo.pdf")).open(QIODevice::WriteOnly));
    window->setHelpFolders({folder.path()});
    window->setUrlOpener([](const QUrl&) { return false; });

    const MessageBoxWatch watch;
    help->trigger();

    QVERIFY2(watch.seen().shown, "a guide the desktop could not open showed no warning");
    QCOMPARE(watch.seen().icon, QMessageBox::Warning);
    QVERIFY2(watch.seen().text.contains(QDir::toNativeSeparators(folder.filePath("vardimo.pdf"))),
             qPrintable(watch.seen().text));
}

void MainWindowTest::errorInAHandlerIsShownAndTheWindowGoesOn() {
    FIND(memo1, QPlainTextEdit, "Memo1");
    FIND(memo2, QPlainTextEdit, "Memo2");
    FIND(process, QPushButton, "Button1");
    FIND(clearResult, QPushButton, "Button3");
    connect(clearResult, &QPushButton::clicked, window.get(),
            [] { throw std::runtime_error("the result pane is on fire"); });

    const MessageBoxWatch watch;
    QTest::mouseClick(clearResult, Qt::LeftButton);

    QVERIFY2(watch.seen().shown, "the error showed no message box");
    QCOMPARE(watch.seen().icon, QMessageBox::Critical);
    QCOMPARE(watch.seen().text, QStringLiteral("the result pane is on fire"));
    QVERIFY(window->isVisible());
    memo1->setPlainText(referenceInput());
    QTest::mouseClick(process, Qt::LeftButton);
    QCOMPARE(paneText(*memo2), referenceOutput());
}
