// A text pane of the main window over the toolkit-free editing core (workbench::EditBuffer),
// which holds the text once, as UTF-8 lines. The pane draws only the lines in view, so a text
// of tens of megabytes goes in, out and through an edit without laying out every line, as a
// QPlainTextEdit would (with a block record, a layout and UTF-16 text for each line).
//
// It looks and answers as the plain-text editor it replaces: line numbers in its left margin,
// the marked lines shaded in two shades (a line whose value changes in the deeper one), the
// line chosen in the report tinted, no word wrap, tabs every 8 columns, the caret, the
// selection in the palette's highlight colours while the pane has the focus, both scroll bars,
// the wheel (with Ctrl it zooms), the keys, the mouse, the clipboard as plain text, input
// methods, dropped files and text, and a context menu. Tab moves the focus on: tab characters
// come in by pasting only. Undo and redo go many steps deep; a run of typing is one step.
#pragma once

#include "edit_buffer.h"
#include "line_marks.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QMimeData;

// The local files a drag or a paste carries.
QStringList localFilesOf(const QMimeData* data);

class TextPane : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit TextPane(QWidget* parent = nullptr);

    // A pane as in the PLC editor, at a fixed place: fixed-pitch font and both scroll bars.
    static TextPane* designed(QWidget* parent, const QString& objectName, const QRect& geometry);
    // Sets the design's pane font at the character height of that zoom step, within the
    // design's range; every character is a cell of the font's width.
    void setZoomStep(int step);

    // Shows or hides the line numbers in the left margin.
    void setLineNumbersVisible(bool visible);
    // The width of the line-number margin: room for the highest number of the pane.
    int lineNumberWidth() const;

    // The text, UTF-8 lines joined by '\n', and the core that holds it.
    const std::string& text() const { return edits.text(); }
    const workbench::EditBuffer& buffer() const { return edits; }
    bool isEmpty() const { return edits.size() == 0; }
    // Replaces the whole text: `undoable` keeps the old one on the history (Ctrl+Z brings it
    // back), else the history starts afresh. The caret goes to the start, the marks go.
    void setText(std::string utf8, bool undoable);
    // The same from UTF-16, with a fresh history, as a program sets a plain-text editor's text.
    void setPlainText(const QString& text);
    // Empties the pane, the history too.
    void clear() { setText(std::string(), false); }
    QString toPlainText() const;

    bool isReadOnly() const { return readOnly; }
    void setReadOnly(bool on);

    // The edits of the keys and the context menu.
    void selectAll();
    void undo();
    void redo();
    void copy() const;
    void cut();
    void paste();
    void deleteSelection();
    // Puts the selection's other end and the caret at byte offsets of the text.
    void select(std::size_t anchor, std::size_t caret);
    // Scrolls the caret into view.
    void ensureCursorVisible();

    // What the pane shows: its first line and column, and how many whole lines fit.
    std::size_t firstVisibleLine() const;
    std::size_t firstVisibleColumn() const;
    std::size_t visibleLines() const;
    // The caret's rectangle, and that of a line's first cell, in the viewport's pixels.
    QRect cursorRect() const;
    QRect lineRect(std::size_t line) const;
    // The text offset under a point of the viewport.
    std::size_t offsetAt(QPoint point) const;

    // Puts the caret at the start of the 1-based line, scrolls it into the middle of the pane
    // and tints the line until the text changes, so that it shows while the focus is
    // elsewhere.
    void goToLine(int line);
    // The 0-based line tinted as chosen, if any.
    std::optional<std::size_t> chosenLine() const;

    // Shades the marked lines, under their text and in the margin, in place of the lines it
    // shaded: a line whose value changes in `changedColour`, the others in `colour`. Lines the
    // user inserts or deletes move the marks along; a marked line the user deletes loses its
    // mark. The shading leaves the undo history alone.
    void setMarkedLines(workbench::LineMarks lines, const QColor& colour,
                        const QColor& changedColour);
    // The shaded lines, in line order, and those of them in the second shade.
    const std::vector<std::size_t>& markedLines() const { return edits.marks().lines; }
    const std::vector<std::size_t>& changedLines() const { return edits.marks().changed; }
    QColor markColour() const { return markBackground; }
    QColor changedMarkColour() const { return changedBackground; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  signals:
    // The text changed, by the user or by the program.
    void textChanged();
    // Local files were dropped onto the pane; they are not inserted as text.
    void filesDropped(const QStringList& paths);
    // Ctrl and the wheel: one step in (positive) or out (negative).
    void zoomRequested(int steps);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    friend class LineNumberMargin;
    void paintLineNumbers(QPaintEvent* event);
    void paintLine(QPainter& painter, std::size_t line, int top, bool showSelection);
    // The pane's own keys; false for a key it leaves to the window.
    bool handleKey(QKeyEvent* event);
    static bool isOwnKey(const QKeyEvent* event);
    void typeText(const QString& text);
    void insertFrom(const QMimeData* source);
    // After any change of the text, the selection or the view: the scroll bars, the drawing;
    // `edited` tells of a change of the text; `showCaret` scrolls the caret into view.
    void changed(bool edited, bool showCaret);
    void scrollTo(std::size_t line, std::size_t column);
    void updateScrollBars();
    void updateMarginWidth();
    void measureFont();
    std::size_t visibleColumns() const;
    std::uint64_t now() const;

    workbench::EditBuffer edits;
    QWidget* margin = nullptr;
    bool showLineNumbers = true;
    bool readOnly = false;
    bool dragging = false;
    QPoint dragPoint;       // where the pointer is during a drag
    QBasicTimer dragScroll; // scrolls while a drag holds the pointer past an edge
    int wheelAngle = 0;     // the wheel's turn not yet spent on a zoom step
    int lineHeight = 13;
    int charWidth = 7;
    int ascent = 10;
    QString preedit; // what an input method is composing at the caret
    QColor markBackground;
    QColor changedBackground;
    std::optional<std::size_t> chosen;
    std::uint64_t chosenRevision = 0;
    std::uint64_t shownRevision = 0; // the revision last told by textChanged
};
