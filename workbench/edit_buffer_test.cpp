/*
 * Drives EditBuffer through tables of user actions and compares what it tells with values worked
 * out anew from its text. A Case gives a start text and its Steps. `run` hands each Step's Action
 * to `play`, compares the buffer as drawn by `shown` with the string expected, then calls
 * `expectConsistent`, which rebuilds the line index, widths and UTF-16 measure by plain loops of
 * its own. The marks test has its own table but goes through `play` and `expectConsistent` too.
 * Tests of positions, columns and the history's bounds call the buffer directly, as they need
 * exact numbers or texts too large for the full check.
 */
#include "edit_buffer.h"

#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace workbench {
namespace {

using Move = EditBuffer::Move;

// The text with '|' at the caret and '^' at the anchor where they differ.
std::string shown(const EditBuffer& buffer) {
    std::string text = buffer.text();
    if (buffer.hasSelection()) {
        // The marker further back in the text goes in first, so the smaller offset still holds for
        // the second insert. With anchor 4 and caret 7 in "one two three", '|' goes in at 7 and
        // then '^' at 4: "one ^two| three". The other order would put '|' one byte too early.
        if (buffer.anchor() > buffer.caret()) {
            text.insert(buffer.anchor(), "^");
            text.insert(buffer.caret(), "|");
        } else {
            text.insert(buffer.caret(), "|");
            text.insert(buffer.anchor(), "^");
        }
    } else {
        text.insert(buffer.caret(), "|");
    }
    return text;
}

// The UTF-16 text of a Windows EDIT for these UTF-8 lines: each line break CR LF.
std::size_t utf16UnitsOf(std::string_view text) {
    // Expects whole, valid UTF-8 that starts at a code point, since it steps by the length the
    // lead byte tells and does not look at the bytes it skips. "é\n€" and a four-byte emoji count
    // 1 + 2 + 1 + 2 = 6.
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // Lead bytes below 0x80 stand alone, those below 0xE0 open two bytes, those below 0xF0
        // three, the rest four. A four-byte character is above U+FFFF, so it takes a surrogate
        // pair, two units, in the next line.
        const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        units += byte == '\n' ? 2 : length == 4 ? 2 : 1;
        at += length;
    }
    return units;
}

