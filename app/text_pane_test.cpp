/*
 * Drives a TextPane through simulated keys, mouse, wheel, drops and menus, and compares its text,
 * selection, scrolling and pixels with expected values. Most of the behaviour is in one
 * data-driven test: each row gives a text, a selection and a list of step strings, which `perform`
 * turns into Qt events, and then the state the pane must end in. The other tests cover what a row
 * cannot express, such as painted colours, timed scrolling and emitted signals. Each test builds
 * its own `Pane`, which fixes the number of lines in view and takes the focus, so page sizes and
 * scroll positions can be written as plain numbers. Offsets given to the pane or read from it are
 * UTF-8 bytes, while the QString edits that build expected texts count UTF-16 units; the two agree
 * as long as the text before them is ASCII.
 */
#include "text_pane_test.h"

#include "line_marks.h"
#include "text_pane.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Four short lines: a word pair, a word, a tab before a word, and two-byte letters.
const QString shortText = QStringLiteral("alpha beta\ngamma\n\tdelta\n\u00e4\u00f6\u00fc end");
// Where the lines of `shortText` start, in UTF-8 bytes.
constexpr int gammaAt = 11;
// 11 plus the five letters of "gamma" and its line break.
constexpr int deltaLineAt = 17;
// 17 plus the tab, the five letters of "delta" and the line break: the tab is one byte, however
// wide it is drawn.
constexpr int umlautsAt = 24;
// 24 plus three letters of two bytes each and the four bytes of " end", with no line break at the
// end.
constexpr int shortSize = 34;

// "line 0" to "line 99": more lines than the pane shows.
QString longText() {
    // The text is pure ASCII, so its QString size is its size in bytes too; the scrolling rows
    // rely on that for the offset of the text's end.
    QStringList lines;
    for (int i = 0; i < 100; ++i) {
        lines.append(QStringLiteral("line %1").arg(i));
    }
    // The join leaves no line break at the end, so the text has exactly 100 lines; one more break
    // would add an empty line and shift every expected scroll range by one.
    return lines.join('\n');
}
std::size_t longLineStart(std::size_t line) {
    return line <= 10 ? 7 * line : 70 + 8 * (line - 10);
}

// The pane shows this many whole lines in every test.
constexpr int shownLines = 10;

// A shown window with the pane under test and a second widget. The window owns both as its
// children, so they go when the struct does. `window` has to stay declared before the other two,
// because members are initialised in that order and both take it as their parent.
struct Pane {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TextPane* pane = TextPane::designed(window.get(), QStringLiteral("Memo1"), {0, 0, 300, 200});
    QWidget* other = new QWidget(window.get()); // somewhere for the focus to go

    // Brings the pane to the state the tests count on: shown, active, focused and of known height.
    Pane() {
        // Without a focus policy the plain widget is not meant for the keyboard focus; it sits
        // below the pane, clear of its area.
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(0, 300, 10, 10);
        window->resize(320, 320);
        window->show();
        // A widget has the focus only while its window is the active one, so this comes before the
        // pane asks for it.
        QApplication::setActiveWindow(window.get());
        // Exactly `shownLines` lines in view.
        const int height = pane->lineRect(0).height();
        // The difference between the pane's and the viewport's height is what the frame and the
        // horizontal scroll bar take. Adding it to ten line heights makes the viewport itself
        // exactly ten lines high, whatever the style and the font.
        pane->resize(pane->width(),
                     pane->height() - pane->viewport()->height() + shownLines * height);
        pane->setFocus();
    }
    // The middle of the left edge of the cell at a 0-based row and column in view.
    QPoint cell(int row, int column) const {
        const QRect first =
            pane->lineRect(pane->firstVisibleLine() + static_cast<std::size_t>(row));
        return {first.left() + column * first.width(), first.center().y()};
    }
};

// One step of the user's: "Shift+Right" (a key), "type:xyz", "chord:Alt+P:p" (a key with the
// text it types), "ime:ü" (an input method's commit), "clip:text" (the clipboard's text),
// "click:R:C" (a row and a column in view), "shift-click:R:C", "double-click:R:C",
// "drag:R:C:R:C", "wheel:-120".
void perform(Pane& shown, const QString& step) {
    // Runs one step against the pane. The part before the first colon chooses the kind; a step
    // that matches none of them is read as a key name. Keys go to the pane itself, mouse and wheel
    // events to its viewport, which is where a scroll area receives them.
    TextPane* pane = shown.pane;
    QWidget* viewport = pane->viewport();
    const QStringList parts = step.split(':');
    const QString kind = parts.first();
    const auto number = [&](int i) { return parts.at(i).toInt(); };
    if (kind == "type") {
        // The text is cut from the whole step, not taken from `parts`, so that a colon within it
        // would survive.
        QTest::keyClicks(pane, step.mid(5));
    } else if (kind == "chord") {
        // The event is built by hand so that the row decides which text comes with the key, such
        // as an "@" with Ctrl+Alt+Q or an escape character with Esc.
        const QKeyCombination keys = QKeySequence::fromString(parts.at(1))[0];
        QKeyEvent press(QEvent::KeyPress, keys.key(), keys.keyboardModifiers(), parts.at(2));
        QApplication::sendEvent(pane, &press);
    } else if (kind == "ime") {
        QInputMethodEvent commit;
        commit.setCommitString(step.mid(4));
        QApplication::sendEvent(pane, &commit);
    } else if (kind == "clip") {
        // This fills the clipboard and leaves the pane alone; a later step has to paste it.
        QGuiApplication::clipboard()->setText(step.mid(5));
    } else if (kind == "click") {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, shown.cell(number(1), number(2)));
    } else if (kind == "shift-click") {
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier,
                          shown.cell(number(1), number(2)));
    } else if (kind == "double-click") {
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, shown.cell(number(1), number(2)));
    } else if (kind == "drag") {
        QTest::mousePress(viewport, Qt::LeftButton, {}, shown.cell(number(1), number(2)));
        // The move names no button as its cause but the left one as held down, which is how Qt
        // reports a pointer moving during a drag.
        QMouseEvent move(QEvent::MouseMove, shown.cell(number(3), number(4)),
                         viewport->mapToGlobal(shown.cell(number(3), number(4))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, shown.cell(number(3), number(4)));
    } else if (kind == "wheel") {
        const QPoint at = viewport->rect().center();
        // The number is the vertical angle, where 120 is one notch of a usual wheel and a negative
        // value turns towards the end of the text. The pixel delta stays empty, as with a plain
        // mouse wheel.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, QPoint(0, number(1)), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    } else {
        const QKeyCombination keys = QKeySequence::fromString(step)[0];
        // A misspelt step fails the row here instead of passing as a key that does nothing. The
        // macro returns from `perform` alone, so the test function goes on to its next step with
        // the failure recorded.
        QVERIFY2(keys.key() != Qt::Key_unknown, qPrintable("no such key: " + step));
        QTest::keyClick(pane, keys.key(), keys.keyboardModifiers());
    }
}

