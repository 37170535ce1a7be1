#include "long_text_test.h"

#include "main.h"
#include "text_pane.h"
#include "window_test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// An export-shaped block of `members` members, every one assigned: some 70 bytes a member.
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

// Counts the resizes of a pane's viewport: QPlainTextEdit lays out every line of its document
// again, keeping a QTextLayout for each, whenever the viewport's width changes.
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

void LongTextTest::aLongPasteGoesInByPiecesAsOneUndoStep() {
    auto window = std::make_unique<TfrmMain>();
    QVERIFY(window_test::shownAndActive(*window));
    auto* source = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    const QString text = longSource(12000); // some 800 Ki UTF-16 units: several pieces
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
    QCOMPARE(source->toPlainText(), text);
    // The margin took its width for the new line count before the text went in.
    QCOMPARE(resizes.count, 1);
    // One Ctrl+Z takes the whole paste back.
    QTest::keyClick(source, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(source->toPlainText(), QString());
}

void LongTextTest::aLongResultGoesInWithTheWindowHandlingItsEvents() {
    auto window = std::make_unique<TfrmMain>();
    QVERIFY(window_test::shownAndActive(*window));
    auto* source = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    auto* result = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
    source->setPlainText(longSource(12000));
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(0);
    const ResizeCount resizes(result->viewport());
    window->Button1Click();
    const int ticksDuringRun = ticks;
    timer.stop();
    QVERIFY2(ticksDuringRun >= 2, "the window handled no events while the result went in");
    QCOMPARE(result->document()->blockCount(), source->document()->blockCount());
    QVERIFY(result->toPlainText().contains(QStringLiteral("Value11999 : DINT := 83993;")));
    QCOMPARE(resizes.count, 1);
    // A new history: nothing to undo in the result pane.
    QVERIFY(!result->document()->isUndoAvailable());
    QCOMPARE(result->textCursor().position(), 0);
}
