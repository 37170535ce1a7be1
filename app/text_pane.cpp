#include "text_pane.h"

#include "design.h"
#include "wait_cursor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <thread>

namespace {

const QColor marginBackground{240, 240, 240};
const QColor marginNumbers{120, 120, 120};
const QColor chosenLineBackground{204, 232, 255};
constexpr int marginPadding = 4; // pixels each side of the numbers
constexpr int textPadding = 4;   // pixels left of the first column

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

// A text as the pane's lines: UTF-8, every line break (CR LF, CR, LF) one '\n', a lone
// surrogate U+FFFD. Encoded straight into the one string it returns, its length counted first:
// a paste of tens of megabytes makes no UTF-8 copy on the way.
std::string paneLines(const QString& text) {
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    const std::size_t count = static_cast<std::size_t>(text.size());
    // Calls `put` with each code point, line breaks made '\n'.
    const auto each = [&](auto&& put) {
        for (std::size_t i = 0; i < count; ++i) {
            const char32_t unit = units[i];
            if (unit == u'\r') {
                if (i + 1 < count && units[i + 1] == u'\n') {
                    ++i;
                }
                put(U'\n');
            } else if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 &&
                       units[i + 1] < 0xE000) {
                put(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
                ++i;
            } else if (unit >= 0xD800 && unit < 0xE000) {
                put(0xFFFD);
            } else {
                put(unit);
            }
        }
    };
    std::size_t bytes = 0;
    each([&](char32_t c) { bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; });
    std::string lines(bytes, '\0');
    char* out = lines.data();
    each([&](char32_t c) {
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    });
    return lines;
}

// The length of the UTF-8 sequence that starts with this byte.
std::size_t sequenceLength(unsigned char lead) {
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

using Move = workbench::EditBuffer::Move;
using Indexed = workbench::EditBuffer::Indexed;

// A text this long is turned into the pane's lines on a thread of its own: a pass over tens of
// megabytes would otherwise hold the window still for longer than the eye forgives.
constexpr std::size_t longText = std::size_t{1} << 20;

// Runs `work` on a thread of its own while the window repaints and answers what is sent to
// it; the user's input waits until the work is done.
template <typename Work> auto awayFromTheWindow(Work work) -> decltype(work()) {
    std::optional<decltype(work())> result;
    std::exception_ptr failure;
    QEventLoop loop;
    std::thread worker([&] {
        try {
            result.emplace(work());
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
    return std::move(*result);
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

TextPane* TextPane::designed(QWidget* parent, const QString& objectName, const QRect& geometry) {
    auto* pane = new TextPane(parent);
    pane->setObjectName(objectName);
    pane->setGeometry(geometry);
    pane->setZoomStep(0);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return pane;
}

TextPane::TextPane(QWidget* parent)
    : QAbstractScrollArea(parent), margin(new LineNumberMargin(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(false);
    measureFont();
    updateMarginWidth();
    updateScrollBars();
}

void TextPane::setZoomStep(int step) {
    namespace wd = workbench::design;
    QFont zoomed = design::font(wd::paneFont);
    zoomed.setPixelSize(wd::paneFont.pixels + wd::zoomedSteps(0, step));
    setFont(zoomed);
}

void TextPane::measureFont() {
    const QFontMetrics metrics(font());
    lineHeight = std::max(1, metrics.height());
    ascent = metrics.ascent();
    // A fixed-pitch font: every character is a cell of this width.
    charWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('x')));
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
    for (std::size_t highest = edits.lineCount(); highest >= 10; highest /= 10) {
        ++digits;
    }
    return 2 * marginPadding +
           fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
}

void TextPane::updateMarginWidth() {
    const int width = lineNumberWidth();
    if (viewportMargins().left() != width) {
        setViewportMargins(width, 0, 0, 0);
    }
    const QRect inside = contentsRect();
    margin->setGeometry(QRect(inside.left(), inside.top(), width, viewport()->height()));
}

std::uint64_t TextPane::now() const {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// ---- The text ----

void TextPane::setText(std::string utf8, bool undoable) {
    if (utf8.size() < longText) {
        edits.setText(std::move(utf8), undoable);
    } else {
        Indexed lines = awayFromTheWindow([&] { return Indexed(std::move(utf8)); });
        edits.selectAll();
        edits.replaceSelection(std::move(lines), undoable); // a fresh history when not
        edits.select(0, 0);
    }
    scrollTo(0, 0); // the chosen line's tint goes with the revision
    changed(true, false);
}

void TextPane::setPlainText(const QString& text) {
    setText(paneLines(text), false);
}

QString TextPane::toPlainText() const {
    return QString::fromStdString(edits.text());
}

void TextPane::setReadOnly(bool on) {
    readOnly = on;
    setAttribute(Qt::WA_InputMethodEnabled, !on);
}

void TextPane::selectAll() {
    edits.selectAll();
    changed(false, false); // the lines shown stay: the user keeps their place
}

void TextPane::undo() {
    if (!readOnly && edits.undo()) {
        changed(true, true);
    }
}

void TextPane::redo() {
    if (!readOnly && edits.redo()) {
        changed(true, true);
    }
}

void TextPane::copy() const {
    if (edits.hasSelection()) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(edits.selectedText()));
    }
}

void TextPane::cut() {
    if (readOnly || !edits.hasSelection()) {
        return;
    }
    copy();
    deleteSelection();
}

void TextPane::paste() {
    if (!readOnly) {
        insertFrom(QGuiApplication::clipboard()->mimeData());
    }
}

void TextPane::deleteSelection() {
    if (!readOnly && edits.hasSelection()) {
        edits.replaceSelection(std::string());
        changed(true, true);
    }
}

void TextPane::insertFrom(const QMimeData* source) {
    if (source == nullptr) {
        return;
    }
    const QStringList files = localFilesOf(source);
    if (!files.isEmpty()) {
        emit filesDropped(files);
        return;
    }
    const QString text = textOf(source);
    if (text.isEmpty()) {
        return;
    }
    // A large paste takes a moment: say so with the cursor.
    const WaitCursor wait;
    if (static_cast<std::size_t>(text.size()) < longText) {
        edits.replaceSelection(paneLines(text));
    } else if (edits.selectionStart() == 0 && edits.selectionEnd() == edits.size()) {
        edits.replaceSelection(awayFromTheWindow([&] { return Indexed(paneLines(text)); }));
    } else {
        edits.replaceSelection(awayFromTheWindow([&] { return paneLines(text); }));
    }
    changed(true, true);
}

void TextPane::typeText(const QString& text) {
    if (readOnly || text.isEmpty()) {
        return;
    }
    edits.type(paneLines(text), now());
    changed(true, true);
}

void TextPane::select(std::size_t anchor, std::size_t caret) {
    edits.select(std::min(anchor, edits.size()), std::min(caret, edits.size()));
    changed(false, true);
}

void TextPane::goToLine(int line) {
    if (line < 1 || static_cast<std::size_t>(line) > edits.lineCount()) {
        return;
    }
    const auto index = static_cast<std::size_t>(line - 1);
    edits.select(edits.lineStart(index), edits.lineStart(index));
    const std::size_t half = visibleLines() / 2;
    scrollTo(index > half ? index - half : 0, 0);
    chosen = index;
    chosenRevision = edits.revision();
    changed(false, false);
}

std::optional<std::size_t> TextPane::chosenLine() const {
    // The tint belongs to the text the report was made of.
    if (chosen && chosenRevision == edits.revision()) {
        return chosen;
    }
    return std::nullopt;
}

void TextPane::setMarkedLines(workbench::LineMarks lines, const QColor& colour,
                              const QColor& changedColour) {
    edits.setMarks(std::move(lines));
    markBackground = colour;
    changedBackground = changedColour;
    viewport()->update();
    margin->update();
}

// ---- Scrolling ----

std::size_t TextPane::firstVisibleLine() const {
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

std::size_t TextPane::firstVisibleColumn() const {
    return static_cast<std::size_t>(horizontalScrollBar()->value());
}

std::size_t TextPane::visibleLines() const {
    return static_cast<std::size_t>(std::max(1, viewport()->height() / lineHeight));
}

std::size_t TextPane::visibleColumns() const {
    return static_cast<std::size_t>(std::max(1, (viewport()->width() - textPadding) / charWidth));
}

void TextPane::updateScrollBars() {
    const std::size_t lines = visibleLines();
    const std::size_t lastFirst = edits.lineCount() > lines ? edits.lineCount() - lines : 0;
    const std::size_t columns = visibleColumns();
    const std::size_t widest = edits.widestColumns() + 1; // the caret after the longest line
    const std::size_t lastColumn = widest > columns ? widest - columns : 0;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, static_cast<int>(std::min<std::size_t>(lastFirst, INT_MAX)));
    vertical->setPageStep(static_cast<int>(lines));
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, static_cast<int>(std::min<std::size_t>(lastColumn, INT_MAX)));
    horizontal->setPageStep(static_cast<int>(columns));
    horizontal->setSingleStep(1);
}

void TextPane::scrollTo(std::size_t line, std::size_t column) {
    updateScrollBars();
    verticalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(line, INT_MAX)));
    horizontalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(column, INT_MAX)));
}