using Lines = std::vector<std::size_t>;

// Counts the paint events of a widget.
class PaintCount : public QObject {
  public:
    // Counting starts with construction, so paints still pending from before have to be processed
    // first if they are not to count.
    explicit PaintCount(QWidget* watched) { watched->installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        // False lets the event go on to the widget, which still paints as usual.
        return false;
    }
};

} // namespace

// Fills the table for the test of the same name, which Qt Test runs once per row. The values of a
// row must follow the order and the types of the columns. Anchor and caret are byte offsets, and
// `firstLine` is the 0-based line at the top once all steps are done.
void TextPaneTest::stepsEditMoveAndScroll_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedAnchor");
    QTest::addColumn<int>("expectedCaret");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<Lines>("marks"); // the short text's lines 1 and 2 start marked
    const QString s = shortText;
    const int end = shortSize;
    // Takes the text by value, so the shared short text stays as it is. `at` counts UTF-16 units;
    // the rows use it at 0 and 10, where all before it is ASCII and it equals the byte offset.
    const auto after = [&](QString text, int at, const QString& inserted) {
        return text.insert(at, inserted);
    };

    // Moves by code point, word, line and the whole text, with and without Shift.
    QTest::newRow("Right steps over a two-byte letter at once")
        << s << 24 << 24 << QStringList{"Right", "Right"} << s << 28 << 28 << 0 << Lines{1, 2};
    QTest::newRow("Left at a line's start goes before the line break")
        << s << 11 << 11 << QStringList{"Left"} << s << 10 << 10 << 0 << Lines{1, 2};
    // The anchor stays at 0 while the caret goes to 3, so the two expected offsets differ.
    QTest::newRow("Shift+Right extends from the anchor")
        << s << 0 << 0 << QStringList{"Shift+Right", "Shift+Right", "Shift+Right"} << s << 0 << 3
        << 0 << Lines{1, 2};
    QTest::newRow("Left with a selection goes to its start")
        << s << 0 << 3 << QStringList{"Left"} << s << 0 << 0 << 0 << Lines{1, 2};
    // The first step reaches "beta" at 6, the second goes beyond it, and Ctrl+Left comes back to
    // 6.
    QTest::newRow("Ctrl+Right and Ctrl+Left go by word")
        << s << 0 << 0 << QStringList{"Ctrl+Right", "Ctrl+Right", "Ctrl+Left"} << s << 6 << 6 << 0
        << Lines{1, 2};
    QTest::newRow("Ctrl+Shift+Right extends by a word")
        << s << 0 << 0 << QStringList{"Ctrl+Shift+Right"} << s << 0 << 6 << 0 << Lines{1, 2};
    QTest::newRow("End and Home go to the line's ends")
        << s << 13 << 13 << QStringList{"End"} << s << 16 << 16 << 0 << Lines{1, 2};
    QTest::newRow("Home after End")
        << s << 13 << 13 << QStringList{"End", "Home"} << s << 11 << 11 << 0 << Lines{1, 2};
    QTest::newRow("Ctrl+End and Ctrl+Home go to the text's ends")
        << s << 13 << 13 << QStringList{"Ctrl+End"} << s << end << end << 0 << Lines{1, 2};
    // The caret ends before the anchor, 0 against 13: a selection made backwards keeps its
    // direction.
    QTest::newRow("Shift+Ctrl+Home selects back to the start")
        << s << 13 << 13 << QStringList{"Ctrl+Shift+Home"} << s << 13 << 0 << 0 << Lines{1, 2};
    // Column 9 of the first line: the short line ends sooner, the tab line takes it back.
    QTest::newRow("Down keeps its column across a short line and a tab")
        << s << 9 << 9 << QStringList{"Down", "Down"} << s << 19 << 19 << 0 << Lines{1, 2};
    // Offset 2 is column 2 of the first line; the same column of "gamma" is 11 + 2 = 13.
    QTest::newRow("Shift+Down selects to the column below")
        << s << 2 << 2 << QStringList{"Shift+Down"} << s << 2 << 13 << 0 << Lines{1, 2};

    // Edits, with the marks following the lines.
    QTest::newRow("Enter at a line's end moves the marks below it")
        << s << 10 << 10 << QStringList{"Return"} << after(s, 10, "\n") << 11 << 11 << 0
        << Lines{2, 3};
    QTest::newRow("Backspace joins a line to the marked one before, which keeps its mark")
        << s << 24 << 24 << QStringList{"Backspace"} << QString(s).remove(23, 1) << 23 << 23 << 0
        << Lines{1, 2};
    // The caret at 26 is between the first two letters of the last line. Backspace takes the two
    // bytes before it and leaves the caret at 24, then Delete takes the next two. The expected
    // text loses two QString units, one for each letter.
    QTest::newRow("Backspace and Delete take a whole two-byte letter")
        << s << 26 << 26 << QStringList{"Backspace", "Delete"} << QString(s).remove(24, 2) << 24
        << 24 << 0 << Lines{1, 2};
    QTest::newRow("Delete takes the selection")
        << s << 0 << 6 << QStringList{"Delete"} << QString(s).remove(0, 6) << 0 << 0 << 0
        << Lines{1, 2};
    // Bytes 11 to 17 are "gamma" with its break. Its mark goes with it, and the marked tab line
    // moves up from 2 to 1, which is the one mark left.
    QTest::newRow("Deleting a marked line's whole text and its break takes its mark")
        << s << 11 << 17 << QStringList{"Delete"} << QString(s).remove(11, 6) << 11 << 11 << 0
        << Lines{1};
    QTest::newRow("Ctrl+A and a typed letter replace everything, marks and all")
        << s << 0 << 0 << QStringList{"Ctrl+A", "type:x"} << QStringLiteral("x") << 1 << 1 << 0
        << Lines{};
    // One Ctrl+Z has to take back all three letters; were each letter a step of its own, "xy"
    // would remain.
    QTest::newRow("a typed run is one undo step")
        << s << end << end << QStringList{"type:xyz", "Ctrl+Z"} << s << end << end << 0
        << Lines{1, 2};
    QTest::newRow("Ctrl+Y redoes") << s << end << end << QStringList{"type:xy", "Ctrl+Z", "Ctrl+Y"}
                                   << s + "xy" << end + 2 << end + 2 << 0 << Lines{1, 2};
    QTest::newRow("Ctrl+Shift+Z redoes")
        << s << end << end << QStringList{"type:xy", "Ctrl+Z", "Ctrl+Shift+Z"} << s + "xy"
        << end + 2 << end + 2 << 0 << Lines{1, 2};
    QTest::newRow("Ctrl+Z after Enter takes back the line and brings the marks back")
        << s << 10 << 10 << QStringList{"Return", "Ctrl+Z"} << s << 10 << 10 << 0 << Lines{1, 2};

    // The clipboard, by both sets of keys.
    QTest::newRow("Ctrl+X and Ctrl+V move a word")
        << s << 0 << 6 << QStringList{"Ctrl+X", "End", "Ctrl+V"}
        << QStringLiteral("betaalpha \ngamma\n\tdelta\n\u00e4\u00f6\u00fc end") << 10 << 10 << 0
        << Lines{1, 2};
    // Cutting the six bytes of "alpha " leaves "beta" on the first line, so End goes to 4 and the
    // paste ends at 4 + 6 = 10.
    QTest::newRow("Shift+Del and Shift+Ins move a word")
        << s << 0 << 6 << QStringList{"Shift+Del", "End", "Shift+Ins"}
        << QStringLiteral("betaalpha \ngamma\n\tdelta\n\u00e4\u00f6\u00fc end") << 10 << 10 << 0
        << Lines{1, 2};
    QTest::newRow("Ctrl+Ins copies") << s << 0 << 5 << QStringList{"Ctrl+Ins", "Ctrl+End", "Ctrl+V"}
                                     << s + "alpha" << end + 5 << end + 5 << 0 << Lines{1, 2};
    // The pasted word brings no line break, so it lengthens the first line and the marks stay
    // where they are.
    QTest::newRow("Ctrl+C copies a line into another")
        << s << 11 << 16 << QStringList{"Ctrl+C", "Ctrl+Home", "Ctrl+V"} << after(s, 0, "gamma")
        << 5 << 5 << 0 << Lines{1, 2};
    // The CR LF pair counts as one break and the lone CR as another. Five bytes go in, which puts
    // the caret at 5, and the two new breaks move the marks from 1 and 2 to 3 and 4.
    QTest::newRow("a paste makes CR LF and CR line breaks")
        << s << 0 << 0 << QStringList{"clip:a\r\nb\rc", "Ctrl+V"} << after(s, 0, "a\nb\nc") << 5
        << 5 << 0 << Lines{3, 4};

    // Half a surrogate pair has no UTF-8 form, so U+FFFD is expected in its place. The caret
    // checks the byte lengths: 4 + 3 + 4 for the first three characters, 1 for the x, 3 for the
    // replacement and 1 for the y make 16.
    QTest::newRow("a paste of characters beyond 16 bits and of a lone surrogate")
        << s << 0 << 0
        << QStringList{QStringLiteral("clip:\U0001D11E\uFF01\U00100001x") + QChar(0xD800) + "y",
                       "Ctrl+V"}
        << after(s, 0, QStringLiteral("\U0001D11E\uFF01\U00100001x\uFFFDy")) << 16 << 16 << 0
        << Lines{1, 2};

    // What a key types, and what it does not.
    QTest::newRow("Alt with a letter types nothing")
        << s << 0 << 0 << QStringList{"chord:Alt+P:p", "chord:Ctrl+P:p"} << s << 0 << 0 << 0
        << Lines{1, 2};
    // AltGr may arrive as Ctrl and Alt together, so the pair has to type although Ctrl or Alt
    // alone with a letter does not.
    QTest::newRow("Ctrl and Alt together (AltGr) type their character")
        << s << 0 << 0 << QStringList{"chord:Ctrl+Alt+Q:@"} << after(s, 0, "@") << 1 << 1 << 0
        << Lines{1, 2};
    // These keys can come with a control character as their text, which must not end up in the
    // pane.
    QTest::newRow("Esc, Ctrl+Return and Tab's character type nothing")
        << s << 0 << 0 << QStringList{"chord:Esc:\x1b", "Ctrl+Return", "chord:Ctrl+Tab:\t"} << s
        << 0 << 0 << 0 << Lines{1, 2};
    // The clipboard is filled first, so that a wrong paste would show in the text.
    QTest::newRow("Insert alone pastes nothing and types nothing")
        << s << 0 << 0 << QStringList{"clip:zz", "Ins", "Ctrl+Alt+Ins"} << s << 0 << 0 << 0
        << Lines{1, 2};
    // Two letters of two bytes each put the caret at 4.
    QTest::newRow("an input method's commit goes in at the caret")
        << s << 0 << 0 << QStringList{"ime:\u00fc\u00df"} << after(s, 0, "\u00fc\u00df") << 4 << 4
        << 0 << Lines{1, 2};

    // The mouse.
    QTest::newRow("a click puts the caret at the nearest cell boundary")
        << s << 0 << 0 << QStringList{"click:1:2"} << s << 13 << 13 << 0 << Lines{1, 2};
    // The tab fills columns 0 to 7, so its middle is at column 4. The left edge of column 3 is
    // nearer to its start, and the caret goes to 17.
    QTest::newRow("a click in a tab's left half lands before it")
        << s << 0 << 0 << QStringList{"click:2:3"} << s << deltaLineAt << deltaLineAt << 0
        << Lines{1, 2};
    // Column 5 is past the tab's middle, so the caret goes behind its single byte, to 18.
    QTest::newRow("a click in a tab's right half lands after it")
        << s << 0 << 0 << QStringList{"click:2:5"} << s << deltaLineAt + 1 << deltaLineAt + 1 << 0
        << Lines{1, 2};
    QTest::newRow("a click past a line's end lands at its end")
        << s << 0 << 0 << QStringList{"click:1:30"} << s << 16 << 16 << 0 << Lines{1, 2};
    // Row 8 is below the four lines of the text. The column still counts: column 2 of the last
    // line is behind two letters of two bytes, at 24 + 4 = 28.
    QTest::newRow("a click below the last line lands on it")
        << s << 0 << 0 << QStringList{"click:8:2"} << s << 28 << 28 << 0 << Lines{1, 2};
    QTest::newRow("Shift and a click extend the selection")
        << s << 0 << 0 << QStringList{"click:0:1", "shift-click:1:2"} << s << 1 << 13 << 0
        << Lines{1, 2};
    QTest::newRow("a double click selects the word")
        << s << 0 << 0 << QStringList{"double-click:0:7"} << s << 6 << 10 << 0 << Lines{1, 2};
    QTest::newRow("a double click on a word's first cell selects that word")
        << s << 0 << 0 << QStringList{"double-click:0:6"} << s << 6 << 10 << 0 << Lines{1, 2};
    // The blank between the two words is the single byte from 5 to 6, and neither word is taken
    // with it.
    QTest::newRow("a double click on a blank selects the blank")
        << s << 0 << 0 << QStringList{"double-click:0:5"} << s << 5 << 6 << 0 << Lines{1, 2};
    // Row 1, column 3 is 11 + 3 = 14.
    QTest::newRow("a drag selects from the press to the release")
        << s << 0 << 0 << QStringList{"drag:0:1:1:3"} << s << 1 << 14 << 0 << Lines{1, 2};
    QTest::newRow("a click on a two-byte letter's far side")
        << s << 0 << 0 << QStringList{"click:3:2"} << s << umlautsAt + 4 << umlautsAt + 4 << 0
        << Lines{1, 2};
    QTest::newRow("a click after the selection's undo puts the caret on the line")
        << s << 0 << 0 << QStringList{"type:q", "Ctrl+Z", "click:1:0"} << s << gammaAt << gammaAt
        << 0 << Lines{1, 2};

    // Scrolling: the lines in view follow the caret, the page keys and the wheel.
    const QString l = longText();
    // The columns of the table hold int, so the offsets are converted here.
    const auto at = [](std::size_t line) { return static_cast<int>(longLineStart(line)); };
    const int longEnd = l.size();
    QTest::newRow("Ctrl+End shows the last line at the bottom")
        << l << 0 << 0 << QStringList{"Ctrl+End"} << l << longEnd << longEnd << 100 - shownLines
        << Lines{};
    QTest::newRow("Ctrl+Home after Ctrl+End shows the first line again")
        << l << 0 << 0 << QStringList{"Ctrl+End", "Ctrl+Home"} << l << 0 << 0 << 0 << Lines{};
    QTest::newRow("PgDn moves the text and the caret by a page less a line")
        << l << 0 << 0 << QStringList{"PgDown"} << l << at(9) << at(9) << 9 << Lines{};
    QTest::newRow("PgDn and PgUp come back")
        << l << 0 << 0 << QStringList{"PgDown", "PgDown", "PgUp"} << l << at(9) << at(9) << 9
        << Lines{};
    QTest::newRow("Shift+PgDn selects a page")
        << l << 0 << 0 << QStringList{"Shift+PgDown"} << l << 0 << at(9) << 9 << Lines{};
    QTest::newRow("Down from the lowest line in view scrolls by a line")
        << l << at(9) << at(9) << QStringList{"Down"} << l << at(10) << at(10) << 1 << Lines{};
    QTest::newRow("the wheel scrolls three lines a notch, the caret stays")
        << l << 0 << 0 << QStringList{"wheel:-120", "wheel:-120"} << l << 0 << 0 << 6 << Lines{};
    QTest::newRow("the wheel stops at the top")
        << l << 0 << 0 << QStringList{"wheel:120"} << l << 0 << 0 << 0 << Lines{};
    QTest::newRow("a click after a scroll lands on the line shown")
        << l << 0 << 0 << QStringList{"wheel:-120", "click:2:0"} << l << at(5) << at(5) << 3
        << Lines{};
}

