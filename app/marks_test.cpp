#include "marks_test.h"

#include "pane_text.h"
#include "report_view.h"
#include "text_pane.h"
#include "window_test_support.h"

#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

namespace {

using window_test::referenceInput;
using window_test::referenceOutput;

QList<int> range(int first, int last) {
    QList<int> numbers;
    for (int n = first; n <= last; ++n) {
        numbers.append(n);
    }
    return numbers;
}

// The lines of the all-types block that take a value.
QList<int> referenceMarks() {
    return range(6, 19) + range(27, 29);
}

QList<int> marksOf(const TextPane& pane) {
    QList<int> marked;
    for (const std::size_t line : pane.markedLines()) {
        marked.append(static_cast<int>(line));
    }
    return marked;
}

void press(QWidget* widget, const QKeySequence& keys) {
    for (int i = 0; i < keys.count(); ++i) {
        QTest::keyClick(widget, keys[i].key(), keys[i].keyboardModifiers());
    }
}

// The undo key, and the redo keys that both panes take: Ctrl+Y, as on Windows and in the
// PLC editors, and the platform's own (Ctrl+Shift+Z on Linux).
void undo(TextPane* pane) {
    QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
}
QList<QKeySequence> redoKeys() {
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    keys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
    keys.append(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    return keys;
}

} // namespace

void MarksTest::init() {
    messages = std::make_unique<AnsweredMessages>();
    window = std::make_unique<TfrmMain>();
    frmMain = window.get();
    QVERIFY(window_test::shownAndActive(*window));
}

void MarksTest::cleanup() {
    frmMain = nullptr;
    window.reset();
    messages.reset();
}

void MarksTest::processReference() {
    FIND(memo1, TextPane, "Memo1");
    FIND(memo2, TextPane, "Memo2");
    FIND(process, QPushButton, "Button1");
    memo1->setPlainText(referenceInput());
    QTest::mouseClick(process, Qt::LeftButton);
    QCOMPARE(paneText(*memo2), referenceOutput());
    QCOMPARE(marksOf(*memo2), referenceMarks());
}

void MarksTest::undoAndRedoOfClearTextKeepTheHistory() {
    FIND(memo2, TextPane, "Memo2");
    FIND(clear, QPushButton, "Button3");
    FIND(summary, QLabel, "labSummary");
    processReference();
    const QString processedSummary = summary->text();

    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(paneText(*memo2), QString());
    QCOMPARE(marksOf(*memo2), QList<int>());

    // Marking the result again takes nothing from the history: the clear can be redone and
    // undone once more, as often as the user likes.
    memo2->setFocus();
    for (const QKeySequence& redo : redoKeys()) {
        undo(memo2);
        QCOMPARE(paneText(*memo2), referenceOutput());
        QCOMPARE(marksOf(*memo2), referenceMarks());
        QCOMPARE(summary->text(), processedSummary);
        press(memo2, redo);
        QVERIFY2(paneText(*memo2).isEmpty(), qPrintable(redo.toString() + " did not redo"));
        QCOMPARE(marksOf(*memo2), QList<int>());
        QCOMPARE(summary->text(), QString());
    }
}

void MarksTest::sourcePaneRedoesWithEachRedoKey() {
    FIND(memo1, TextPane, "Memo1");
    FIND(clear, QPushButton, "Button2");
    memo1->setPlainText(referenceInput());
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(paneText(*memo1), QString());

    memo1->setFocus();
    for (const QKeySequence& redo : redoKeys()) {
        undo(memo1);
        QCOMPARE(paneText(*memo1), referenceInput());
        press(memo1, redo);
        QVERIFY2(paneText(*memo1).isEmpty(), qPrintable(redo.toString() + " did not redo"));
    }
    // Redo is no typing: nothing of the key reached the text.
    press(memo1, QKeySequence(Qt::CTRL | Qt::Key_Y));
    QCOMPARE(paneText(*memo1), QString());
}

void MarksTest::resultDeletedByHandComesBackWithUndo() {
    FIND(memo2, TextPane, "Memo2");
    FIND(summary, QLabel, "labSummary");
    processReference();
    const QString processedSummary = summary->text();

    memo2->setFocus();
    QTest::keyClick(memo2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo2, Qt::Key_Delete);
    QCOMPARE(paneText(*memo2), QString());
    QCOMPARE(marksOf(*memo2), QList<int>());
    QCOMPARE(summary->text(), QString());

    undo(memo2);
    QCOMPARE(paneText(*memo2), referenceOutput());
    QCOMPARE(marksOf(*memo2), referenceMarks());
    QCOMPARE(summary->text(), processedSummary);
}

void MarksTest::processingAgainStartsTheHistoryAnew() {
    // "process DB" replaces the result as a new start: undo does not bring back an older
    // result, which would show under the summary and marks of the newer one.
    FIND(memo1, TextPane, "Memo1");
    FIND(memo2, TextPane, "Memo2");
    FIND(process, QPushButton, "Button1");
    FIND(summary, QLabel, "labSummary");
    processReference();

    const QString fewer =
        QString(referenceInput()).replace(QStringLiteral("   MyInt := 2; \n"), QString());
    QVERIFY(fewer != referenceInput());
    memo1->setPlainText(fewer);
    QTest::mouseClick(process, Qt::LeftButton);
    const QString second = paneText(*memo2);
    const QList<int> secondMarks = marksOf(*memo2);
    const QString secondSummary = summary->text();
    QCOMPARE(secondMarks, (QList<int>{6, 7} + range(9, 19) + range(27, 29)));

    memo2->setFocus();
    undo(memo2);
    QCOMPARE(paneText(*memo2), second);
    QCOMPARE(marksOf(*memo2), secondMarks);
    QCOMPARE(summary->text(), secondSummary);
}

void MarksTest::marksFollowTheUsersEdits_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QList<int>>("marks");