void TextPane::ensureCursorVisible() {
    updateScrollBars();
    const std::size_t line = edits.lineOf(edits.caret());
    const std::size_t column = edits.columnOf(edits.caret());
    const std::size_t lines = visibleLines();
    const std::size_t columns = visibleColumns();
    std::size_t top = firstVisibleLine();
    if (line < top) {
        top = line;
    } else if (line >= top + lines) {
        top = line + 1 - lines;
    }
    std::size_t left = firstVisibleColumn();
    // Sideways by a third of the pane at a time, so that the text beside the caret shows.
    if (column < left) {
        left = column > columns / 3 ? column - columns / 3 : 0;
    } else if (column >= left + columns) {
        left = column + columns / 3 + 1 - columns;
    }
    scrollTo(top, left);
}

void TextPane::scrollContentsBy(int dx, int dy) {
    (void)dx;
    (void)dy;
    viewport()->update();
    margin->update();
}

void TextPane::changed(bool edited, bool showCaret) {
    // The margin first: its width for the line count decides how many columns are in view.
    updateMarginWidth();
    if (showCaret) {
        ensureCursorVisible();
    } else {
        updateScrollBars(); // within the text as it is now
    }
    viewport()->update();
    margin->update();
    if (edited && edits.revision() != shownRevision) {
        shownRevision = edits.revision();
        emit textChanged();
    }
}