// Runs one row on a fresh pane: sets the text, the marks and the selection, performs the steps,
// then compares the whole state.
void TextPaneTest::stepsEditMoveAndScroll() {
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    QFETCH(int, expectedAnchor);
    QFETCH(int, expectedCaret);
    QFETCH(int, firstLine);
    QFETCH(Lines, marks);
    Pane shown;
    TextPane* pane = shown.pane;
    // The clipboard is shared by the whole application and would otherwise still hold the text of
    // an earlier row.
    QGuiApplication::clipboard()->clear();
    pane->setPlainText(text);
    if (text == shortText) {
        // The marks come after the text, because setting a text drops them. The first list is all
        // marked lines, the second those of them whose value changes.
        pane->setMarkedLines(workbench::LineMarks{{1, 2}, {2}}, Qt::yellow, Qt::green);
    }
    // This too has to follow the text, which puts the caret at its start.
    pane->select(static_cast<std::size_t>(anchor), static_cast<std::size_t>(caret));
    for (const QString& step : steps) {
        perform(shown, step);
    }
    QCOMPARE(pane->toPlainText(), expected);
    // Anchor and caret are compared one by one, since the selected text alone would not tell which
    // end is the caret.
    QCOMPARE(pane->buffer().anchor(), static_cast<std::size_t>(expectedAnchor));
    QCOMPARE(pane->buffer().caret(), static_cast<std::size_t>(expectedCaret));
    QCOMPARE(pane->firstVisibleLine(), static_cast<std::size_t>(firstLine));
    QCOMPARE(pane->markedLines(), marks);
    // The caret is in view after every step that moved it, and on the line the core says.
    const std::size_t caretLine = pane->buffer().lineOf(pane->buffer().caret());
    // This holds for a caret scrolled out of view as well, so the wheel rows are checked here too.
    QCOMPARE(pane->cursorRect().top(), pane->lineRect(caretLine).top());
    // The wheel leaves the caret where it is in the text, so it may be out of view then.
    if (steps.filter(QStringLiteral("wheel")).isEmpty()) {
        QVERIFY(pane->viewport()->rect().contains(pane->cursorRect()));
    }
}

