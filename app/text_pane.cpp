#include "text_pane.h"

#include "design.h"
#include "line_marks.h"
#include "qt_text.h"
#include "wait_cursor.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

const QColor marginBackground{240, 240, 240};
const QColor marginNumbers{120, 120, 120};
const QColor chosenLineBackground{204, 232, 255};
constexpr int marginPadding = 4; // pixels each side of the numbers

// The text a drop or paste brings: plain text, or the text of an HTML-only drag (as a
// browser or word processor may offer).
QString textOf(const QMimeData* source) {
    if (source->hasText()) {
        return source->text();
    }
    if (source->hasHtml()) {
        return QTextDocumentFragment::fromHtml(source->html()).toPlainText();
    }
    return {};
}

} // namespace

QStringList localFilesOf(const QMimeData* data) {
    QStringList paths;
    if (data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile()) {
                paths.append(url.toLocalFile());
            }
        }
    }
    return paths;
}

TextPane* TextPane::designed(QWidget* parent, const QString& objectName, const QRect& geometry) {
    auto* pane = new TextPane(parent);
    pane->setObjectName(objectName);
    pane->setGeometry(geometry);
    pane->setZoomStep(0);
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setTabChangesFocus(true);
    return pane;
}

void TextPane::setZoomStep(int step) {
    namespace wd = workbench::design;
    QFont zoomed = design::font(wd::paneFont);
    zoomed.setPixelSize(wd::paneFont.pixels + wd::zoomedSteps(0, step));
    setFont(zoomed);
    setTabStopDistance(8 * QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')));
}

// The left margin that shows the line numbers; the pane paints it.
class LineNumberMargin : public QWidget {
  public:
    explicit LineNumberMargin(TextPane* pane) : QWidget(pane), pane(pane) {
        setObjectName(QStringLiteral("lineNumbers"));
    }
    QSize sizeHint() const override { return {pane->lineNumberWidth(), 0}; }

  protected:
    void paintEvent(QPaintEvent* event) override { pane->paintLineNumbers(event); }

  private:
    TextPane* pane;
};

TextPane::TextPane(QWidget* parent) : QPlainTextEdit(parent), margin(new LineNumberMargin(this)) {
    connect(this, &QPlainTextEdit::blockCountChanged, this, &TextPane::updateMarginWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &TextPane::updateMargin);
    // Before the edit is told as a change of the text: whoever marks lines anew on that
    // finds the marks already moved.
    connect(document(), &QTextDocument::contentsChange, this, &TextPane::followEdit);
    updateMarginWidth();
}

void TextPane::setLineNumbersVisible(bool visible) {
    showLineNumbers = visible;
    margin->setVisible(visible);
    updateMarginWidth();
}

int TextPane::lineNumberWidth() const {
    if (!showLineNumbers) {
        return 0;
    }
    int digits = 1;
    for (qsizetype highest = std::max<qsizetype>({1, blockCount(), comingLines}); highest >= 10;
         highest /= 10) {
        ++digits;
    }
    return 2 * marginPadding +
           fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
}

void TextPane::textComing(qsizetype lines) {
    comingLines = lines;
    updateMarginWidth();
}

void TextPane::textIn() {
    comingLines = 0;
    updateMarginWidth();
}

void TextPane::goToLine(int line) {
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid()) {
        return;
    }
    setTextCursor(QTextCursor(block));
    centerCursor();
    QTextEdit::ExtraSelection chosen;
    chosen.cursor = QTextCursor(block);
    chosen.format.setBackground(chosenLineBackground);
    chosen.format.setProperty(QTextFormat::FullWidthSelection, true);
    setExtraSelections({chosen});
}

void TextPane::setMarkedLines(workbench::LineMarks lines, const QColor& colour,
                              const QColor& changedColour) {
    marked = std::move(lines);
    // No mark on a line the text does not have.
    marked.tidy(static_cast<std::size_t>(document()->blockCount()));
    markBackground = colour;
    changedBackground = changedColour;
    knownBlocks = document()->blockCount();
    viewport()->update();
}