// The end of the text counts as a start, as a caret may stand there; testing it first also keeps
// the byte test to real characters. UTF-8 continuation bytes have the form 10xxxxxx, which the
// mask 0xC0 reduces to 0x80.
bool startsCodePoint(const std::string& text, std::size_t offset) {
    return offset == text.size() || (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

// Takes one line without its '\n' and counts from column 0, so it cannot be given a part from the
// middle of a line: a tab's width depends on what stands before it.
std::size_t columnsOf(std::string_view line) {
    std::size_t column = 0;
    for (const char c : line) {
        if (c == '\t') {
            // Goes to the next multiple of 8 and by at least one column: from 2 to 8, and from 8
            // to 16. So "cd\te" is 9 columns wide.
            column = (column / 8 + 1) * 8;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return column;
}

// Everything the buffer tells, checked against its text: the line index, the UTF-16 measure
// both ways, the caret and anchor on code points, the marks on lines of the text.
void expectConsistent(const EditBuffer& buffer, bool justSet = false) {
    // Pass `justSet` when the text has just been set and not edited since; it asks for the exact
    // widest line. The work grows with the square of the text's size, as each offset measures its
    // prefix again, so keep it to short texts.
    const std::string& text = buffer.text();
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            starts.push_back(i + 1);
        }
    }
    // Must stop here on a mismatch: the loops below ask the buffer for lines by this count, and a
    // wrong one would ask for lines it does not have. ASSERT_EQ leaves just this function, so the
    // caller goes on.
    ASSERT_EQ(buffer.lineCount(), starts.size());
    std::size_t widest = 0;
    for (std::size_t line = 0; line < starts.size(); ++line) {
        const std::size_t end = line + 1 < starts.size() ? starts[line + 1] - 1 : text.size();
        EXPECT_EQ(buffer.lineStart(line), starts[line]) << "line " << line;
        EXPECT_EQ(buffer.lineEnd(line), end) << "line " << line;
        EXPECT_EQ(buffer.lineText(line),
                  std::string_view(text).substr(starts[line], end - starts[line]));
        widest = std::max(widest, columnsOf(buffer.lineText(line)));
    }
    if (justSet) {
        EXPECT_EQ(buffer.widestColumns(), widest) << "of a text just set";
    } else {
        // An edit that shortens the widest line leaves the buffer's width as it was, so after
        // edits the true width is a lower bound.
        EXPECT_GE(buffer.widestColumns(), widest);
    }
    EXPECT_EQ(buffer.utf16Length(), utf16UnitsOf(text));
    // Runs to size() inclusive, as the offset after the last byte is a valid caret place and must
    // have a line too.
    for (std::size_t offset = 0; offset <= text.size(); ++offset) {
        const std::size_t line =
            static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                     starts.begin()) -
            1;
        EXPECT_EQ(buffer.lineOf(offset), line) << "offset " << offset;
        // The way to UTF-16 and back returns the same offset just at the start of a code point. An
        // offset inside a sequence is taken back to its start, and the prefix cut there would end
        // in half a character.
        if (startsCodePoint(text, offset)) {
            const std::size_t units = utf16UnitsOf(text.substr(0, offset));
            EXPECT_EQ(buffer.utf16Offset(offset), units) << "offset " << offset;
            EXPECT_EQ(buffer.offsetOfUtf16(units), offset) << "offset " << offset;
        }
    }
    EXPECT_LE(buffer.caret(), text.size());
    EXPECT_LE(buffer.anchor(), text.size());
    EXPECT_TRUE(startsCodePoint(text, buffer.caret()));
    EXPECT_TRUE(startsCodePoint(text, buffer.anchor()));
    const LineMarks& marks = buffer.marks();
    EXPECT_TRUE(std::is_sorted(marks.lines.begin(), marks.lines.end()));
    for (const std::size_t line : marks.lines) {
        EXPECT_LT(line, buffer.lineCount());
    }
    // `changed` has to be a subset of `lines`: an edit that drops or shifts a mark must do the
    // same in both lists.
    for (const std::size_t line : marks.changed) {
        EXPECT_TRUE(marks.marked(line)) << "changed line " << line << " not marked";
    }
}

// One step of a table: what the user (or the window) does.
struct Type {
    std::string text;
    // Times matter by their distance from the typing before: 1000 ms or more starts a new record.
    // Backspace and Delete carry one for the same reason, as they can go on with a typed run.
    std::uint64_t at = 0; // ms
};
struct Backspace {
    std::uint64_t at = 0;
};
struct Delete {
    std::uint64_t at = 0;
};
struct Go {
    Move move;
    bool extend = false;
    std::size_t pageLines = 1;
};
struct Select {
    // The anchor comes first, as in EditBuffer::select. Select{4, 2} in "abcdef" leaves the caret
    // before the anchor: "ab|cd^ef".
    std::size_t anchor, caret;
};
struct SelectWord {
    // A byte offset here, not a time as in Type, Backspace and Delete.
    std::size_t at;
};
struct Replace {
    std::string text;
};
// Has the same field as Replace but is a type of its own, so that `play` can tell which overload
// of replaceSelection to call.
struct ReplaceIndexed {
    std::string text;
};
struct SetText {
    std::string text;
    bool undoable;
};
struct Undo {};
struct Redo {};
using Action = std::variant<Type, Backspace, Delete, Go, Select, SelectWord, Replace,
                            ReplaceIndexed, SetText, Undo, Redo>;

struct Step {
    Action action;
    // Compared after the action, with '|' and '^' in place, so a step checks the text, the caret
    // and the anchor at once. An action that does nothing is tested by repeating the string of the
    // step before.
    std::string after; // shown()
};

void play(EditBuffer& buffer, const Action& action) {
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            // The branches must be `if constexpr`: the lambda is compiled once for each
            // alternative, and Undo, say, has no `text` that a plain `if` could compile.
            if constexpr (std::is_same_v<A, Type>) {
                buffer.type(a.text, a.at);
            } else if constexpr (std::is_same_v<A, Backspace>) {
                buffer.backspace(a.at);
            } else if constexpr (std::is_same_v<A, Delete>) {
                buffer.deleteForward(a.at);
            } else if constexpr (std::is_same_v<A, Go>) {
                buffer.move(a.move, a.extend, a.pageLines);
            } else if constexpr (std::is_same_v<A, Select>) {
                buffer.select(a.anchor, a.caret);
            } else if constexpr (std::is_same_v<A, SelectWord>) {
                buffer.selectWordAt(a.at);
            } else if constexpr (std::is_same_v<A, Replace>) {
                buffer.replaceSelection(a.text);
            } else if constexpr (std::is_same_v<A, ReplaceIndexed>) {
                // Indexed's constructor is explicit, so a plain string goes to the string overload
                // and the indexed one has to be asked for by name, as here.
                buffer.replaceSelection(EditBuffer::Indexed(a.text));
            } else if constexpr (std::is_same_v<A, SetText>) {
                buffer.setText(a.text, a.undoable);
            } else if constexpr (std::is_same_v<A, Undo>) {
                buffer.undo();
            } else {
                // Redo comes here as the one alternative left. A new alternative of Action needs a
                // branch above, or it would run as a redo without a word from the compiler. What
                // undo and redo return is dropped; tables see their effect by the text alone.
                buffer.redo();
            }
        },
        action);
}

