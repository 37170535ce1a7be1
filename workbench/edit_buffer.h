// The editing core of a text pane that draws its lines itself: the text once, as UTF-8 lines
// joined by '\n', with an index of where each line starts; the caret and the selection's other
// end (the anchor) as byte offsets; edits, caret moves, an undo and redo history, and the
// marked lines following the edits. No toolkit: a view turns keys, clicks and messages into
// these calls and draws what it reads back.
//
// A large text stays cheap: setting it is one pass over its bytes, an edit one move of the
// bytes after it and one shift of the line starts after it. Every offset a caller gets back
// is at the start of a code point; an offset inside a UTF-8 sequence given by a caller is
// taken back to the start of its code point.
//
// The history holds edit records, each with the one text that brings back what the edit
// replaced: undoing a record swaps it for the text it takes out, which is then the record to
// redo. Typed characters, Backspace and Delete in a row make one record (a typed run) until
// the caret moves, a pause of `typingPauseMs`, or any other edit.
#pragma once

#include "line_marks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace workbench {

class EditBuffer {
  public:
    // A pause this long ends a run of typing.
    static constexpr std::uint64_t typingPauseMs = 1000;
    // Tab stops every this many columns, as a Windows EDIT sets them.
    static constexpr std::size_t tabColumns = 8;
    // The history forgets its oldest records once their texts hold more than this many bytes,
    // or once there are more than `mostSteps` of them; the newest record always stays.
    static constexpr std::size_t mostHistoryBytes = std::size_t{64} << 20;
    static constexpr std::size_t mostSteps = 1000;

    enum class Move {
        Left,          // one code point back (a line break is one)
        Right,         // one code point on
        WordLeft,      // to the start of this word or the one before
        WordRight,     // to the start of the next word
        Up,            // a line up, at the column the vertical moves started from
        Down,          // a line down, likewise
        PageUp,        // `pageLines` lines up
        PageDown,      // `pageLines` lines down
        LineStart,     // Home
        LineEnd,       // End
        DocumentStart, // Ctrl+Home
        DocumentEnd,   // Ctrl+End
    };

    // A text with its line index made apart from the buffer (on a thread of its own, say),
    // which then takes the place of the whole text without a second pass over it.
    class Indexed {
      public:
        explicit Indexed(std::string text);
        const std::string& text() const { return text_; }

      private:
        friend class EditBuffer;
        std::string text_;
        std::vector<std::size_t> starts;
        std::size_t units = 0;
        std::size_t nonAscii = 0;
        std::size_t widest = 0;
    };

    EditBuffer() = default;
    explicit EditBuffer(std::string text) { setText(std::move(text), false); }

    const std::string& text() const { return text_; }
    std::size_t size() const { return text_.size(); }
    std::size_t lineCount() const { return starts.size(); }
    std::size_t lineStart(std::size_t line) const;
    // The offset of the line's end, before its '\n'.
    std::size_t lineEnd(std::size_t line) const;
    std::string_view lineText(std::size_t line) const;
    // The line that holds the offset (a '\n' belongs to the line it ends).
    std::size_t lineOf(std::size_t offset) const;

    // The display column of an offset in its line, tabs expanded; each code point a column.
    std::size_t columnOf(std::size_t offset) const;
    // The offset in the line nearest the column: a click or a vertical move lands there. A
    // column inside a tab lands before the tab in its left half, after it in its right half.
    std::size_t offsetAtColumn(std::size_t line, std::size_t column) const;
    // The columns of the widest line so far: lines that an edit shortens leave it as it was.
    std::size_t widestColumns() const { return widest; }

    std::size_t caret() const { return caret_; }
    std::size_t anchor() const { return anchor_; }
    std::size_t selectionStart() const { return std::min(caret_, anchor_); }
    std::size_t selectionEnd() const { return std::max(caret_, anchor_); }
    bool hasSelection() const { return caret_ != anchor_; }
    std::string selectedText() const;

    // Replaces the whole text: `undoable` keeps the old text as a record of the history, else
    // the history starts afresh. The caret goes to the start; the marks go.
    void setText(std::string text, bool undoable);
    // Sets the anchor and the caret; ends a typed run.
    void select(std::size_t anchor, std::size_t caret);
    void selectAll() { select(0, text_.size()); }
    // The word (or the run of blanks, or the single other character) at the offset, selected.
    void selectWordAt(std::size_t offset);
    // Moves the caret; `extend` keeps the anchor where it is (Shift held). `pageLines` is how
    // many lines a page holds. Without `extend`, Left and Right with a selection go to its
    // start and its end.
    void move(Move move, bool extend, std::size_t pageLines = 1);