// Checks by pixels that the highlight comes and goes with the focus, while the selection itself
// stays.
void TextPaneTest::theSelectionShowsOnlyWithTheFocus() {
    Pane shown;
    TextPane* pane = shown.pane;
    pane->setPlainText(shortText);
    pane->select(0, 5); // "alpha"
    const QColor highlight = pane->palette().color(QPalette::Highlight);
    // The middle of the third selected cell: `cell` gives the left edge, and half a cell is added.
    const QPoint inside = shown.cell(0, 2) + QPoint(pane->lineRect(0).width() / 2, 0);
    const auto colourAt = [&](QPoint at) {
        // The picture is in device pixels while the pane counts in logical ones, so on a scaled
        // screen each coordinate has to be multiplied by the ratio.
        const QImage picture = pane->viewport()->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        return picture.pixelColor(qRound(at.x() * ratio), qRound(at.y() * ratio));
    };
    // Somewhere within the selected cells is in the highlight, glyphs aside.
    const auto highlighted = [&] {
        int count = 0;
        // Goes along one row of pixels just under the line's top, from the first selected cell up
        // to the left edge of the sixth, where the selection ends.
        for (int x = shown.cell(0, 0).x(); x < shown.cell(0, 5).x(); ++x) {
            count += colourAt(QPoint(x, pane->lineRect(0).top() + 1)) == highlight ? 1 : 0;
        }
        return count;
    };
    QVERIFY(pane->hasFocus());
    QVERIFY2(highlighted() > 0, "the selection does not show with the focus");
    // The text outside the selection in the palette's text colour.
    QPalette blue = pane->palette();
    // Blue is easy to tell from the usual text colours, so the count below shows whether the
    // palette is followed.
    blue.setColor(QPalette::Text, Qt::blue);
    pane->setPalette(blue);
    const auto bluePixels = [&](int line) {
        const QImage picture = pane->viewport()->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        const QRect row = pane->lineRect(static_cast<std::size_t>(line));
        int count = 0;
        // QRect's bottom is its last row, top + height - 1, so the 1 is added to get the end of
        // the range.
        for (int y = qRound(row.top() * ratio); y < qRound((row.bottom() + 1) * ratio); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                // The limits leave room for the paler pixels at the edges of smoothed glyphs,
                // which are not pure blue.
                count += c.blue() > 150 && c.red() < 120 && c.green() < 120 ? 1 : 0;
            }
        }
        return count;
    };
    QVERIFY2(bluePixels(1) > 10, "the text is not drawn in the palette's text colour");
    QVERIFY(colourAt(shown.cell(1, 2)) != highlight); // the next line is not selected
    // The pane paints itself anew when the focus goes, without a grab's help.
    QApplication::processEvents();
    // The count starts after the events before it were processed. No picture is grabbed until it
    // has risen, as a grab would make the pane paint and hide a missing update.
    const PaintCount paints(pane->viewport());
    shown.other->setFocus();
    QVERIFY(!pane->hasFocus());
    // A repaint is queued and comes with the event loop, so this waits for it.
    QTRY_VERIFY(paints.count > 0);
    QCOMPARE(highlighted(), 0);
    QCOMPARE(colourAt(inside).rgb() == highlight.rgb(), false);
    // It is still there: the focus back shows it again.
    QCOMPARE(pane->buffer().selectedText(), std::string("alpha"));
    pane->setFocus();
    QVERIFY(highlighted() > 0);
}