// ---- Geometry ----

QRect TextPane::lineRect(std::size_t line) const {
    const auto row = static_cast<long long>(line) - static_cast<long long>(firstVisibleLine());
    return QRect(textPadding, static_cast<int>(row * lineHeight), charWidth, lineHeight);
}

QRect TextPane::cursorRect() const {
    const std::size_t caret = edits.caret();
    const QRect line = lineRect(edits.lineOf(caret));
    const auto column = static_cast<long long>(edits.columnOf(caret)) -
                        static_cast<long long>(firstVisibleColumn());
    return QRect(textPadding + static_cast<int>(column * charWidth), line.top(), 1, lineHeight);
}

std::size_t TextPane::offsetAt(QPoint point) const {
    const int y = point.y();
    const long long row = y >= 0 ? y / lineHeight : -1 - (-y - 1) / lineHeight;
    const long long line = std::clamp<long long>(static_cast<long long>(firstVisibleLine()) + row,
                                                 0, static_cast<long long>(edits.lineCount()) - 1);
    // The nearest boundary between two cells.
    const int x = point.x() - textPadding + charWidth / 2;
    const long long cells = x >= 0 ? x / charWidth : -1 - (-x - 1) / charWidth;
    const long long column =
        std::max<long long>(0, static_cast<long long>(firstVisibleColumn()) + cells);
    return edits.offsetAtColumn(static_cast<std::size_t>(line), static_cast<std::size_t>(column));
}

// ---- Drawing ----

void TextPane::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QRect area = event->rect();
    painter.fillRect(area, palette().color(QPalette::Base));
    const std::size_t first = firstVisibleLine();
    const int fromRow = std::max(0, area.top() / lineHeight);
    const int toRow = area.bottom() / lineHeight;
    // The selection shows while the pane has the focus, as the caret does.
    const bool focused = hasFocus();
    for (int row = fromRow; row <= toRow; ++row) {
        const std::size_t line = first + static_cast<std::size_t>(row);
        if (line >= edits.lineCount()) {
            break;
        }
        paintLine(painter, line, row * lineHeight, focused);
    }
    if (focused && !readOnly) {
        const QRect caret = cursorRect();
        if (!preedit.isEmpty()) {
            // What the input method composes, underlined at the caret.
            const QRect composing(caret.left(), caret.top(),
                                  charWidth * static_cast<int>(preedit.size()), lineHeight);
            painter.fillRect(composing, palette().color(QPalette::Base));
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(composing.left(), composing.top() + ascent, preedit);
            painter.drawLine(composing.bottomLeft(), composing.bottomRight());
        } else if (caret.right() >= 0) {
            painter.fillRect(caret, palette().color(QPalette::Text));
        }
    }
}