void TextPane::followEdit(int position, int removed, int added) {
    (void)removed; // the lines it took are told by the line count
    QTextDocument* text = document();
    const int lines = text->blockCount();
    const int gained = lines - knownBlocks;
    knownBlocks = lines;
    if (marked.empty()) {
        return;
    }
    // The edit replaced the text from `position` on: the lines before its first line keep
    // their numbers, the lines after its last line move by the lines it gained.
    const int end = std::min(position + added, std::max(0, text->characterCount() - 1));
    const QTextBlock first = text->findBlock(position);
    const QTextBlock last = text->findBlock(end);
    if (!first.isValid() || !last.isValid()) {
        marked = {};
        viewport()->update();
        return;
    }
    const auto firstLine = static_cast<std::size_t>(first.blockNumber());
    const auto newLast = static_cast<std::size_t>(last.blockNumber());
    if (gained == 0 && newLast == firstLine) {
        return; // typing within a line
    }
    const auto oldLast =
        firstLine +
        static_cast<std::size_t>(std::max(0, static_cast<int>(newLast - firstLine) - gained));
    workbench::LineEdit edit;
    edit.firstLine = firstLine;
    edit.oldLastLine = oldLast;
    edit.newLastLine = newLast;
    edit.headLeft = position > first.position();
    edit.tailLeft = end < last.position() + last.length() - 1;
    marked.follow(edit);
    viewport()->update();
}

void TextPane::paintEvent(QPaintEvent* event) {
    // Under the text: the editor paints no background of its own over the lines (the
    // viewport's is filled before), so its text, selection and cursor come on top.
    paintMarks(event->rect());
    QPlainTextEdit::paintEvent(event);
}

void TextPane::paintMarks(const QRect& area) {
    if (marked.empty()) {
        return;
    }
    QTextBlock block = firstVisibleBlock();
    auto number = static_cast<std::size_t>(block.blockNumber());
    const std::vector<std::size_t>& lines = marked.lines;
    auto mark = std::lower_bound(lines.begin(), lines.end(), number);
    if (mark == lines.end()) {
        return;
    }
    QPainter painter(viewport());
    const QPointF offset = contentOffset();
    qreal top = blockBoundingGeometry(block).translated(offset).top();
    // As wide as the editor fills a line's own background: the widest line, or the pane,
    // up to where the editor ends its painting, short of the right-hand document margin.
    const qreal widest = document()->documentLayout()->documentSize().width();
    // The editor clips to whole pixels, the one at that edge included.
    const qreal right = std::floor(offset.x() + std::max<qreal>(viewport()->width(), widest) -
                                   document()->documentMargin() + cursorWidth()) +
                        1;
    auto changed = std::lower_bound(marked.changed.begin(), marked.changed.end(), number);
    while (block.isValid() && mark != lines.end() && top <= area.bottom()) {
        const QRectF line = blockBoundingRect(block);
        const qreal height = line.height();
        if (*mark == number) {
            if (block.isVisible() && top + height >= area.top()) {
                const qreal width = std::min(std::max(line.width(), widest), right - offset.x());
                while (changed != marked.changed.end() && *changed < number) {
                    ++changed;
                }
                const bool changes = changed != marked.changed.end() && *changed == number;
                painter.fillRect(QRectF(offset.x(), top, width, height),
                                 changes ? changedBackground : markBackground);
            }
            ++mark;
        }
        block = block.next();
        top += height;
        ++number;
    }
}

void TextPane::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Y redoes, as in the PLC editors and on Windows, beside the platform's own key
    // (Ctrl+Shift+Z on Linux).
    if (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier) {
        if (!isReadOnly()) {
            redo();
        }
        event->accept();
        return;
    }
    // A chord of Alt or Ctrl that no menu or shortcut took is no typing: Alt+P must not
    // insert "p" into a data block. Ctrl and Alt together are AltGr on Windows, which types
    // '@', '{' or '€' on many keyboards, so that chord still types.
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const QString text = event->text();
    if (alt != control && !text.isEmpty() && text.at(0).isPrint()) {
        // The editor's own chords (Ctrl+V, Ctrl+Z, Ctrl+A ...) go by key, not by text: they
        // still work on the event without its text.
        QKeyEvent withoutText(event->type(), event->key(), event->modifiers(),
                              event->nativeScanCode(), event->nativeVirtualKey(),
                              event->nativeModifiers(), QString(), event->isAutoRepeat(),
                              static_cast<quint16>(event->count()), event->device());
        QPlainTextEdit::keyPressEvent(&withoutText);
        event->setAccepted(withoutText.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextPane::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    // A wheel that turns in small steps (a touchpad) zooms once per notch's worth.
    constexpr int notch = 120;
    wheelAngle += event->angleDelta().y();
    const int steps = wheelAngle / notch;
    wheelAngle -= steps * notch;
    if (steps != 0) {
        emit zoomRequested(steps);
    }
    event->accept();
}

void TextPane::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect inside = contentsRect();
    margin->setGeometry(QRect(inside.left(), inside.top(), lineNumberWidth(), inside.height()));
}