// Checks that a drag held outside the pane goes on scrolling by itself, and that the release ends
// it.
void TextPaneTest::aDragPastTheBottomEdgeScrollsOn() {
    Pane shown;
    TextPane* pane = shown.pane;
    pane->setPlainText(longText());
    QWidget* viewport = pane->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, shown.cell(0, 0));
    // A point 20 pixels below the viewport. One move goes there and no other follows, so any
    // scrolling beyond it has to come from the pane's own timer.
    const QPoint below(shown.cell(0, 2).x(), viewport->height() + 20);
    QMouseEvent move(QEvent::MouseMove, below, viewport->mapToGlobal(below), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    // The pointer stays out there: the text goes on scrolling, the selection with it.
    QTRY_VERIFY(pane->firstVisibleLine() >= 5);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
    const std::size_t stopped = pane->firstVisibleLine();
    // The press was at the start of the text, and the anchor has to stay there however far the
    // text scrolls.
    QCOMPARE(pane->buffer().anchor(), std::size_t{0});
    // The caret on the line past the lowest one in view, where the pointer is.
    const std::size_t caretLine = pane->buffer().lineOf(pane->buffer().caret());
    // With ten lines shown, the last whole line in view is `stopped` + 9, and the caret has to be
    // on it or below.
    QVERIFY2(
        caretLine >= stopped + shownLines - 1,
        qPrintable(QStringLiteral("caret line %1, first line %2").arg(caretLine).arg(stopped)));
    // The wait lets the event loop run, so a timer still going would move the text before the
    // comparison.
    QTest::qWait(200);
    QCOMPARE(pane->firstVisibleLine(), stopped); // the release stopped it

    // Just above the top edge is the line above the first one in view: the caret goes there
    // and the pane scrolls it into view at once.
    QTest::mousePress(viewport, Qt::LeftButton, {}, shown.cell(2, 0));
    // One pixel above the viewport is enough to be on the line above. There is such a line, as the
    // first part scrolled at least five lines down.
    const QPoint above(shown.cell(0, 0).x(), -1);
    QMouseEvent up(QEvent::MouseMove, above, viewport->mapToGlobal(above), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &up);
    QCOMPARE(pane->buffer().lineOf(pane->buffer().caret()), stopped - 1);
    QCOMPARE(pane->firstVisibleLine(), stopped - 1);
    // The press on row 2 started a new selection at line `stopped` + 2. The scroll by a line
    // afterwards must not move that anchor.
    QCOMPARE(pane->buffer().anchor(), pane->buffer().lineStart(stopped + 2));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, above);
}