void TextPane::paintLine(QPainter& painter, std::size_t line, int top, bool showSelection) {
    const int width = viewport()->width();
    const workbench::LineMarks& marks = edits.marks();
    if (chosenLine() == line) {
        painter.fillRect(QRect(0, top, width, lineHeight), chosenLineBackground);
    } else if (marks.marked(line)) {
        painter.fillRect(QRect(0, top, width, lineHeight),
                         marks.changes(line) ? changedBackground : markBackground);
    }
    // The cells in view, tabs expanded to blanks: only they are turned into UTF-16.
    const std::size_t firstColumn = firstVisibleColumn();
    const std::size_t lastColumn = firstColumn + visibleColumns() + 1;
    const std::string_view text = edits.lineText(line);
    QString cells;
    bool ascii = true;
    std::size_t column = 0;
    for (std::size_t at = 0; at < text.size() && column < lastColumn;) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = std::min(sequenceLength(lead), text.size() - at);
        if (lead == '\t') {
            const std::size_t next = (column / workbench::EditBuffer::tabColumns + 1) *
                                     workbench::EditBuffer::tabColumns;
            for (; column < next; ++column) {
                if (column >= firstColumn) {
                    cells.append(QLatin1Char(' '));
                }
            }
        } else {
            if (column >= firstColumn) {
                cells.append(QString::fromUtf8(text.data() + at, static_cast<qsizetype>(length)));
                ascii = ascii && lead < 0x80;
            }
            ++column;
        }
        at += length;
    }
    const int left = textPadding;
    const auto drawCells = [&] {
        if (ascii) {
            painter.drawText(left, top + ascent, cells);
            return;
        }
        // Each code point in its own cell, whatever width the font gives its glyph.
        int x = left;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const qsizetype count = cells.at(i).isHighSurrogate() && i + 1 < cells.size() ? 2 : 1;
            painter.drawText(x, top + ascent, cells.mid(i, count));
            i += count - 1;
            x += charWidth;
        }
    };
    painter.setPen(palette().color(QPalette::Text));
    drawCells();
    if (!showSelection || !edits.hasSelection()) {
        return;
    }
    const std::size_t start = edits.lineStart(line);
    const std::size_t end = edits.lineEnd(line);
    const std::size_t from = edits.selectionStart();
    const std::size_t to = edits.selectionEnd();
    // The line break after the line is selected too when the selection goes on past it.
    if (to <= start || from > end || (from == end && to == end)) {
        return;
    }
    const std::size_t fromColumn = from <= start ? 0 : edits.columnOf(from);
    const std::size_t toColumn = to > end ? edits.columnOf(end) + 1 : edits.columnOf(to);
    const auto x = [&](std::size_t c) {
        return left +
               static_cast<int>((static_cast<long long>(c) - static_cast<long long>(firstColumn)) *
                                charWidth);
    };
    const QRect selected(QPoint(x(fromColumn), top), QPoint(x(toColumn) - 1, top + lineHeight - 1));
    painter.fillRect(selected, palette().color(QPalette::Highlight));
    painter.save();
    painter.setClipRect(selected);
    painter.setPen(palette().color(QPalette::HighlightedText));
    drawCells();
    painter.restore();
}

void TextPane::paintLineNumbers(QPaintEvent* event) {
    QPainter painter(margin);
    painter.fillRect(event->rect(), marginBackground);
    painter.setFont(font());
    const workbench::LineMarks& marks = edits.marks();
    const std::size_t first = firstVisibleLine();
    const int width = margin->width() - marginPadding;
    for (int top = 0; top <= event->rect().bottom(); top += lineHeight) {
        const std::size_t line = first + static_cast<std::size_t>(top / lineHeight);
        if (line >= edits.lineCount()) {
            break;
        }
        if (marks.marked(line)) {
            painter.fillRect(QRect(0, top, margin->width(), lineHeight),
                             marks.changes(line) ? changedBackground : markBackground);
        }
        painter.setPen(marginNumbers);
        painter.drawText(0, top, width, lineHeight, Qt::AlignRight, QString::number(line + 1));
    }
}

// ---- Input ----

bool TextPane::isOwnKey(const QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Undo) ||
        event->matches(QKeySequence::Redo) || event->matches(QKeySequence::SelectAll)) {
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Y:
        return modifiers == Qt::ControlModifier;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return !alt;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return !alt && !control;
    default:
        break;
    }
    // Typing: a printable text without Ctrl or Alt, or with both (AltGr on Windows).
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() && alt == control;
}