    const QKeySequence deleteLine(Qt::SHIFT | Qt::Key_Down, QKeyCombination(Qt::Key_Delete));
    QTest::newRow("a line added above the marks")
        << 0 << true << QKeySequence(Qt::Key_Return) << range(7, 20) + range(28, 30);
    QTest::newRow("a line added before a marked line's text")
        << 6 << false << QKeySequence(Qt::Key_Return) << range(7, 20) + range(28, 30);
    QTest::newRow("a line added after a marked line's text")
        << 6 << true << QKeySequence(Qt::Key_Return)
        << QList<int>{6} + range(8, 20) + range(28, 30);
    QTest::newRow("a line deleted above the marks")
        << 2 << false << deleteLine << range(5, 18) + range(26, 28);
    QTest::newRow("a marked line deleted")
        << 6 << false << deleteLine << range(6, 18) + range(26, 28);
    QTest::newRow("a marked line joined to the marked line above")
        << 7 << false << QKeySequence(Qt::Key_Backspace) << range(6, 18) + range(26, 28);
    QTest::newRow("a marked line joined to the unmarked line above")
        << 6 << false << QKeySequence(Qt::Key_Backspace) << range(5, 18) + range(26, 28);
    QTest::newRow("typing in a marked line")
        << 6 << true << QKeySequence(Qt::Key_X) << referenceMarks();
    QTest::newRow("everything from a marked line on deleted")
        << 27 << false
        << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_End, QKeyCombination(Qt::Key_Delete))
        << range(6, 19);
}