// Checks that Ctrl with the wheel asks for zoom steps and leaves the scroll position alone. The
// pane emits the signal, and the spy counts it.
void TextPaneTest::ctrlAndTheWheelZoomByNotches() {
    Pane shown;
    TextPane* pane = shown.pane;
    pane->setPlainText(longText());
    QSignalSpy zoom(pane, &TextPane::zoomRequested);
    QWidget* viewport = pane->viewport();
    const auto turn = [&](int angle) {
        const QPoint at = viewport->rect().center();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, QPoint(0, angle), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    };
    turn(120);
    // Two notches in one event make one signal with -2, not two signals.
    turn(-240);
    // A touchpad's small turns add up to a notch.
    turn(60);
    // Still two signals after three turns: the 60 is half a notch and is kept for the next turn.
    QCOMPARE(zoom.count(), 2);
    turn(60);
    QCOMPARE(zoom.count(), 3);
    QCOMPARE(zoom.at(0).at(0).toInt(), 1);
    QCOMPARE(zoom.at(1).at(0).toInt(), -2);
    QCOMPARE(zoom.at(2).at(0).toInt(), 1);
    QCOMPARE(pane->firstVisibleLine(), std::size_t{0}); // the text did not scroll
}

// Checks the tint of the line chosen by `goToLine`, what ends it, and that a new text is shown
// from its start.
void TextPaneTest::theChosenLineIsTintedUntilTheTextChanges() {
    Pane shown;
    TextPane* pane = shown.pane;
    pane->setPlainText(longText());
    const QColor chosenTint(204, 232, 255);
    const auto colourOfLine = [&](std::size_t line) {
        const QImage picture = pane->viewport()->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        // The short lines end far from the right edge, so the pixel there has the line's
        // background and no glyph.
        const int x = pane->viewport()->width() - 2; // past the text
        return picture.pixelColor(qRound(x * ratio),
                                  qRound(pane->lineRect(line).center().y() * ratio));
    };
    pane->goToLine(51);
    // Its start holds the caret, in the middle of the pane, tinted.
    QCOMPARE(pane->chosenLine(), std::optional<std::size_t>(50));
    QCOMPARE(pane->buffer().caret(), longLineStart(50));
    QCOMPARE(pane->firstVisibleLine(), std::size_t{50 - shownLines / 2});
    QCOMPARE(colourOfLine(50), chosenTint);
    QCOMPARE(colourOfLine(51), pane->palette().color(QPalette::Base));
    // A line the text does not have chooses nothing.
    pane->goToLine(101);
    QCOMPARE(pane->chosenLine(), std::optional<std::size_t>(50));
    // An edit anywhere ends the tint: the report was made of the text before it.
    QTest::keyClick(pane, Qt::Key_Return);
    // The Return went in at the chosen line itself, where `goToLine` had put the caret.
    QCOMPARE(pane->chosenLine(), std::nullopt);
    QCOMPARE(colourOfLine(50), pane->palette().color(QPalette::Base));

    // A new text shows its start, whatever the pane showed before.
    pane->setPlainText(QString(300, QLatin1Char('x')) + '\n' + longText());
    // Both bars are moved off their start first, which the line of 300 letters makes possible for
    // the horizontal one too. Without it the zeros below would prove nothing.
    pane->verticalScrollBar()->setValue(40);
    pane->horizontalScrollBar()->setValue(50);
    pane->setPlainText(QString(300, QLatin1Char('y')) + '\n' + longText());
    QCOMPARE(pane->firstVisibleLine(), std::size_t{0});
    QCOMPARE(pane->firstVisibleColumn(), std::size_t{0});
    QCOMPARE(pane->buffer().caret(), std::size_t{0});
}