struct Case {
    const char* name;
    // The buffer is made from this text, which leaves the caret at offset 0; a case that starts
    // elsewhere has to move it in its first step.
    std::string start;
    std::vector<Step> steps;
};

void run(const Case& c) {
    SCOPED_TRACE(c.name);
    // Each case has a fresh buffer, so no history or typed run passes from one to the next. Within
    // a case the steps build on each other, and a failed one does not stop those after it: read
    // the first failure first.
    EditBuffer buffer(c.start);
    expectConsistent(buffer, true);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        // Has to be a copy: text() returns a reference to the buffer's own string, which the
        // action changes.
        const std::string before = buffer.text();
        const std::uint64_t revision = buffer.revision();
        play(buffer, c.steps[i].action);
        EXPECT_EQ(shown(buffer), c.steps[i].after);
        expectConsistent(buffer);
        // Checks one direction: a changed text needs a new revision. A revision that moves while
        // the text stays equal passes.
        if (buffer.text() != before) {
            EXPECT_NE(buffer.revision(), revision) << "the text changed, its revision not";
        }
    }
}

// A pause is measured from the last typing, not from the run's start: at 0, 999 and 1999 ms the
// gaps are 999 and 1000, so "ab" is one record and "c" another. A Backspace beyond the run's start
// widens the record: after "X" typed at 3 in "one two" and three Backspaces, its undo has to put
// "ne" back at 1.
TEST(EditBuffer, TypedRunsAreOneStepUpToAPauseACaretMoveOrAnotherEdit) {
    // Undo brings back the selection from before the edit, while redo leaves the caret after the
    // text it puts in. The two need not match where the edit itself left the caret: an undoable
    // setText shows "|new", its redo "new|". A step that undoes or redoes with nothing left
    // expects the string before it again.
    const Case cases[] = {
        {"a typed run and Backspace within it undo as one",
         "x",
         {{Go{Move::DocumentEnd}, "x|"},
          {Type{"a", 0}, "xa|"},
          {Type{"b", 100}, "xab|"},
          {Backspace{200}, "xa|"},
          {Type{"c", 300}, "xac|"},
          {Undo{}, "x|"},
          {Redo{}, "xac|"},
          {Undo{}, "x|"},
          {Undo{}, "x|"}}},
        {"a pause of a second ends the run",
         "",
         {{Type{"a", 0}, "a|"},
          {Type{"b", 999}, "ab|"},
          {Type{"c", 1999}, "abc|"},
          {Undo{}, "ab|"},
          {Undo{}, "|"}}},
        {"a caret move ends the run, even one back to where it was",
         "",
         {{Type{"ab", 0}, "ab|"},
          {Go{Move::Left}, "a|b"},
          {Go{Move::Right}, "ab|"},
          {Type{"c", 10}, "abc|"},
          {Undo{}, "ab|"},
          {Undo{}, "|"}}},
        {"Backspace past the run's start: undo brings back what it took",
         "one two",
         {{Select{3, 3}, "one| two"},
          {Type{"X", 0}, "oneX| two"},
          {Backspace{10}, "one| two"},
          {Backspace{20}, "on| two"},
          {Backspace{30}, "o| two"},
          {Undo{}, "one| two"},
          {Redo{}, "o| two"}}},
        {"Delete after the run joins it too",
         "abcd",
         {{Select{1, 1}, "a|bcd"},
          {Type{"X", 0}, "aX|bcd"},
          {Delete{10}, "aX|cd"},
          {Delete{20}, "aX|d"},
          {Undo{}, "a|bcd"}}},
        {"typing over a selection is undone to the selection",
         "one two three",
         {{Select{4, 7}, "one ^two| three"},
          {Type{"2", 0}, "one 2| three"},
          {Type{"!", 10}, "one 2!| three"},
          {Undo{}, "one ^two| three"},
          {Redo{}, "one 2!| three"}}},
        {"a paste is a step of its own, before and after typing",
         "",
         {{Type{"ab", 0}, "ab|"},
          {Replace{"\nPASTED\n"}, "ab\nPASTED\n|"},
          {Type{"c", 10}, "ab\nPASTED\nc|"},
          {Undo{}, "ab\nPASTED\n|"},
          {Undo{}, "ab|"},
          {Undo{}, "|"}}},
        {"Delete at the end and Backspace at the start change nothing and make no step",
         "",
         {{Type{"ab", 0}, "ab|"},
          {Delete{5000}, "ab|"},
          {Go{Move::DocumentStart}, "|ab"},
          {Backspace{9000}, "|ab"},
          {Undo{}, "|"},
          {Redo{}, "ab|"}}},
        {"a text indexed apart replaces the whole text or a part, undoably",
         "one\ntwo",
         {{Select{0, 7}, "^one\ntwo|"},
          {ReplaceIndexed{"a\tb\n\xC3\xA9"}, "a\tb\n\xC3\xA9|"},
          {Select{1, 2}, "a^\t|b\n\xC3\xA9"},
          {ReplaceIndexed{"\n"}, "a\n|b\n\xC3\xA9"},
          {Undo{}, "a^\t|b\n\xC3\xA9"},
          {Undo{}, "^one\ntwo|"},
          {Redo{}, "a\tb\n\xC3\xA9|"}}},
        {"a new edit forgets what was left to redo",
         "base",
         {{Go{Move::DocumentEnd}, "base|"},
          {Type{"1", 0}, "base1|"},
          {Undo{}, "base|"},
          {Type{"2", 5000}, "base2|"},
          {Redo{}, "base2|"},
          {Undo{}, "base|"},
          {Redo{}, "base2|"}}},
        {"a text set undoably is a step; one set anew forgets the history",
         "old",
         {{SetText{"new", true}, "|new"},
          {Undo{}, "|old"},
          {Redo{}, "new|"},
          {SetText{"fresh", false}, "|fresh"},
          {Undo{}, "|fresh"}}},
        {"undo and redo many steps deep, each with its selection",
         "",
         {{Type{"a", 0}, "a|"},
          {Go{Move::LineStart}, "|a"},
          {Type{"b", 10}, "b|a"},
          {Go{Move::LineEnd}, "ba|"},
          {Type{"c", 20}, "bac|"},
          {Select{0, 3}, "^bac|"},
          {Replace{""}, "|"},
          {Undo{}, "^bac|"},
          {Undo{}, "ba|"},
          {Undo{}, "|a"},
          {Undo{}, "|"},
          {Redo{}, "a|"},
          {Redo{}, "b|a"},
          {Redo{}, "bac|"},
          {Redo{}, "|"}}},
    };
    for (const Case& c : cases) {
        run(c);
    }
}

