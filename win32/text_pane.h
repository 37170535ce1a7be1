// A text pane of the main window: a multi-line EDIT with line numbers in its left margin, the
// numbers of marked lines shaded, no word wrap, no limit on its length. Text comes in with CR
// LF line breaks only; a paste is taken as Unicode text, its line breaks made CR LF.
//
// The pane keeps an undo history of its own, many steps deep, and a redo history (Ctrl+Y or
// Ctrl+Shift+Z): the EDIT's own undo has one step, which also merges typing with the paste
// before it, and no redo. A run of typing is one step, up to a pause or a move of the caret.
// As in any editor, the selection shows only while the pane has the focus.
//
// A long text goes into the EDIT a piece of whole lines at a time, with the window's messages
// read between the pieces, so that the window keeps repainting (the EDIT lays out every line
// it is given, which under wine takes tens of microseconds a line). Meanwhile the window takes
// no input; it is told the progress, and a paste or the result of a run can be cancelled:
// a paste leaves the text as it was, a result leaves the pane empty (as its "clear text"
// would, and undo brings it back).
#pragma once

#include "line_marks.h"

#include <cstddef>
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
    // A long text going in: `done` of `total` UTF-16 units so far, and whether it can be
    // cancelled (cancelFill()); called once more with done == total at the end.
    std::function<void(std::size_t done, std::size_t total, bool cancellable)> onProgress;
    // Texts up to this many UTF-16 units go in at once.
    static constexpr std::size_t pieceUnits = std::size_t{1} << 16;

    TextPane(HWND parent, int id, const RECT& bounds);
    TextPane(const TextPane&) = delete;
    TextPane& operator=(const TextPane&) = delete;

    HWND handle() const { return edit; }

    // The text, UTF-8 lines joined by '\n'.
    std::string text() const;
    // Replaces the text; `undoable` keeps it on the EDIT's undo (Ctrl+Z brings the old text).
    void setText(std::string_view utf8, bool undoable);
    // Replaces the selection as a paste does (line breaks made CR LF), undoably.
    void paste(std::wstring_view text);

    // Marks these 0-based lines, shaded; lines the user inserts or deletes move them along.
    // The marked lines, a line whose value changes in a deeper shade.
    void setMarks(workbench::LineMarks lines);
    const std::vector<std::size_t>& marks() const { return marked.lines; }
    const std::vector<std::size_t>& changedMarks() const { return marked.changed; }
    void setLineNumbers(bool visible);
    // The pane's font (the pane does not own it).
    void setFont(HFONT font);
    void setBounds(const RECT& bounds);
    // Selects the 1-based line, scrolls it to the middle of the pane and tints it until the
    // text changes; `focus` moves the keyboard focus to the pane as well.
    void goToLine(std::size_t line, bool focus = true);
    // The 0-based line tinted as chosen, if any.
    std::optional<std::size_t> chosenLine() const { return chosen; }
    // Selects the whole text; the pane keeps showing the lines it showed.
    void selectAll();
    // Whether the text is being set by the program or fed in pieces (its EN_CHANGE is no edit
    // of the user's; the pane tells the window of the change once it is whole).
    bool changingText() const { return settingText || feeding; }
    // Asks a long text that is going in to stop, where it can (see onProgress).
    void cancelFill() { cancelled = true; }

  private:
    static LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paintMargin();
    void updateMargin();
    void pasteClipboard();
    // Notes the text before a change, so that undo brings it back. Typing, Backspace and
    // Delete in a row make one step.
    void rememberBefore(bool typing);
    void undo();
    void redo();
    // An edit of the text that a message is about to make, as far as it is known before.
    struct PendingEdit {
        workbench::LineEdit lines; // its new last line still unknown
        long long linesBefore = 0;
        unsigned marksSet = 0; // marksSet when it was noted
    };
    // Before a message that may change the text: the lines it will replace, from the
    // selection (or the line break that Backspace or Delete takes); nothing when no marked
    // line can move.
    std::optional<PendingEdit> noteEdit(UINT message, WPARAM wParam) const;
    // After it: moves the marks as the edit moved their lines.
    void followEdit(const PendingEdit& pending);
    // Puts `text` into the EDIT as the user's own change, the caret where it starts to differ
    // from the text it replaces.
    void restore(const std::wstring& text);
    // Puts `text` in place of the selection, in pieces when it is long; false when it was
    // cancelled (the pane then holds what went in so far, from where the selection started).
    bool feed(std::wstring_view text, bool cancellable);
    // Empties the EDIT, in pieces when its text is long.
    void empty();
    // Tells the window that the text changed as the user's own edit; `later` posts it, for a
    // change made while the window is inside its own work.
    void tellChanged(bool later);

    HWND edit = nullptr;
    HFONT font = nullptr;
    workbench::LineMarks marked;
    unsigned marksSet = 0; // how many times setMarks() was called
    bool lineNumbers = true;
    int margin = 0;
    int wheelDelta = 0;
    // The first visible line and the line count the margin was last drawn for.
    long long shownFirst = -1;
    long long shownCount = -1;
    bool settingText = false;
    std::vector<std::wstring> history; // earlier texts, the last one first undone
    std::size_t historyChars = 0;
    std::vector<std::wstring> undone; // texts undo left, the last one first redone; a new
                                      // change forgets them
    bool typingRun = false;
    unsigned long long lastTyped = 0; // when the run's last character came, in ms
    std::optional<std::size_t> chosen;
    bool feeding = false;
    bool cancelled = false;
};