void TextPane::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateMarginWidth(); // the numbers grow and shrink with the zoom
    }
}

bool TextPane::canInsertFromMimeData(const QMimeData* source) const {
    return !localFilesOf(source).isEmpty() || source->hasText() || source->hasHtml();
}

void TextPane::insertFromMimeData(const QMimeData* source) {
    const QStringList files = localFilesOf(source);
    if (!files.isEmpty()) {
        emit filesDropped(files);
        return;
    }
    const QString text = textOf(source);
    if (text.isEmpty()) {
        return;
    }
    // A large paste lays out for seconds: say so with the cursor.
    const WaitCursor wait;
    textComing(blockCount() + text.count(QLatin1Char('\n')));
    QTextCursor cursor = textCursor();
    insertInPieces(cursor, text);
    setTextCursor(cursor);
    textIn();
    ensureCursorVisible();
}

namespace {

constexpr qsizetype pieceSize = qsizetype{1} << 18; // some 0.1 s of a document's work

// Inserts a text of `size` units in pieces of whole lines, as one undo step: `lineEnd(from)`
// finds the first line break at or after `from` (or -1), `piece(at, length)` gives the text
// of the units from `at` on.
template <typename LineEnd, typename Piece>
void insertPieces(QTextCursor& cursor, qsizetype size, LineEnd lineEnd, Piece piece) {
    for (qsizetype at = 0; at < size;) {
        const qsizetype found = lineEnd(std::min(size, at + pieceSize));
        const qsizetype end = found < 0 ? size : found + 1;
        // One undo step for all the pieces: each joins the one before.
        if (at == 0) {
            cursor.beginEditBlock();
        } else {
            cursor.joinPreviousEditBlock();
        }
        cursor.insertText(piece(at, end - at));
        cursor.endEditBlock();
        at = end;
        // The window repaints; the user's input waits until the text is in.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace

void TextPane::insertInPieces(QTextCursor& cursor, const QString& text) {
    if (text.size() <= pieceSize) {
        cursor.insertText(text);
        return;
    }
    insertPieces(
        cursor, text.size(), [&](qsizetype from) { return text.indexOf(QLatin1Char('\n'), from); },
        [&](qsizetype at, qsizetype length) { return text.sliced(at, length); });
}

void TextPane::insertInPieces(QTextCursor& cursor, std::string_view utf8) {
    const auto size = static_cast<qsizetype>(utf8.size());
    if (size <= pieceSize) {
        cursor.insertText(fromUtf8(utf8));
        return;
    }
    // A piece ends after a line break, which no UTF-8 sequence holds: no character is split.
    insertPieces(
        cursor, size,
        [&](qsizetype from) {
            const std::size_t found = utf8.find('\n', static_cast<std::size_t>(from));
            return found == std::string_view::npos ? qsizetype{-1} : static_cast<qsizetype>(found);
        },
        [&](qsizetype at, qsizetype length) {
            return fromUtf8(
                utf8.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(length)));
        });
}

void TextPane::paintLineNumbers(QPaintEvent* event) {
    QPainter painter(margin);
    painter.fillRect(event->rect(), marginBackground);
    painter.setPen(marginNumbers);
    painter.setFont(font());

    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber() + 1;
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    const int width = margin->width() - marginPadding;
    const int lineHeight = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        const qreal bottom = top + blockBoundingRect(block).height();
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.drawText(0, qRound(top), width, lineHeight, Qt::AlignRight,
                             QString::number(number));
        }
        block = block.next();
        top = bottom;
        ++number;
    }
}

void TextPane::updateMarginWidth() {
    setViewportMargins(lineNumberWidth(), 0, 0, 0);
    const QRect inside = contentsRect();
    margin->setGeometry(QRect(inside.left(), inside.top(), lineNumberWidth(), inside.height()));
}

void TextPane::updateMargin(const QRect& rect, int dy) {
    if (dy != 0) {
        margin->scroll(0, dy);
    } else {
        margin->update(0, rect.y(), margin->width(), rect.height());
    }
    if (rect.contains(viewport()->rect())) {
        updateMarginWidth();
    }
}
