#include "long_text_test.h"

#include "main.h"
#include "text_pane.h"
#include "window_test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

namespace {

// An export-shaped block of `members` members, every one assigned: some 70 bytes a member.
// 600,000 members make a block of some 40 MB, as the largest exports are.
constexpr int largestExportMembers = 600000;

QString longSource(int members) {
    QString text = QStringLiteral("DATA_BLOCK DB 7\n  STRUCT \t\n");
    for (int i = 0; i < members; ++i) {
        text += QStringLiteral("   Value%1 : DINT ;\t//long source member\n").arg(i);
    }
    text += QStringLiteral("  END_STRUCT ;\t\nBEGIN\n");
    for (int i = 0; i < members; ++i) {
        text += QStringLiteral("   Value%1 := %2;\n").arg(i).arg(i * 7);
    }
    return text + QStringLiteral("END_DATA_BLOCK\n");
}

// Counts the resizes of a pane's viewport: the margin grows once for the longer line
// numbers, not once for every step of a text going in.
class ResizeCount : public QObject {
  public:
    explicit ResizeCount(QWidget* watched) { watched->installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Resize ? 1 : 0;
        return false;
    }
};

} // namespace

void LongTextTest::aLongPasteGoesInAsOneUndoStepWithTheWindowHandlingItsEvents() {
    auto window = std::make_unique<TfrmMain>();
    QVERIFY(window_test::shownAndActive(*window));
    auto* source = window->findChild<TextPane*>(QStringLiteral("Memo1"));
    const QString text = longSource(largestExportMembers);
    QGuiApplication::clipboard()->setText(text);
    source->setFocus();
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(0);
    const ResizeCount resizes(source->viewport());
    QTest::keyClick(source, Qt::Key_V, Qt::ControlModifier);
    const int ticksDuringPaste = ticks; // no event loop ran since the paste returned
    timer.stop();
    QVERIFY2(ticksDuringPaste >= 2, "the window handled no events while the text went in");
    QVERIFY(source->toPlainText() == text); // QCOMPARE would print 40 MB on a failure
    QCOMPARE(source->buffer().lineCount(), static_cast<std::size_t>(text.count('\n') + 1));
    QCOMPARE(resizes.count, 1);
    // The caret after the pasted text, in view.
    QCOMPARE(source->buffer().caret(), source->buffer().size());
    QVERIFY(source->viewport()->rect().contains(source->cursorRect()));
    // One Ctrl+Z takes the whole paste back.
    QTest::keyClick(source, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(source->toPlainText(), QString());
}

void LongTextTest::aLongResultGoesInWithTheWindowHandlingItsEvents() {
    auto window = std::make_unique<TfrmMain>();
    QVERIFY(window_test::shownAndActive(*window));
    auto* source = window->findChild<TextPane*>(QStringLiteral("Memo1"));
    auto* result = window->findChild<TextPane*>(QStringLiteral("Memo2"));
    source->setPlainText(longSource(largestExportMembers));
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(0);
    const ResizeCount resizes(result->viewport());
    window->Button1Click();
    const int ticksDuringRun = ticks;
    timer.stop();
    QVERIFY2(ticksDuringRun >= 2, "the window handled no events while the result went in");
    QCOMPARE(result->buffer().lineCount(), source->buffer().lineCount());
    QVERIFY(result->toPlainText().contains(QStringLiteral("Value599999 : DINT := 4199993;")));
    QCOMPARE(resizes.count, 1);
    // A new history: nothing to undo in the result pane, the caret at the start.
    QVERIFY(!result->buffer().canUndo());
    QCOMPARE(result->buffer().caret(), std::size_t{0});
    QCOMPARE(result->firstVisibleLine(), std::size_t{0});
}

// A text from the workbench goes into a pane converted from UTF-8 piece by piece, and is read
// back converted to UTF-8 piece by piece: characters of two, three and four bytes (a
// surrogate pair in UTF-16) on every side of the pieces' ends come back, in either history.
void LongTextTest::aLongTextComesBackAsItWentInWhateverItsCharacters() {
    auto window = std::make_unique<TfrmMain>();
    QVERIFY(window_test::shownAndActive(*window));
    const std::string signs[] = {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
    // The first pair stands across the end of the first piece read back (64 Ki units).
    std::string text = std::string((std::size_t{1} << 16) - 1, 'x') + signs[2] + "\n";
    for (int line = 0; text.size() < 3 * (std::size_t{1} << 18); ++line) {
        // Lines of 1 to 61 units, so that the pieces end at every place of a character.
        text += "// " + std::string(static_cast<std::size_t>(line % 59), 'x') + signs[line % 3] +
                signs[(line / 3) % 3] + "\n";
    }
    text += signs[2]; // the last line without a line break
    for (const workbench::Pane pane : {workbench::Pane::Source, workbench::Pane::Result}) {
        for (const workbench::Undo undo : {workbench::Undo::Reset, workbench::Undo::Kept}) {
            window->setPaneText(pane, "", workbench::Undo::Reset);
            window->setPaneText(pane, text, undo);
            QVERIFY(window->paneText(pane) == text);
        }
    }
}