bool TextPane::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The pane's own keys go to the pane, not to a shortcut of the window.
        auto* key = static_cast<QKeyEvent*>(event);
        if (isOwnKey(key)) {
            key->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TextPane::keyPressEvent(QKeyEvent* event) {
    if (handleKey(event)) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool TextPane::handleKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    // Ctrl+Y redoes, as in the PLC editors and on Windows, beside Ctrl+Shift+Z.
    if (event->matches(QKeySequence::Redo) ||
        (event->key() == Qt::Key_Y && modifiers == Qt::ControlModifier) ||
        (event->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))) {
        redo();
        return true;
    }
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return true;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return true;
    }
    if (event->matches(QKeySequence::Copy) ||
        (event->key() == Qt::Key_Insert && modifiers == Qt::ControlModifier)) {
        copy();
        return true;
    }
    if (event->matches(QKeySequence::Cut) ||
        (event->key() == Qt::Key_Delete && modifiers == Qt::ShiftModifier)) {
        cut();
        return true;
    }
    if (event->matches(QKeySequence::Paste) ||
        (event->key() == Qt::Key_Insert && modifiers == Qt::ShiftModifier)) {
        paste();
        return true;
    }
    const auto go = [&](Move move, std::size_t lines = 1) {
        edits.move(move, shift, lines);
        changed(false, true);
        return true;
    };
    if (!alt) {
        switch (event->key()) {
        case Qt::Key_Left:
            return go(control ? Move::WordLeft : Move::Left);
        case Qt::Key_Right:
            return go(control ? Move::WordRight : Move::Right);
        case Qt::Key_Up:
            return go(Move::Up);
        case Qt::Key_Down:
            return go(Move::Down);
        case Qt::Key_Home:
            return go(control ? Move::DocumentStart : Move::LineStart);
        case Qt::Key_End:
            return go(control ? Move::DocumentEnd : Move::LineEnd);
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // The text moves by a page, and the caret with it: it stays where it was on screen.
            const std::size_t page = std::max<std::size_t>(1, visibleLines() - 1);
            const std::size_t first = firstVisibleLine();
            const bool up = event->key() == Qt::Key_PageUp;
            scrollTo(up ? (first > page ? first - page : 0) : first + page, firstVisibleColumn());
            return go(up ? Move::PageUp : Move::PageDown, page);
        }
        case Qt::Key_Backspace:
            if (!readOnly && !control) {
                edits.backspace(now());
                changed(true, true);
            }
            return true;
        case Qt::Key_Delete:
            if (!readOnly && !control) {
                edits.deleteForward(now());
                changed(true, true);
            }
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (control) {
                return false;
            }
            typeText(QStringLiteral("\n"));
            return true;
        default:
            break;
        }
    }
    // A chord of Alt or Ctrl is no typing: Alt+P must not insert "p" into a data block. Ctrl
    // and Alt together are AltGr on Windows, which types '@', '{' or '€' on many keyboards.
    const QString text = event->text();
    if (alt != control || text.isEmpty()) {
        return false;
    }
    // Tab moves the focus before the key comes here; the other control characters (Esc,
    // Ctrl+Backspace) type nothing.
    for (const QChar c : text) {
        if (!c.isPrint() && !c.isSurrogate()) {
            return false;
        }
    }
    typeText(text);
    return true;
}

void TextPane::inputMethodEvent(QInputMethodEvent* event) {
    if (readOnly) {
        event->ignore();
        return;
    }
    preedit = event->preeditString();
    if (!event->commitString().isEmpty()) {
        typeText(event->commitString());
    }
    viewport()->update();
    event->accept();
}

QVariant TextPane::inputMethodQuery(Qt::InputMethodQuery query) const {
    const std::size_t caret = edits.caret();
    const std::size_t start = edits.lineStart(edits.lineOf(caret));
    switch (query) {
    case Qt::ImEnabled:
        return !readOnly;
    case Qt::ImCursorRectangle:
        return QRectF(cursorRect());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return static_cast<int>(edits.utf16Offset(caret) - edits.utf16Offset(start));
    case Qt::ImAnchorPosition: {
        const std::size_t anchor =
            std::clamp(edits.anchor(), start, edits.lineEnd(edits.lineOf(caret)));
        return static_cast<int>(edits.utf16Offset(anchor) - edits.utf16Offset(start));
    }
    case Qt::ImSurroundingText:
        return QString::fromUtf8(edits.lineText(edits.lineOf(caret)));
    case Qt::ImCurrentSelection:
        return edits.selectionEnd() - edits.selectionStart() < 4096
                   ? QString::fromStdString(edits.selectedText())
                   : QString();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine | Qt::ImhNoPredictiveText);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void TextPane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const std::size_t offset = offsetAt(event->position().toPoint());
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    edits.select(extend ? edits.anchor() : offset, offset);
    dragging = true;
    dragPoint = event->position().toPoint();
    changed(false, true);
}