// Checks the two kinds of drop: text goes in at the pointer, while files are told by a signal and
// leave the text alone.
void TextPaneTest::aDroppedTextGoesWhereItIsDroppedAndAFileIsOpened() {
    Pane shown;
    TextPane* pane = shown.pane;
    pane->setPlainText(shortText);
    QSignalSpy files(pane, &TextPane::filesDropped);
    QWidget* viewport = pane->viewport();
    // Sends the three events of a drop in their usual order and tells whether the pane accepted
    // all of them; a drag refused on entering or moving would not lead to a drop.
    const auto drop = [&](const QMimeData& data, QPoint at) {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent done(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &done);
        return enter.isAccepted() && move.isAccepted() && done.isAccepted();
    };
    QMimeData text;
    text.setText(QStringLiteral("x\r\ny"));
    QVERIFY(drop(text, shown.cell(1, 2)));
    QCOMPARE(pane->toPlainText(), QString(shortText).insert(13, "x\ny"));
    // The cell at row 1, column 2 is offset 13. The CR LF goes in as one break, so three bytes are
    // inserted and the caret ends behind them, at 16.
    QCOMPARE(pane->buffer().caret(), std::size_t{16});
    QCOMPARE(files.count(), 0);

    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/Band.awl"))});
    QVERIFY(drop(file, shown.cell(0, 0)));
    QCOMPARE(files.count(), 1);
    QCOMPARE(files.at(0).at(0).toStringList(), QStringList{QStringLiteral("/tmp/Band.awl")});
    QCOMPARE(pane->toPlainText(), QString(shortText).insert(13, "x\ny")); // no text went in
}

// Goes through the menu as a chain: each choice changes the text, the selection, the clipboard or
// the history, and the next menu has to show it. The order of the calls therefore matters.
void TextPaneTest::theContextMenuOffersWhatCanBeDone() {
    Pane shown;
    TextPane* pane = shown.pane;
    pane->setPlainText(shortText);
    // Opens the menu, reads its items' captions (without '&') and whether each is enabled,
    // and chooses the item `choose` (or none).
    const auto menu = [&](const QString& choose) {
        QStringList items;
        // Queued before the menu is opened, because sending the event returns only when the menu
        // has closed again. The timer fires in the menu's own event loop, while `items` is still
        // alive.
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (popup == nullptr) {
                // With no menu open the list stays empty, and the comparison with the expected
                // captions fails.
                return;
            }
            QAction* chosen = nullptr;
            for (QAction* action : popup->actions()) {
                if (action->isSeparator()) {
                    continue;
                }
                const QString caption = action->text().remove('&');
                items.append(caption + (action->isEnabled() ? "" : " (off)"));
                if (caption == choose) {
                    chosen = action;
                }
            }
            // The menu is closed in any case, also when nothing is chosen, or the test would hang
            // in its event loop.
            popup->close();
            if (chosen != nullptr) {
                chosen->trigger();
            }
        });
        const QPoint at = shown.cell(0, 0);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, pane->viewport()->mapToGlobal(at));
        QApplication::sendEvent(pane->viewport(), &event);
        return items;
    };
    // An empty clipboard is what turns Paste off in the first list.
    QGuiApplication::clipboard()->clear();
    QCOMPARE(menu({}), (QStringList{"Undo (off)", "Redo (off)", "Cut (off)", "Copy (off)",
                                    "Paste (off)", "Delete (off)", "Select All"}));
    pane->select(0, 5);
    QCOMPARE(menu("Copy"), (QStringList{"Undo (off)", "Redo (off)", "Cut", "Copy", "Paste (off)",
                                        "Delete", "Select All"}));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("alpha"));
    menu("Delete");
    QCOMPARE(pane->toPlainText(), QString(shortText).remove(0, 5));
    // The captions are read before the chosen item is triggered, so this list shows the state
    // before the undo. Redo is still off, Paste is on from the earlier copy, and Cut is off as the
    // deletion took the selection away.
    QCOMPARE(menu("Undo"), (QStringList{"Undo", "Redo (off)", "Cut (off)", "Copy (off)", "Paste",
                                        "Delete (off)", "Select All"}));
    QCOMPARE(pane->toPlainText(), shortText);
    // The second caption is Redo, without "(off)" now that the undo has left something to redo.
    QCOMPARE(menu("Redo").at(1), QStringLiteral("Redo"));
    QCOMPARE(pane->toPlainText(), QString(shortText).remove(0, 5));
    menu("Select All");
    QCOMPARE(pane->buffer().selectedText(), pane->text());
    menu("Cut");
    QCOMPARE(pane->toPlainText(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString(shortText).remove(0, 5));
    menu("Paste");
    QCOMPARE(pane->toPlainText(), QString(shortText).remove(0, 5));
}