// The column for Up and Down has to survive lines that cannot hold it, yet be set anew by edits,
// selections and sideways moves. From column 9, Down stops at the end of "ab" and still reaches
// column 9 two lines on. After Home and an undo to "abc|def", Down must use column 3, not Home's
// 0.
TEST(EditBuffer, CaretMovesByCodePointWordLineAndPage) {
    // "é" is 2 bytes, "€" 3, the emoji 4 (two UTF-16 units).
    const std::string multi = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
                              "b";
    // Some literals are split before a 'b' because a hex escape takes in all hex digits that
    // follow: "\x80b" would be read as one number. The bytes of `multi` start their characters at
    // 0, 1, 3, 6 and 10, so Select{2, 5} lands at 1 and 3, Select{9, 9} at 6, and the offset 100
    // at the end, 11.
    const Case cases[] = {
        {"right and left step over whole UTF-8 sequences and over a line break",
         multi + "\nz",
         {{Go{Move::Right}, "a|" + multi.substr(1) + "\nz"},
          {Go{Move::Right}, "a\xC3\xA9|\xE2\x82\xAC\xF0\x9F\x98\x80"
                            "b\nz"},
          {Go{Move::Right}, "a\xC3\xA9\xE2\x82\xAC|\xF0\x9F\x98\x80"
                            "b\nz"},
          {Go{Move::Right}, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80|b\nz"},
          {Go{Move::Right}, multi + "|\nz"},
          {Go{Move::Right}, multi + "\n|z"},
          {Go{Move::Left}, multi + "|\nz"},
          {Go{Move::Left, true}, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80|b^\nz"},
          {Go{Move::Left, true}, "a\xC3\xA9\xE2\x82\xAC|\xF0\x9F\x98\x80"
                                 "b^\nz"},
          {Backspace{0}, "a\xC3\xA9\xE2\x82\xAC|\nz"},
          {Backspace{10}, "a\xC3\xA9|\nz"},
          {Delete{20}, "a\xC3\xA9|z"},
          {Undo{}, "a\xC3\xA9\xE2\x82\xAC|\xF0\x9F\x98\x80"
                   "b^\nz"}}},
        {"an offset inside a UTF-8 sequence is taken to its start",
         multi,
         {{Select{2, 5}, "a^\xC3\xA9|\xE2\x82\xAC\xF0\x9F\x98\x80"
                         "b"},
          {Select{9, 9}, "a\xC3\xA9\xE2\x82\xAC|\xF0\x9F\x98\x80"
                         "b"},
          {Select{100, 0}, "|" + multi + "^"}}},
        {"Left and Right end a selection at its start and its end",
         "abcdef",
         {{Select{4, 2}, "ab|cd^ef"},
          {Go{Move::Right}, "abcd|ef"},
          {Select{2, 4}, "ab^cd|ef"},
          {Go{Move::Left}, "ab|cdef"}}},
        {"Ctrl+Right to each next word, Ctrl+Left back, over punctuation and line breaks",
         "   Member_1 : INT ;\nnext",
         {{Go{Move::WordRight}, "   |Member_1 : INT ;\nnext"},
          {Go{Move::WordRight}, "   Member_1 |: INT ;\nnext"},
          {Go{Move::WordRight}, "   Member_1 : |INT ;\nnext"},
          {Go{Move::WordRight}, "   Member_1 : INT |;\nnext"},
          {Go{Move::WordRight}, "   Member_1 : INT ;|\nnext"},
          {Go{Move::WordRight}, "   Member_1 : INT ;\n|next"},
          {Go{Move::WordRight}, "   Member_1 : INT ;\nnext|"},
          {Go{Move::WordRight}, "   Member_1 : INT ;\nnext|"},
          {Go{Move::WordLeft}, "   Member_1 : INT ;\n|next"},
          {Go{Move::WordLeft}, "   Member_1 : INT ;|\nnext"},
          {Go{Move::WordLeft}, "   Member_1 : INT |;\nnext"},
          {Go{Move::WordLeft, true}, "   Member_1 : |INT ^;\nnext"},
          {Go{Move::WordLeft, true}, "   Member_1 |: INT ^;\nnext"},
          {Go{Move::WordLeft}, "   |Member_1 : INT ;\nnext"},
          {Go{Move::WordLeft}, "|   Member_1 : INT ;\nnext"},
          {Go{Move::WordLeft}, "|   Member_1 : INT ;\nnext"}}},
        {"Right, Shift+Right and Delete at the very end change nothing, after a character of "
         "any size",
         "a\xE2\x82\xAC",
         {{Select{4, 4}, "a\xE2\x82\xAC|"},
          {Go{Move::Right}, "a\xE2\x82\xAC|"},
          {Go{Move::Right, true}, "a\xE2\x82\xAC|"},
          {Delete{}, "a\xE2\x82\xAC|"},
          {Go{Move::Left}, "a|\xE2\x82\xAC"},
          {Go{Move::Right}, "a\xE2\x82\xAC|"}}},
        {"a word move over signs at the very end stops at the end",
         "x :=",
         {{Select{2, 2}, "x |:="}, {Go{Move::WordRight}, "x :=|"}, {Go{Move::WordRight}, "x :=|"}}},
        {"Up and Down keep the column they started from, past short lines and tabs",
         "abcdefghij\nab\n\tx\nabcdefghij",
         {{Select{9, 9}, "abcdefghi|j\nab\n\tx\nabcdefghij"},
          {Go{Move::Down}, "abcdefghij\nab|\n\tx\nabcdefghij"},
          {Go{Move::Down}, "abcdefghij\nab\n\tx|\nabcdefghij"},
          {Go{Move::Down}, "abcdefghij\nab\n\tx\nabcdefghi|j"},
          {Go{Move::Down}, "abcdefghij\nab\n\tx\nabcdefghi|j"},
          {Go{Move::Up, true}, "abcdefghij\nab\n\tx|\nabcdefghi^j"},
          {Select{20, 20}, "abcdefghij\nab\n\tx\nabc|defghij"},
          {Go{Move::Up}, "abcdefghij\nab\n|\tx\nabcdefghij"},
          {Go{Move::Up}, "abcdefghij\nab|\n\tx\nabcdefghij"},
          {Go{Move::Up}, "abc|defghij\nab\n\tx\nabcdefghij"},
          {Go{Move::Up}, "abc|defghij\nab\n\tx\nabcdefghij"}}},
        {"after a paste, typing or an undo, Up and Down keep the column they left the caret in",
         "abcdef\nabcdef\n",
         {{Go{Move::DocumentEnd}, "abcdef\nabcdef\n|"},
          {Replace{"xyz"}, "abcdef\nabcdef\nxyz|"},
          {Go{Move::Up}, "abcdef\nabc|def\nxyz"},
          {Type{"Q", 0}, "abcdef\nabcQ|def\nxyz"},
          {Type{"R", 10}, "abcdef\nabcQR|def\nxyz"},
          {Go{Move::Up}, "abcde|f\nabcQRdef\nxyz"},
          {Go{Move::LineStart}, "|abcdef\nabcQRdef\nxyz"},
          {Undo{}, "abcdef\nabc|def\nxyz"},
          {Go{Move::Down}, "abcdef\nabcdef\nxyz|"}}},
        {"a column in a tab's right half lands after the tab",
         "abcdef\n\tx",
         {{Select{5, 5}, "abcde|f\n\tx"}, {Go{Move::Down}, "abcdef\n\t|x"}}},
        {"Page Up and Down by the lines a page holds, Home, End, Ctrl+Home, Ctrl+End",
         "l0\nl1\nl2\nl3\nl4\nl5\nl6",
         {{Go{Move::PageDown, false, 4}, "l0\nl1\nl2\nl3\n|l4\nl5\nl6"},
          {Go{Move::LineEnd}, "l0\nl1\nl2\nl3\nl4|\nl5\nl6"},
          {Go{Move::PageDown, false, 4}, "l0\nl1\nl2\nl3\nl4\nl5\nl6|"},
          {Go{Move::PageUp, true, 4}, "l0\nl1\nl2|\nl3\nl4\nl5\nl6^"},
          {Go{Move::LineStart, true}, "l0\nl1\n|l2\nl3\nl4\nl5\nl6^"},
          {Go{Move::PageUp, true, 4}, "|l0\nl1\nl2\nl3\nl4\nl5\nl6^"},
          {Go{Move::DocumentEnd}, "l0\nl1\nl2\nl3\nl4\nl5\nl6|"},
          {Go{Move::DocumentStart, true}, "|l0\nl1\nl2\nl3\nl4\nl5\nl6^"}}},
        {"a pane too low for a whole line pages by one line",
         "l0\nl1\nl2",
         {{Go{Move::PageDown, false, 0}, "l0\n|l1\nl2"},
          {Go{Move::PageUp, false, 0}, "|l0\nl1\nl2"}}},
        {"a double-click selects the word, the run of blanks or of signs under it",
         "   Tab[1] := 16#FF;",
         {{SelectWord{4}, "   ^Tab|[1] := 16#FF;"},
          {SelectWord{1}, "^   |Tab[1] := 16#FF;"},
          {SelectWord{10}, "   Tab[1] ^:=| 16#FF;"},
          {SelectWord{13}, "   Tab[1] := ^16|#FF;"},
          {SelectWord{19}, "   Tab[1] := 16#FF^;|"}}},
        {"letters of both ends of the alphabet are word, the signs beside them are not",
         "AZaz@[`{",
         {{SelectWord{0}, "^AZaz|@[`{"},
          {SelectWord{3}, "^AZaz|@[`{"},
          {SelectWord{4}, "AZaz^@[`{|"}}},
    };
    for (const Case& c : cases) {
        run(c);
    }
}

TEST(EditBuffer, MarksFollowTheLinesEditsInsertAndDelete) {
    EditBuffer buffer("h0\nA\nB\nC\nend");
    buffer.setMarks(LineMarks{{1, 2, 3, 9}, {2}}); // line 9 is past the text
    EXPECT_EQ(buffer.marks(), (LineMarks{{1, 2, 3}, {2}}));
    const struct {
        const char* edit;
        Action action;
        LineMarks marks;
    } steps[] = {
        {"typing within a line moves nothing", Type{"x", 0}, {{1, 2, 3}, {2}}},
        {"a line break at the start of line 0", Select{0, 0}, {{1, 2, 3}, {2}}},
        {"Enter there moves every mark down", Type{"\n", 2000}, {{2, 3, 4}, {3}}},
        {"the changed line selected with its break", Select{7, 9}, {{2, 3, 4}, {3}}},
        {"and deleted: its mark goes", Delete{4000}, {{2, 3}, {}}},
        {"lines pasted above the marks", Select{0, 0}, {{2, 3}, {}}},
        {"push them down by two", Replace{"p\nq\n"}, {{4, 5}, {}}},
        {"undoing the paste takes them back", Undo{}, {{2, 3}, {}}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.edit);
        play(buffer, step.action);
        EXPECT_EQ(buffer.marks(), step.marks);
        expectConsistent(buffer);
    }
    EXPECT_EQ(buffer.text(), "\nxh0\nA\nC\nend");
    // Undoable on purpose: the history keeps the old text, but the marks go all the same.
    buffer.setText("other", true);
    EXPECT_TRUE(buffer.marks().empty()) << "marks of a text that is gone";
}

// The lengths in the table are counted by hand, so they also check utf16UnitsOf, which
// expectConsistent relies on. "ab\ncd\n\nx" is five letters and three line breaks of two units:
// 11.
TEST(EditBuffer, Utf16PositionsCountLineBreaksAsCrLfAndSurrogatePairsAsTwo) {
    const struct {
        const char* name;
        std::string text;
        std::size_t length;
    } texts[] = {
        {"empty", "", 0},
        {"ASCII lines", "ab\ncd\n\nx", 11},
        {"a text that ends with a line break", "x\n", 3},
        {"two, three and four bytes", "\xC3\xA9\n\xE2\x82\xAC\xF0\x9F\x98\x80", 6},
        {"tabs and blanks", "\t a\t\n\t", 7},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        EditBuffer buffer(t.text);
        EXPECT_EQ(buffer.utf16Length(), t.length);
        expectConsistent(buffer);
    }
    // Positions a Windows EDIT can be given inside a CR LF or a surrogate pair, and past the end.
    EditBuffer ascii("ab\ncd");
    // The units are a 0, b 1, CR 2, LF 3, c 4, d 5, so position 3 goes back to the '\n' at byte 2.
    // This text is all ASCII and the next is not, since the buffer counts its bytes of 0x80 and up
    // to convert faster where there are none.
    EXPECT_EQ(ascii.offsetOfUtf16(3), 2u) << "between CR and LF: the line's end";
    EXPECT_EQ(ascii.offsetOfUtf16(4), 3u);
    EXPECT_EQ(ascii.offsetOfUtf16(99), 5u);
    EXPECT_EQ(ascii.utf16Offset(99), ascii.utf16Length()) << "an offset past the end";
    EditBuffer wide("a\xF0\x9F\x98\x80\nb");
    // The emoji covers bytes 1 to 4 and units 1 and 2; CR and LF are units 3 and 4 for the one
    // byte 5, and "b" is unit 5 at byte 6.
    EXPECT_EQ(wide.offsetOfUtf16(2), 1u) << "inside the surrogate pair: before the character";
    EXPECT_EQ(wide.offsetOfUtf16(4), 5u) << "between CR and LF";
    EXPECT_EQ(wide.offsetOfUtf16(5), 6u);
    EXPECT_EQ(wide.offsetOfUtf16(99), 7u);
}

TEST(EditBuffer, ABufferMadeEmptyTellsWhatOneGivenNoTextTells) {
    // A pane's buffer before any text is set: its one empty line has no columns.
    const EditBuffer made;
    // The default constructor does not go through setText, so the members' initial values alone
    // must give one line that starts at 0, with zero units and width.
    expectConsistent(made, true);
    expectConsistent(EditBuffer(""), true);
}

TEST(EditBuffer, ColumnsExpandTabsToEveryEighthAndTheWidestLineIsKnown) {
    // The lines start at bytes 0, 4 and 9. The third has two characters of two bytes, so its tab
    // is at byte 13 but column 2, and the '|' after it at byte 14 and column 8.
    EditBuffer buffer("\tab\ncd\te\n\xC3\xA9\xC3\xA9\t|");
    const struct {
        std::size_t offset, column;
    } columns[] = {{0, 0}, {1, 8}, {3, 10}, {6, 2}, {7, 8}, {11, 1}, {13, 2}, {14, 8}};
    for (const auto& c : columns) {
        EXPECT_EQ(buffer.columnOf(c.offset), c.column) << "offset " << c.offset;
    }
    EXPECT_EQ(buffer.widestColumns(), 10u);
    EXPECT_EQ(buffer.offsetAtColumn(0, 3), 0u) << "left half of the tab";
    // Column 4 is as far from the tab's start as from its end at 8, and the tie goes to the offset
    // after the tab.
    EXPECT_EQ(buffer.offsetAtColumn(0, 4), 1u) << "right half of the tab";
    EXPECT_EQ(buffer.offsetAtColumn(2, 1), 11u) << "the second two-byte character";
    EXPECT_EQ(buffer.offsetAtColumn(1, 50), 8u) << "past the end: the line's end";
    EXPECT_EQ(buffer.columnOf(999), buffer.columnOf(buffer.size())) << "an offset past the end";
    buffer.select(buffer.size(), buffer.size());
    buffer.type(std::string(30, 'w'), 0);
    // The last line was 9 columns wide: 8 up to the end of its tab and one for the '|'. With 30
    // letters more it is 39.
    EXPECT_EQ(buffer.widestColumns(), 39u);
    buffer.undo();
    // No exact value, as the width may stay at 39 after the undo; it must not fall below the 10
    // columns of the first line.
    EXPECT_GE(buffer.widestColumns(), 10u);
}

// A replacement that cannot be undone (a run's result, a text put in by the program) ends the
// history: the older steps' places no longer hold, so neither undo nor redo may apply them.
TEST(EditBuffer, AReplacementThatCannotBeUndoneEndsTheHistory) {
    for (const bool wholeText : {false, true}) {
        SCOPED_TRACE(wholeText ? "the whole text" : "the selection");
        EditBuffer buffer("first line\nsecond line\n");
        buffer.replaceSelection("typed ");
        buffer.replaceSelection("more ");
        buffer.undo(); // a step to redo, too
        // Both histories must hold a record first, or the checks below would pass without the
        // replacement having cleared anything.
        ASSERT_TRUE(buffer.canUndo());
        ASSERT_TRUE(buffer.canRedo());
        if (wholeText) {
            buffer.setText("result\n", false);
        } else {
            // Selects everything, so both rounds end with the same text and differ in the call
            // that gets there: setText or replaceSelection.
            buffer.selectAll();
            buffer.replaceSelection("result\n", false);
        }
        EXPECT_FALSE(buffer.canUndo());
        EXPECT_FALSE(buffer.canRedo());
        EXPECT_FALSE(buffer.undo());
        EXPECT_FALSE(buffer.redo());
        EXPECT_EQ(buffer.text(), "result\n");
        EXPECT_EQ(buffer.historyBytes(), 0u);
    }
}

TEST(EditBuffer, TheHistoryForgetsItsOldestStepsBeyondItsBounds) {
    EditBuffer steps;
    for (std::size_t i = 0; i < EditBuffer::mostSteps + 5; ++i) {
        // Unlike typed characters, each replacement is a record of its own, so 1005 calls make
        // 1005 records. They remove nothing and hold no bytes, which leaves the bound on steps as
        // the one at work.
        steps.replaceSelection("x");
    }
    std::size_t undone = 0;
    while (steps.undo()) {
        ++undone;
    }
    EXPECT_EQ(undone, EditBuffer::mostSteps);
    EXPECT_EQ(steps.text(), "xxxxx") << "the oldest five steps stay done";

    // The history's bytes are the texts it holds, through undo and redo.
    EditBuffer held("12345");
    held.selectAll();
    held.replaceSelection("ab");
    EXPECT_EQ(held.historyBytes(), 5u);
    held.undo();
    // A record holds one text at a time, and undo swaps it: "12345" (5 bytes) goes back into the
    // buffer and "ab" (2 bytes) takes its place.
    EXPECT_EQ(held.historyBytes(), 2u) << "the redo record holds the text undone";
    held.redo();
    EXPECT_EQ(held.historyBytes(), 5u);
    held.undo(); // "12345" selected again
    held.replaceSelection("c");
    // The redo record's 2 bytes have to be taken off the count when the new edit drops it; left
    // in, the sum would be 7.
    EXPECT_EQ(held.historyBytes(), 5u) << "the redo record went, the new one holds 12345";
    held.setText("fresh", false);
    EXPECT_EQ(held.historyBytes(), 0u);

    // Three large texts, each replaced undoably: the history keeps what fits its bytes.
    const std::size_t large = EditBuffer::mostHistoryBytes / 2 - 1;
    // Each text is half the bound less one byte, so two fit with 2 bytes to spare and a third does
    // not. Setting 'd' makes the record of 'c', and the one of 'a' has to go.
    EditBuffer texts(std::string(large, 'a'));
    texts.setText(std::string(large, 'b'), true);
    texts.setText(std::string(large, 'c'), true);
    EXPECT_LE(texts.historyBytes(), EditBuffer::mostHistoryBytes);
    texts.setText(std::string(large, 'd'), true);
    EXPECT_LE(texts.historyBytes(), EditBuffer::mostHistoryBytes);
    EXPECT_TRUE(texts.undo());
    EXPECT_EQ(texts.text()[0], 'c');
    EXPECT_TRUE(texts.undo());
    EXPECT_EQ(texts.text()[0], 'b');
    EXPECT_FALSE(texts.undo()) << "the oldest text was kept beyond the bound";
    // Undo and redo swap texts of equal size here, so the bytes held stay the same and no record
    // is dropped on the way back to 'd'.
    EXPECT_TRUE(texts.redo());
    EXPECT_TRUE(texts.redo());
    EXPECT_EQ(texts.text()[0], 'd');

    // A single step larger than the bound stays: clearing a huge text can be undone.
    EditBuffer huge(std::string(EditBuffer::mostHistoryBytes + 10, 'h'));
    // The record holds 10 bytes more than the bound. Dropping old records must stop at the newest
    // one, even when that one alone is over.
    huge.selectAll();
    huge.replaceSelection("");
    EXPECT_TRUE(huge.undo());
    EXPECT_EQ(huge.size(), EditBuffer::mostHistoryBytes + 10);
}

} // namespace
} // namespace workbench