void TextPane::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging || !event->buttons().testFlag(Qt::LeftButton)) {
        return;
    }
    dragPoint = event->position().toPoint();
    // Dragged past an edge, the text scrolls along as the caret follows the pointer, and goes
    // on scrolling while the pointer stays out there.
    if (viewport()->rect().contains(dragPoint)) {
        dragScroll.stop();
    } else if (!dragScroll.isActive()) {
        dragScroll.start(50, this);
    }
    const std::size_t offset = offsetAt(dragPoint);
    if (offset != edits.caret()) {
        edits.select(edits.anchor(), offset);
        changed(false, true);
    }
}

void TextPane::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging = false;
        dragScroll.stop();
    }
}

void TextPane::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The word under the pointer: the cell it is in, not the nearest boundary.
    const QPoint at = event->position().toPoint() - QPoint(charWidth / 2, 0);
    edits.selectWordAt(offsetAt(at));
    dragging = false;
    changed(false, true);
}

void TextPane::timerEvent(QTimerEvent* event) {
    if (event->timerId() != dragScroll.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    if (!dragging) {
        dragScroll.stop();
        return;
    }
    // A line or a column on past the edge, and the caret with it.
    const QRect inside = viewport()->rect();
    const long long line =
        static_cast<long long>(firstVisibleLine()) + (dragPoint.y() < inside.top()      ? -1
                                                      : dragPoint.y() > inside.bottom() ? 1
                                                                                        : 0);
    const long long column =
        static_cast<long long>(firstVisibleColumn()) + (dragPoint.x() < inside.left()    ? -1
                                                        : dragPoint.x() > inside.right() ? 1
                                                                                         : 0);
    scrollTo(static_cast<std::size_t>(std::max<long long>(0, line)),
             static_cast<std::size_t>(std::max<long long>(0, column)));
    edits.select(edits.anchor(), offsetAt(dragPoint));
    changed(false, false);
}

void TextPane::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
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

void TextPane::contextMenuEvent(QContextMenuEvent* event) {
    setFocus(Qt::PopupFocusReason);
    QMenu menu(this);
    const bool editable = !readOnly;
    const bool selection = edits.hasSelection();
    const auto add = [&](const QString& caption, bool enabled, auto&& what) {
        QAction* action = menu.addAction(caption);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, what);
    };
    add(tr("&Undo"), editable && edits.canUndo(), [this] { undo(); });
    add(tr("&Redo"), editable && edits.canRedo(), [this] { redo(); });
    menu.addSeparator();
    add(tr("Cu&t"), editable && selection, [this] { cut(); });
    add(tr("&Copy"), selection, [this] { copy(); });
    add(tr("&Paste"),
        editable && QGuiApplication::clipboard()->mimeData() != nullptr &&
            (QGuiApplication::clipboard()->mimeData()->hasText() ||
             QGuiApplication::clipboard()->mimeData()->hasHtml()),
        [this] { paste(); });
    add(tr("Delete"), editable && selection, [this] { deleteSelection(); });
    menu.addSeparator();
    add(tr("Select All"), edits.size() > 0, [this] { selectAll(); });
    menu.exec(event->globalPos());
}

void TextPane::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!localFilesOf(data).isEmpty() || (!readOnly && (data->hasText() || data->hasHtml()))) {
        event->acceptProposedAction();
    }
}

void TextPane::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
}

void TextPane::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (localFilesOf(data).isEmpty()) {
        // A dropped text goes where it is dropped.
        const std::size_t at = offsetAt(event->position().toPoint());
        edits.select(at, at);
    }
    event->acceptProposedAction();
    insertFrom(data);
}

void TextPane::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateMarginWidth();
    updateScrollBars();
}

void TextPane::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The cells and the numbers grow and shrink with the zoom.
        measureFont();
        updateMarginWidth();
        updateScrollBars();
        viewport()->update();
    }
}

void TextPane::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    dragging = false;
    dragScroll.stop();
    // The selection and the caret hide: QWidget repaints the pane, its viewport too, as the
    // focus comes and goes.
}
