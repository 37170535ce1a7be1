// A text pane of the main window: a window class of our own over the toolkit-free editing
// core (workbench::EditBuffer), which holds the text once, as UTF-8. The pane draws only the
// lines in view, so a text of tens of megabytes goes in, out and through an edit at once,
// within one message, where an EDIT laid out every line for seconds.
//
// It looks and answers as the multi-line EDIT it replaces: line numbers in its left margin
// with the marked lines shaded (a line whose value changes in a deeper shade) and the line
// chosen in the report tinted, no word wrap, tabs every 8 columns, the caret, the selection in
// the system's highlight colours while the pane has the focus, both scroll bars and the wheel
// (with Ctrl it zooms), the keys, the mouse and the clipboard of an EDIT, and its context
// menu. It takes the EDIT messages that the window, the tests and automation send
// (WM_GETTEXT, EM_GETSEL, EM_LINEINDEX, ...), with positions in UTF-16 units and CR LF line
// breaks as an EDIT counts them, asks its parent for its colours with WM_CTLCOLOREDIT, and
// tells it of the user's edits with EN_CHANGE.
//
// Undo and redo go many steps deep (Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z); a run of typing is one
// step, up to a pause or a move of the caret.
#pragma once

#include "edit_buffer.h"
#include "line_marks.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

class TextPane {
  public:
    // Ctrl and the wheel over the pane: one step in (positive) or out (negative).
    std::function<void(int steps)> onZoom;

    TextPane(HWND parent, int id, const RECT& bounds);
    ~TextPane();
    TextPane(const TextPane&) = delete;
    TextPane& operator=(const TextPane&) = delete;

    HWND handle() const { return window; }
    const workbench::EditBuffer& buffer() const { return edits; }

    // The text, UTF-8 lines joined by '\n'.
    const std::string& text() const { return edits.text(); }
    // Replaces the text; `undoable` keeps the old text on the undo history (Ctrl+Z brings it).
    void setText(std::string_view utf8, bool undoable);
    // Replaces the selection as a paste does (any line break taken as one), undoably.
    void paste(std::wstring_view text);

    // Marks these 0-based lines, shaded; lines the user inserts or deletes move them along.
    void setMarks(workbench::LineMarks lines);
    const std::vector<std::size_t>& marks() const { return edits.marks().lines; }
    const std::vector<std::size_t>& changedMarks() const { return edits.marks().changed; }
    void setLineNumbers(bool visible);
    // The pane's font (the pane does not own it).
    void setFont(HFONT font);
    void setBounds(const RECT& bounds);
    // Selects the 1-based line, scrolls it to the middle of the pane and tints it until the
    // text changes; `focus` moves the keyboard focus to the pane as well.
    void goToLine(std::size_t line, bool focus = true);
    // The 0-based line tinted as chosen, if any.
    std::optional<std::size_t> chosenLine() const;
    // Selects the whole text; the pane keeps showing the lines it showed.
    void selectAll();
    // Whether the program is setting the text (no edit of the user's: no EN_CHANGE comes).
    bool changingText() const { return settingText; }

    // What the pane shows: its first line and column, and how many of each fit.
    std::size_t firstVisibleLine() const { return firstLine; }
    std::size_t firstVisibleColumn() const { return firstColumn; }
    std::size_t visibleLines() const;
    std::size_t visibleColumns() const;
    // Where the text starts, right of the line numbers, in client pixels.
    int textLeft() const;

  private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // The EDIT messages (text_pane_messages.cpp), and DefWindowProc for the rest.
    LRESULT editMessage(UINT message, WPARAM wParam, LPARAM lParam);

    bool readOnly() const;
    void measureFont();
    void keyDown(WPARAM key);
    void character(wchar_t c);
    void mouseDown(LPARAM at, bool extend);
    void mouseMoved(LPARAM at);
    void wheel(int delta, bool zoom);
    void scroll(int bar, WORD request);
    void contextMenu(LPARAM at);
    // The text offset under a point of the client area.
    std::size_t offsetAt(int x, int y) const;
    POINT pointOf(std::size_t offset) const;

    void copy() const;
    void cut();
    void pasteClipboard();
    void clear();
    void undo();
    void redo();
    // After any change of the text, the selection or the view: the scroll bars, the caret,
    // the drawing; `edited` tells the parent too (EN_CHANGE).
    void changed(bool edited, bool showCaret);
    void scrollTo(std::size_t line, std::size_t column);
    void scrollCaretIntoView();
    void updateScrollBars();
    void placeCaret();
    void notify(WORD code);
    void placeComposition();
    void paint(HDC dc, const RECT& area);

    HWND window = nullptr;
    HFONT font = nullptr;
    workbench::EditBuffer edits;
    bool lineNumbers = true;
    bool settingText = false;
    bool modified = false;
    bool dragging = false;
    bool caretMade = false;
    int lineHeight = 16;
    int charWidth = 8;
    int digitWidth = 8;
    int wheelDelta = 0;
    int zoomDelta = 0;
    std::size_t firstLine = 0;
    std::size_t firstColumn = 0;
    wchar_t highSurrogate = 0; // the first half of a character typed in two WM_CHARs
    std::optional<std::size_t> chosen;
    std::uint64_t chosenRevision = 0;
};