void MarksTest::marksFollowTheUsersEdits() {
    QFETCH(int, line);
    QFETCH(bool, atEnd);
    QFETCH(QKeySequence, keys);
    QFETCH(QList<int>, marks);
    FIND(memo2, TextPane, "Memo2");
    processReference();

    const std::size_t at = atEnd ? memo2->buffer().lineEnd(static_cast<std::size_t>(line))
                                 : memo2->buffer().lineStart(static_cast<std::size_t>(line));
    memo2->setFocus();
    memo2->select(at, at);
    press(memo2, keys);
    QVERIFY(paneText(*memo2) != referenceOutput());
    QCOMPARE(marksOf(*memo2), marks);

    // Back to the result as it was made: all its marks, those of deleted lines too.
    undo(memo2);
    QCOMPARE(paneText(*memo2), referenceOutput());
    QCOMPARE(marksOf(*memo2), referenceMarks());
}

void MarksTest::markedLinesAreShadedUnderTheirText() {
    FIND(memo2, TextPane, "Memo2");
    processReference();
    QCOMPARE(memo2->markColour(), report_view::rewrittenLineColour);
    QCOMPARE(memo2->changedMarkColour(), report_view::changedLineColour);
    // Every value of the all-types block changes: none of them is declared as it is assigned.
    QCOMPARE(memo2->changedLines(), memo2->markedLines());

    QWidget* viewport = memo2->viewport();
    const QImage picture = viewport->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    const auto colourAt = [&](int x, int y) {
        return picture.pixelColor(qRound(x * ratio), qRound(y * ratio));
    };
    const auto rowOf = [&](int number) {
        return memo2->lineRect(static_cast<std::size_t>(number)).center().y();
    };
    const int right = viewport->width() - 2; // past the end of the short lines' text
    const QColor base = memo2->palette().color(QPalette::Base);

    // Line 7 takes a value, line 6 ("STRUCT") does not; both are short.
    QCOMPARE(colourAt(right, rowOf(6)), report_view::changedLineColour);
    QCOMPARE(colourAt(1, rowOf(6)), report_view::changedLineColour);
    QCOMPARE(colourAt(right, rowOf(5)), base);
    QCOMPARE(colourAt(right, rowOf(20)), base);
    QCOMPARE(colourAt(right, rowOf(27)), report_view::changedLineColour);

    // The text of a marked line is drawn over the shading, in the text's colour.
    int dark = 0;
    for (int x = 0; x < viewport->width(); ++x) {
        dark += colourAt(x, rowOf(6)).lightness() < 100 ? 1 : 0;
    }
    QVERIFY2(dark > 10, qPrintable(QStringLiteral("%1 dark pixels").arg(dark)));
}

void MarksTest::aLineThatKeepsItsValueIsShadedApart() {
    FIND(memo1, TextPane, "Memo1");
    FIND(memo2, TextPane, "Memo2");
    FIND(process, QPushButton, "Button1");
    // A changes; B takes the value it is declared with, written otherwise.
    memo1->setPlainText(QStringLiteral("DATA_BLOCK DB 1\n  STRUCT\n   A : INT ;\n"
                                       "   B : INT := 16#10;\n  END_STRUCT ;\nBEGIN\n"
                                       "   A := 5;\n   B := 16;\nEND_DATA_BLOCK\n"));
    QTest::mouseClick(process, Qt::LeftButton);
    QCOMPARE(marksOf(*memo2), (QList<int>{2, 3}));
    QCOMPARE(memo2->changedLines(), (std::vector<std::size_t>{2}));

    QWidget* viewport = memo2->viewport();
    const QImage picture = viewport->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    const auto colourOfLine = [&](int number) {
        const int y = memo2->lineRect(static_cast<std::size_t>(number)).center().y();
        return picture.pixelColor(qRound(1 * ratio), qRound(y * ratio)); // before the text
    };
    QCOMPARE(colourOfLine(2), report_view::changedLineColour);
    QCOMPARE(colourOfLine(3), report_view::rewrittenLineColour);
    QCOMPARE(colourOfLine(1), memo2->palette().color(QPalette::Base));
    QVERIFY(report_view::changedLineColour != report_view::rewrittenLineColour);
}