    // A typed text in place of the selection, `now` in milliseconds of any steady clock.
    void type(std::string_view text, std::uint64_t now);
    // Backspace and Delete: the selection, or the code point (line break) before or after.
    void backspace(std::uint64_t now);
    void deleteForward(std::uint64_t now);
    // The selection replaced by a text as one record of its own (a paste, a cut, a clear).
    // A text that replaces the whole text is taken over, not copied again.
    void replaceSelection(std::string text, bool undoable = true);
    // The same with a text indexed beforehand: in place of the whole text it goes in at once.
    void replaceSelection(Indexed text, bool undoable = true);

    bool canUndo() const { return !undoSteps.empty(); }
    bool canRedo() const { return !redoSteps.empty(); }
    // False when there was nothing to undo (redo).
    bool undo();
    bool redo();
    void forgetHistory();
    std::size_t historyBytes() const { return heldBytes; }
    // The bytes the buffer holds: its text, its line index and its history's texts.
    std::size_t memoryUse() const {
        return text_.capacity() + starts.capacity() * sizeof(std::size_t) + heldBytes;
    }
    // Ends a typed run: the next typing is a record of its own.
    void endTypedRun() { typing = false; }

    // The text in UTF-16 units with every line break as CR LF (two units): a Windows EDIT's
    // measure of its text and of its positions.
    std::size_t utf16Length() const { return units; }
    std::size_t utf16Offset(std::size_t offset) const;
    // The byte offset of a UTF-16 position; one within a CR LF or a surrogate pair is taken
    // to the start of its line break or character, one past the end to the end.
    std::size_t offsetOfUtf16(std::size_t position) const;

    // The marked lines; lines inserted above a mark move it, a deleted line takes it along.
    void setMarks(LineMarks marks);
    const LineMarks& marks() const { return marks_; }

    // Counts the edits (each change of the text): a view keeps what belongs to one text, such
    // as a tinted line, only while it stays the same.
    std::uint64_t revision() const { return revision_; }

    // The vertical moves keep this column; a view sets it where a click puts the caret.
    std::size_t goalColumn() const { return goal; }

  private:
    struct Step {
        std::size_t at = 0;          // where the record's range starts
        std::size_t length = 0;      // the bytes it covers in the text as it is now
        std::string text;            // what undoing it puts back in their place
        std::size_t caretBefore = 0; // the selection before the edit, which its undo restores
        std::size_t anchorBefore = 0;
    };

    // Replaces [from, to) by `text`: the one place where the text, the index, the counts and
    // the marks change. Returns the removed bytes when `keep`.
    std::string replace(std::size_t from, std::size_t to, std::string_view text, bool keep);
    // The whole text replaced by an indexed one; returns the old text.
    std::string takeWhole(Indexed&& indexed);
    // After the selection was replaced: the record of the history, the caret after the text.
    void replaced(std::size_t from, std::size_t length, std::string removed,
                  std::size_t caretBefore, std::size_t anchorBefore, bool undoable);
    // An edit by typing: merged into the last record when it continues a typed run.
    void typedEdit(std::size_t from, std::size_t to, std::string_view text, std::uint64_t now);
    void record(Step step);
    void dropOldSteps();
    bool apply(std::vector<Step>& from, std::vector<Step>& to, bool undoing);
    std::size_t codePointStart(std::size_t offset) const;
    std::size_t nextCodePoint(std::size_t offset) const;
    std::size_t previousCodePoint(std::size_t offset) const;
    std::size_t wordLeft(std::size_t offset) const;
    std::size_t wordRight(std::size_t offset) const;
    void setCaret(std::size_t caret, bool extend, bool keepGoal = false);
    std::size_t lineColumns(std::size_t line) const;

    std::string text_;
    std::vector<std::size_t> starts{0}; // the offset where each line starts
    std::size_t units = 0;              // utf16Length()
    std::size_t nonAscii = 0;           // bytes of 0x80 and up: none, and offsets convert fast
    std::size_t widest = 0;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    std::size_t goal = 0; // the column of the vertical moves
    LineMarks marks_;
    std::vector<Step> undoSteps;
    std::vector<Step> redoSteps;
    std::size_t heldBytes = 0; // the texts of both histories
    bool typing = false;       // the last record is a typed run that may go on
    std::uint64_t lastTyped = 0;
    std::uint64_t revision_ = 0;
};

} // namespace workbench
