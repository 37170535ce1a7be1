// A text pane of the main window: a plain-text editor with line numbers in its left margin
// and shaded lines, that types only what a key means as text, takes dropped files and text,
// and zooms with its neighbour.
#pragma once

#include "line_marks.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextCursor>
#include <cstddef>
#include <string_view>
#include <vector>

class QMimeData;

// The local files a drag or a paste carries.
QStringList localFilesOf(const QMimeData* data);

class TextPane : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit TextPane(QWidget* parent = nullptr);

    // A pane as in the PLC editor, at a fixed place: fixed-pitch font, long lines scroll
    // instead of wrapping, and Tab moves the focus, so tab characters come in only by pasting.
    static TextPane* designed(QWidget* parent, const QString& objectName, const QRect& geometry);
    // Sets the design's pane font at the character height of that zoom step, within the
    // design's range; tab stops stay eight characters apart, so that tab-aligned comments
    // line up as exported.
    void setZoomStep(int step);

    // Shows or hides the line numbers in the left margin.
    void setLineNumbersVisible(bool visible);
    // The width of the line-number margin: room for the highest number of the pane.
    int lineNumberWidth() const;
    // A text of about `lines` lines is about to go in: the margin takes its width for them
    // now, while the document is as it was. A change of the viewport's width once they are in
    // would lay out every line again, with a QTextLayout kept for each (some 260 bytes a
    // line, in both panes). textIn() once it is in.
    void textComing(qsizetype lines);
    void textIn();
    // Puts `text` in place of the cursor's selection as one undo step; a long text goes in
    // pieces of whole lines with the window repainting between them (the user's input waits).
    void insertInPieces(QTextCursor& cursor, const QString& text);
    // The same of a text in UTF-8, each piece converted as it goes in: a long text is never
    // held in UTF-16 beside the document's own copy.
    void insertInPieces(QTextCursor& cursor, std::string_view utf8);

    // Puts the cursor at the start of the 1-based line, scrolls it into the middle of the pane
    // and marks the line, so that it shows while the focus is elsewhere.
    void goToLine(int line);

    // Shades the marked lines across the pane, under their text, in place of the lines it
    // shaded: a line whose value changes in `changedColour`, the others in `colour`. The
    // shading is the pane's own, not the document's: it leaves the undo history alone. Lines
    // the user inserts or deletes move the marked lines along; a marked line the user deletes
    // loses its mark.
    void setMarkedLines(workbench::LineMarks lines, const QColor& colour,
                        const QColor& changedColour);
    // The shaded lines, in line order, and those of them in the second shade.
    const std::vector<std::size_t>& markedLines() const { return marked.lines; }
    const std::vector<std::size_t>& changedLines() const { return marked.changed; }
    QColor markColour() const { return markBackground; }
    QColor changedMarkColour() const { return changedBackground; }

  signals:
    // Local files were dropped onto the pane; they are not inserted as text.
    void filesDropped(const QStringList& paths);
    // Ctrl and the wheel: one step in (positive) or out (negative).
    void zoomRequested(int steps);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    friend class LineNumberMargin;
    void paintLineNumbers(QPaintEvent* event);
    void updateMarginWidth();
    void updateMargin(const QRect& rect, int dy);
    void paintMarks(const QRect& area);
    void followEdit(int position, int removed, int added);

    QWidget* margin = nullptr;
    bool showLineNumbers = true;
    int wheelAngle = 0;        // the wheel's turn not yet spent on a zoom step
    qsizetype comingLines = 0; // the margin's room while a text goes in
    workbench::LineMarks marked;
    QColor markBackground;
    QColor changedBackground;
    int knownBlocks = 1; // the document's line count before its latest change
};