// Checks the margin by pixels: the shade behind each number, the grey of the digits, and a width
// that follows the number of lines.
void TextPaneTest::theMarginShowsTheNumbersAndTheMarks() {
    Pane shown;
    TextPane* pane = shown.pane;
    pane->setPlainText(longText());
    const QColor shade(255, 244, 190);
    const QColor deeper(255, 200, 120);
    pane->setMarkedLines(workbench::LineMarks{{1, 2}, {2}}, shade, deeper);
    auto* margin = pane->findChild<QWidget*>(QStringLiteral("lineNumbers"));
    QVERIFY(margin != nullptr);
    QCOMPARE(margin->width(), pane->lineNumberWidth());
    // One picture serves all rows, so it is taken after the marks are set.
    const QImage picture = margin->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    // The colours of a line's row in the margin, and how many pixels of each.
    const auto coloursOfLine = [&](std::size_t line) {
        QMap<QRgb, int> colours;
        // The rectangle is in the viewport's pixels but is used on the margin's picture, so the
        // two must begin at the same height for a number to stand beside its line.
        const QRect row = pane->lineRect(line);
        for (int y = qRound(row.top() * ratio); y < qRound((row.bottom() + 1) * ratio); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                ++colours[picture.pixel(x, y)];
            }
        }
        return colours;
    };
    const QColor background(240, 240, 240);
    const QColor numbers(120, 120, 120);
    // Each row in its shade, its number drawn over it in grey.
    const std::vector<std::pair<std::size_t, QColor>> rows{
        {0, background}, {1, shade}, {2, deeper}, {3, background}};
    for (const auto& [line, colour] : rows) {
        const QMap<QRgb, int> colours = coloursOfLine(line);
        // The digits cover less of a row than its background, so the most frequent colour is the
        // shade.
        const auto most = std::max_element(colours.begin(), colours.end());
        QCOMPARE(QColor(most.key()), colour);
        // A grey blended over a lighter shade is never darker than the grey itself.
        int darkest = 255;
        for (auto c = colours.begin(); c != colours.end(); ++c) {
            darkest = std::min(darkest, qGray(c.key()));
        }
        // The digits' grey has a lightness of 120, so the darkest pixel has to be from 118 to 159.
        // A row without a number would fail: its darkest pixel would be the shade itself, whose
        // grey is above 200 for all three shades.
        QVERIFY2(darkest >= numbers.lightness() - 2 && darkest < numbers.lightness() + 40,
                 qPrintable(QStringLiteral("line %1: darkest grey %2").arg(line).arg(darkest)));
    }
    // Room for three digits at least, and for more as the lines grow in number.
    const int three = margin->width();
    // 12345 line breaks make 12346 lines, so the margin needs room for five digits.
    pane->setPlainText(QString(12345, QLatin1Char('\n')));
    QVERIFY(margin->width() > three);
    QCOMPARE(margin->width(), pane->lineNumberWidth());
    pane->setLineNumbersVisible(false);
    QCOMPARE(pane->lineNumberWidth(), 0);
    QVERIFY(!margin->isVisible());
}

// Checks that a change of height reaches the scroll bar: its maximum is the number of lines less
// those in view, and its page step is the lines in view.
void TextPaneTest::aResizeSetsTheScrollRange() {
    Pane shown;
    TextPane* pane = shown.pane;
    pane->setPlainText(longText());
    QCOMPARE(pane->verticalScrollBar()->maximum(), 100 - shownLines);
    const int height = pane->lineRect(0).height();
    // Five more lines in view make 15, so the maximum falls from 90 to 85.
    pane->resize(pane->width(), pane->height() + 5 * height);
    QCOMPARE(pane->visibleLines(), std::size_t{shownLines + 5});
    QCOMPARE(pane->verticalScrollBar()->maximum(), 100 - shownLines - 5);
    QCOMPARE(pane->verticalScrollBar()->pageStep(), shownLines + 5);
}

// Checks by the accepted flag which keys the pane keeps. A key it ignores stays free for the
// window's shortcuts and dialogs.
void TextPaneTest::keysThatTypeNothingGoOnToTheWindow() {
    Pane shown;
    TextPane* pane = shown.pane;
    pane->setPlainText(shortText);
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        // Whether the pane is expected to accept the key.
        bool taken;
    };
    const std::vector<Key> keys{
        {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), false},
        {Qt::Key_F5, Qt::NoModifier, QString(), false},
        {Qt::Key_Return, Qt::ControlModifier, QStringLiteral("\r"), false},
        {Qt::Key_P, Qt::AltModifier, QStringLiteral("p"), false},
        {Qt::Key_Tab, Qt::ControlModifier, QStringLiteral("\t"), false},
        {Qt::Key_Right, Qt::NoModifier, QString(), true},
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true},
    };
    for (const Key& key : keys) {
        QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
        // An ignored key is passed on to the parent, here a plain QWidget that takes none of
        // these, so the flag still tells what the pane did.
        QApplication::sendEvent(pane, &press);
        QVERIFY2(press.isAccepted() == key.taken,
                 qPrintable(QKeySequence(key.key | key.modifiers).toString()));
    }
    // All keys went to the same pane in turn: Right moved the caret to 1 and the letter went in
    // there, while the ignored keys left no character.
    QCOMPARE(pane->toPlainText(), QString(shortText).insert(1, 'a'));
}
