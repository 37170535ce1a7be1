// The Windows window's text panes as the user works them, key by key and click by click: a
// table of steps, each followed by the pane's whole state as its messages and the system
// caret tell it (the text with the selection, the caret's line, the first line shown, the
// marks and the clipboard), and after every step the rules that hold whatever was done.
#include "action_table.h"
#include "text.h"
#include "window_driver.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

using workbench::Pane;

// Initialised by position, so a row's Key{VK_HOME, true} is Ctrl+Home and Key{VK_DOWN, false,
// true} is Shift+Down.
struct Key {
    UINT key;
    bool ctrl = false;
    bool shift = false;
};
// Characters as WM_CHAR sends them, one UTF-16 unit each.
struct Chars {
    // A character past U+FFFF takes two units and so reaches the pane as two messages, a surrogate
    // pair it has to put together itself.
    std::wstring units;
};
// A click at a line and column of the text (both from 0, the line counted from the first
// line shown), with Shift held or not.
struct Click {
    // Columns are turned into pixels with the font's average character width, so they name a
    // character exactly as long as the pane's font gives every character that width. A column past
    // the end of the line is allowed: Click{1, 40} expects the caret at the line's end.
    int line, column;
    bool shift = false;
};
struct DoubleClick {
    int line, column;
};
// The button goes down at the first place and up at the second. The second may lie before the
// first: Drag{1, 0, 0, 6} selects upwards.
struct Drag {
    int fromLine, fromColumn, toLine, toColumn;
};
struct Wheel {
    // Multiplied by WHEEL_DELTA when sent; a negative count moves further down the text.
    int notches; // up positive, as the wheel's delta
};
using Action = std::variant<Key, Chars, Click, DoubleClick, Drag, Wheel>;

// A line of the pane from how many lines it shows.
using Line = std::function<int(int visible)>;
// For rows where the expected line does not depend on the height of the window: the visible count
// is ignored.
Line fixed(int line) {
    return [line](int) { return line; };
}

// What the pane shows after a step. `text` marks the selection with '[' and ']', or the
// caret with '|' when nothing is selected; a row about the lines alone leaves it out.
struct Shown {
    // The defaults let a row name just what it is about. An empty text, marks or clipboard means
    // "not compared", which differs from an empty list or string, which must match. The first line
    // has no such way out: left away, it is expected to be 0, so a step that scrolls must say so.
    Shown(std::optional<std::string> text, Line caretLine, Line firstLine = fixed(0),
          std::optional<std::vector<std::size_t>> marks = {},
          std::optional<std::string> clipboard = {})
        : text(std::move(text)), caretLine(std::move(caretLine)), firstLine(std::move(firstLine)),
          marks(std::move(marks)), clipboard(std::move(clipboard)) {}
    // Line breaks are written as "\n" here, since the pane's text is converted back from the
    // control's form before the comparison.
    std::optional<std::string> text;
    // Counted from 0 from the start of the text, not from the first line shown; the same holds for
    // firstLine.
    Line caretLine;
    Line firstLine;
    // Line numbers from 0, compared as a whole list, so their order counts too.
    std::optional<std::vector<std::size_t>> marks;
    std::optional<std::string> clipboard;
};

struct Step {
    Action action;
    Shown after;
};

// Each row is played in a window of its own, while its steps build on one another: a step starts
// from the text, selection, scroll position and clipboard the step before it left.
struct Row {
    const char* name;
    Pane pane;
    std::string source; // pasted into the source pane, and processed for a row on the result
    std::vector<Step> steps;
};

// In pixels, for the pane font at the moment of measuring; after a zoom they have to be measured
// again.
struct Metrics {
    int lineHeight;
    int charWidth;
};

// The pane font is selected into the window's device context for the measuring, because
// GetTextMetricsW describes whatever font is selected there.
Metrics metricsOf(TfrmMain& window) {
    HDC dc = GetDC(window.handle());
    HGDIOBJ old = SelectObject(dc, window.paneFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The font belongs to the window, so the context gets its former one back before it is
    // released.
    SelectObject(dc, old);
    ReleaseDC(window.handle(), dc);
    return {metrics.tmHeight, metrics.tmAveCharWidth};
}

// The pane's text with its selection marked, from WM_GETTEXT and EM_GETSEL alone.
std::string markedText(HWND pane) {
    // EM_GETSEL counts UTF-16 units with a line break as two, so the signs are put into the wide
    // text, where those positions are valid, and the conversion to UTF-8 comes last.
    std::wstring wide = text::windowText(pane);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start == end) {
        wide.insert(start, L"|");
    } else {
        // The end goes in first, because a sign inserted at the start would shift it. With "alpha
        // beta" and a selection from 0 to 6, ']' goes in at 6 and '[' at 0, giving "[alpha ]beta".
        // Which of the two ends the caret is at cannot be seen from the result.
        wide.insert(end, L"]");
        wide.insert(start, L"[");
    }
    return text::fromControl(wide);
}

// Plays steps on one pane by sending it window messages, then compares what it tells with the row.
// It keeps references to the driver and the pane, so the driver must outlive it, and it measures
// the font once, so a step must not zoom.
class PaneTable {
  public:
    PaneTable(WindowDriver& driver, Pane which)
        : driver(driver), pane(driver.window().pane(which)), metrics(metricsOf(driver.window())) {}

    // Picks the messages by the action's type at compile time. The last branch takes whatever is
    // left, now the wheel, so a new kind of action needs its own branch before it.
    void play(const Action& action) {
        HWND handle = pane.handle();
        std::visit(
            [&](const auto& a) {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, Key>) {
                    driver.press(handle, a.key, a.ctrl, a.shift);
                } else if constexpr (std::is_same_v<A, Chars>) {
                    for (const wchar_t unit : a.units) {
                        SendMessageW(handle, WM_CHAR, unit, 1);
                    }
                } else if constexpr (std::is_same_v<A, Click>) {
                    // The pane is told of Shift through the message's key flags; the keyboard
                    // state is not touched here.
                    const WPARAM keys = MK_LBUTTON | (a.shift ? MK_SHIFT : 0);
                    SendMessageW(handle, WM_LBUTTONDOWN, keys, at(a.line, a.column));
                    SendMessageW(handle, WM_LBUTTONUP, 0, at(a.line, a.column));
                } else if constexpr (std::is_same_v<A, DoubleClick>) {
                    // Windows reports a double-click as four messages, the second press being
                    // WM_LBUTTONDBLCLK instead of another WM_LBUTTONDOWN. The full order is sent,
                    // so the caret is first put by the plain click, as it is under a real mouse.
                    const LPARAM point = at(a.line, a.column);
                    SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, point);
                    SendMessageW(handle, WM_LBUTTONUP, 0, point);
                    SendMessageW(handle, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
                    SendMessageW(handle, WM_LBUTTONUP, 0, point);
                } else if constexpr (std::is_same_v<A, Drag>) {
                    SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, at(a.fromLine, a.fromColumn));
                    SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, at(a.toLine, a.toColumn));
                    SendMessageW(handle, WM_LBUTTONUP, 0, at(a.toLine, a.toColumn));
                } else {
                    // Wheel messages carry screen coordinates, unlike the button messages with
                    // their client ones, so the point is taken from the window's rectangle and not
                    // from at(). The delta sits in the high word as a signed 16-bit number: two
                    // notches down are -240, and the cast to WORD keeps those bits.
                    RECT bounds{};
                    GetWindowRect(handle, &bounds);
                    SendMessageW(handle, WM_MOUSEWHEEL,
                                 MAKEWPARAM(0, static_cast<WORD>(a.notches * WHEEL_DELTA)),
                                 MAKELPARAM(bounds.left + 50, bounds.top + 50));
                }
            },
            action);
        // Messages posted in answer to the action are dealt with before anything is compared.
        driver.pump();
    }

    // Where the cell of that line and column starts, a little inside it.
    LPARAM at(int line, int column) const {
        return MAKELPARAM(pane.textLeft() + column * metrics.charWidth + metrics.charWidth / 4,
                          line * metrics.lineHeight + metrics.lineHeight / 2);
    }

    int caretLine() const {
        POINT caret{};
        GetCaretPos(&caret);
        return static_cast<int>(SendMessageW(pane.handle(), EM_GETFIRSTVISIBLELINE, 0, 0)) +
               caret.y / metrics.lineHeight;
    }

    void expectShown(const Shown& wanted) {
        HWND handle = pane.handle();
        if (wanted.text) {
            EXPECT_EQ(markedText(handle), *wanted.text);
        }
        // Asked anew at each step and handed to both expectations, so a row holds at whatever
        // height the window has.
        const int visible = static_cast<int>(pane.visibleLines());
        const int first = wanted.firstLine(visible);
        const int caret = wanted.caretLine(visible);
        EXPECT_EQ(SendMessageW(handle, EM_GETFIRSTVISIBLELINE, 0, 0), first);
        // The caret's line as the pane tells it, and where the system caret is drawn while
        // that line is in view.
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(handle, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        // With a selection the two positions do not tell which end the caret is at, so the line is
        // then checked by the drawn caret alone.
        if (start == end) {
            EXPECT_EQ(SendMessageW(handle, EM_LINEFROMCHAR, start, 0), caret);
        }
        if (caret >= first && caret < first + visible) {
            EXPECT_EQ(caretLine(), caret) << "the system caret";
        }
        if (wanted.marks) {
            EXPECT_EQ(pane.marks(), *wanted.marks);
        }
        if (wanted.clipboard) {
            EXPECT_EQ(clipboardText(), *wanted.clipboard);
        }
    }

    // What holds after any step: the text and its length, the lines, the selection within
    // the text on line starts the pane tells, the marks on its lines.
    void expectRules() {
        // Compares the pane's answers with one another instead of with a row, so it needs no
        // expectations and can follow any step.
        HWND handle = pane.handle();
        const std::wstring wide = text::windowText(handle);
        EXPECT_EQ(static_cast<std::size_t>(SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0)),
                  wide.size());
        EXPECT_EQ(text::toControl(pane.text()), wide);
        std::size_t breaks = 0;
        // The search goes on two units further, past both halves of the break just found.
        for (std::size_t i = wide.find(L"\r\n"); i != std::wstring::npos;
             i = wide.find(L"\r\n", i + 2)) {
            ++breaks;
        }
        const auto lines = static_cast<std::size_t>(SendMessageW(handle, EM_GETLINECOUNT, 0, 0));
        // The text after the last break counts as a line even when empty, so an empty pane has one
        // line and "ab\r\ncd" has two.
        EXPECT_EQ(lines, breaks + 1);
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(handle, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        EXPECT_LE(start, end);
        EXPECT_LE(end, wide.size());
        for (const DWORD position : {start, end}) {
            const auto line = SendMessageW(handle, EM_LINEFROMCHAR, position, 0);
            const auto lineStart = static_cast<DWORD>(SendMessageW(handle, EM_LINEINDEX, line, 0));
            EXPECT_LE(lineStart, position);
            // Zero is tested first: the position is unsigned, and 0 - 2 would wrap round to a
            // place far past the text.
            EXPECT_TRUE(lineStart == 0 || wide.compare(lineStart - 2, 2, L"\r\n") == 0)
                << "line " << line << " starts at " << lineStart << ", after no line break";
            // EM_LINELENGTH takes a character position, not a line number, and leaves the break
            // out. A position at the end of the line passes, while one between "\r" and "\n" would
            // be one too far and fail.
            EXPECT_LE(position - lineStart,
                      static_cast<DWORD>(SendMessageW(handle, EM_LINELENGTH, position, 0)));
        }
        for (const std::size_t mark : pane.marks()) {
            EXPECT_LT(mark, lines);
        }
    }

  private:
    WindowDriver& driver;
    TextPane& pane;
    Metrics metrics;
};

std::string numberedLines(int count) {
    std::string lines;
    for (int i = 1; i <= count; ++i) {
        lines += "line " + std::to_string(i) + (i < count ? "\n" : "");
    }
    return lines;
}

// The numbered lines with the caret at the start of line `caret` (from 0).
std::string caretAtLine(int count, int caret) {
    std::string lines = numberedLines(count);
    std::size_t at = 0;
    for (int i = 0; i < caret; ++i) {
        at = lines.find('\n', at) + 1;
    }
    return lines.insert(at, "|");
}

const std::string markedSource = "DATA_BLOCK DB 1\n  STRUCT\n   A : INT ;\n   B : INT ;\n"
                                 "  END_STRUCT ;\nBEGIN\n   A := 1;\n   B := 2;\nEND_DATA_BLOCK\n";

std::vector<Row> rows() {
    const auto pageDown = [](int pages) { return [pages](int v) { return pages * (v - 1); }; };
    using Marks = std::vector<std::size_t>;
    return {
        {"Shift with the arrows and End selects; an arrow alone ends the selection",
         Pane::Source,
         "abc\ndef\nghi",
         {{Key{VK_HOME, true}, {"|abc\ndef\nghi", fixed(0)}},
          {Key{VK_RIGHT}, {"a|bc\ndef\nghi", fixed(0)}},
          {Key{VK_RIGHT}, {"ab|c\ndef\nghi", fixed(0)}},
          {Key{VK_DOWN, false, true}, {"ab[c\nde]f\nghi", fixed(1)}},
          {Key{VK_END, false, true}, {"ab[c\ndef]\nghi", fixed(1)}},
          {Key{VK_RIGHT}, {"abc\ndef|\nghi", fixed(1)}},
          {Key{VK_UP, false, true}, {"abc[\ndef]\nghi", fixed(0)}},
          {Key{VK_LEFT}, {"abc|\ndef\nghi", fixed(0)}}}},
        {"Ctrl with the arrows goes by words, with Shift it selects them",
         Pane::Source,
         "   A : INT ;\nnext",
         {{Key{VK_HOME, true}, {"|   A : INT ;\nnext", fixed(0)}},
          {Key{VK_RIGHT, true}, {"   |A : INT ;\nnext", fixed(0)}},
          {Key{VK_RIGHT, true}, {"   A |: INT ;\nnext", fixed(0)}},
          {Key{VK_RIGHT, true, true}, {"   A [: ]INT ;\nnext", fixed(0)}},
          {Key{VK_RIGHT, true, true}, {"   A [: INT ];\nnext", fixed(0)}},
          {Key{VK_LEFT, true}, {"   A : |INT ;\nnext", fixed(0)}},
          {Key{VK_END, true}, {"   A : INT ;\nnext|", fixed(1)}},
          {Key{VK_LEFT, true}, {"   A : INT ;\n|next", fixed(1)}},
          {Key{VK_LEFT, true}, {"   A : INT ;|\nnext", fixed(0)}}}},
        {"Enter splits a line, Backspace joins it, Delete takes a line break, Ctrl+Z brings it",
         Pane::Source,
         "ab\ncd",
         {{Key{VK_HOME, true}, {"|ab\ncd", fixed(0)}},
          {Key{VK_RIGHT}, {"a|b\ncd", fixed(0)}},
          {Key{VK_RETURN}, {"a\n|b\ncd", fixed(1)}},
          {Key{VK_BACK}, {"a|b\ncd", fixed(0)}},
          {Key{VK_END}, {"ab|\ncd", fixed(0)}},
          {Key{VK_DELETE}, {"ab|cd", fixed(0)}},
          {Key{'Z', true}, {"ab|\ncd", fixed(0)}}}},
        {"a click puts the caret, Shift+click and a drag select, a double-click takes a word",
         Pane::Source,
         "first line\nsecond line\nthird",
         {{Click{1, 3}, {"first line\nsec|ond line\nthird", fixed(1)}},
          {Click{2, 2, true}, {"first line\nsec[ond line\nth]ird", fixed(2)}},
          {DoubleClick{0, 1}, {"[first] line\nsecond line\nthird", fixed(0)}},
          {Drag{1, 0, 0, 6}, {"first [line\n]second line\nthird", fixed(0)}},
          {Click{1, 40}, {"first line\nsecond line|\nthird", fixed(1)}},
          {Key{VK_LEFT, false, true}, {"first line\nsecond lin[e]\nthird", fixed(1)}}}},
        {"Page Down and Page Up move the caret and the text by a page; Ctrl+End, Ctrl+Home",
         Pane::Source,
         numberedLines(120),
         {{Key{VK_HOME, true}, {caretAtLine(120, 0), fixed(0)}},
          {Key{VK_NEXT}, {std::nullopt, pageDown(1), pageDown(1)}},
          {Key{VK_NEXT}, {std::nullopt, pageDown(2), pageDown(2)}},
          {Key{VK_PRIOR}, {std::nullopt, pageDown(1), pageDown(1)}},
          {Key{VK_END, true},
           {numberedLines(120) + "|", fixed(119), [](int v) { return 120 - v; }}},
          {Key{VK_HOME, true}, {caretAtLine(120, 0), fixed(0)}}}},
        {"the wheel scrolls three lines a notch and leaves the caret where it is",
         Pane::Source,
         numberedLines(120),
         {{Key{VK_HOME, true}, {caretAtLine(120, 0), fixed(0)}},
          {Wheel{-2}, {caretAtLine(120, 0), fixed(0), fixed(6)}},
          {Wheel{1}, {caretAtLine(120, 0), fixed(0), fixed(3)}},
          {Key{VK_DOWN}, {caretAtLine(120, 1), fixed(1), fixed(1)}}}},
        {"the clipboard's keys: Ctrl+C, Ctrl+V, Ctrl+X, Shift+Ins, Ctrl+Ins, Shift+Del",
         Pane::Source,
         "alpha beta",
         {{Key{VK_HOME, true}, {"|alpha beta", fixed(0)}},
          {Key{VK_RIGHT, true, true}, {"[alpha ]beta", fixed(0)}},
          {Key{'C', true}, {"[alpha ]beta", fixed(0), fixed(0), {}, "alpha "}},
          {Key{VK_END}, {"alpha beta|", fixed(0)}},
          {Key{'V', true}, {"alpha betaalpha |", fixed(0), fixed(0), {}, "alpha "}},
          {Key{'A', true}, {"[alpha betaalpha ]", fixed(0)}},
          {Key{'X', true}, {"|", fixed(0), fixed(0), {}, "alpha betaalpha "}},
          {Key{VK_INSERT, false, true}, {"alpha betaalpha |", fixed(0)}},
          {Key{VK_HOME, false, true}, {"[alpha betaalpha ]", fixed(0)}},
          {Key{VK_DELETE, false, true}, {"|", fixed(0), fixed(0), {}, "alpha betaalpha "}},
          {Key{'Z', true}, {"[alpha betaalpha ]", fixed(0)}},
          {Key{VK_RIGHT}, {"alpha betaalpha |", fixed(0)}},
          {Key{VK_LEFT, true, true}, {"alpha [betaalpha ]", fixed(0)}},
          {Key{VK_INSERT, true}, {"alpha [betaalpha ]", fixed(0), fixed(0), {}, "betaalpha "}}}},
        {"a character past the first plane types as one, and the caret steps over it whole",
         Pane::Source,
         "xy",
         {{Key{VK_HOME, true}, {"|xy", fixed(0)}},
          {Key{VK_RIGHT}, {"x|y", fixed(0)}},
          {Chars{L"\xD83D\xDE00"}, {"x\xF0\x9F\x98\x80|y", fixed(0)}},
          {Key{VK_LEFT}, {"x|\xF0\x9F\x98\x80y", fixed(0)}},
          {Key{VK_RIGHT, false, true}, {"x[\xF0\x9F\x98\x80]y", fixed(0)}},
          {Key{VK_DELETE}, {"x|y", fixed(0)}}}},
        {"marks move with a line typed above them, go with a deleted line, come back by undo",
         Pane::Result,
         markedSource,
         {{Key{VK_HOME, true}, {std::nullopt, fixed(0), fixed(0), Marks{2, 3}}},
          {Key{VK_RETURN}, {std::nullopt, fixed(1), fixed(0), Marks{3, 4}}},
          {Click{4, 0}, {std::nullopt, fixed(4), fixed(0), Marks{3, 4}}},
          {Key{VK_DOWN, false, true}, {std::nullopt, fixed(5), fixed(0), Marks{3, 4}}},
          {Key{VK_DELETE}, {std::nullopt, fixed(4), fixed(0), Marks{3}}},
          {Key{'Z', true}, {std::nullopt, fixed(5), fixed(0), Marks{3}}},
          {Key{'Z', true}, {std::nullopt, fixed(0), fixed(0), Marks{2, 3}}}}},
    };
}

TEST(PaneTable, KeysAndClicksLeaveThePaneAsAnEditorDoes) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        // A new window for each row, so no undo history, scroll position or mark comes over from
        // the row before.
        WindowDriver driver;
        driver.paste(Pane::Source, row.source);
        // The result pane gets its text and marks from a run, so the source has to be pasted
        // before this.
        if (row.pane == Pane::Result) {
            driver.command(workbench::actions::Command::Process);
        }
        // The system caret is in the pane that has the focus, and the drawn caret's line is read
        // from it after each step.
        SetFocus(driver.window().pane(row.pane).handle());
        driver.pump();
        PaneTable table(driver, row.pane);
        for (std::size_t i = 0; i < row.steps.size(); ++i) {
            // Counted from 1, and shown together with the row's name when a check fails.
            SCOPED_TRACE("step " + std::to_string(i + 1));
            table.play(row.steps[i].action);
            table.expectShown(row.steps[i].after);
            table.expectRules();
        }
    }
}

TEST(PaneTable, CtrlAndTheWheelZoomBothPanesAndTheSelectionStays) {
    WindowDriver driver;
    driver.paste(Pane::Source, numberedLines(30));
    TfrmMain& window = driver.window();
    HWND source = window.pane(Pane::Source).handle();
    SetFocus(source);
    SendMessageW(source, EM_SETSEL, 2, 9);
    // A font's height is negative when it means the characters and positive when it means the
    // whole cell; without the sign, growing is a larger number either way.
    const auto height = [&] {
        LOGFONTW font{};
        GetObjectW(window.paneFont(), sizeof font, &font);
        return font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
    };
    const LONG normal = height();
    RECT bounds{};
    GetWindowRect(source, &bounds);
    // One notch up, with Ctrl told in the low word of the message.
    SendMessageW(source, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA),
                 MAKELPARAM(bounds.left + 50, bounds.top + 50));
    EXPECT_EQ(height(), normal + 1);
    // Both panes must be using the window's present font, including the one that did not get the
    // wheel message.
    for (const Pane which : {Pane::Source, Pane::Result}) {
        EXPECT_EQ(
            reinterpret_cast<HFONT>(SendMessageW(window.pane(which).handle(), WM_GETFONT, 0, 0)),
            window.paneFont());
    }
    // Twelve characters, the two brackets and the single "\n" included, are enough to show both
    // ends of the selection.
    EXPECT_EQ(markedText(source).substr(0, 12), "li[ne 1\nl]in");
    EXPECT_EQ(SendMessageW(source, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "zooming scrolled";
}

// The colour the pane draws at a point of its client area (as WM_PRINTCLIENT draws it).
COLORREF drawnAt(HWND pane, int x, int y) {
    // The pane draws into a bitmap in memory, so the colour does not depend on whether the window
    // is covered or its last paint has been carried out.
    RECT client{};
    GetClientRect(pane, &client);
    HDC screen = GetDC(pane);
    HDC memory = CreateCompatibleDC(screen);
    // Made to match the screen's context: a new memory context holds a monochrome bitmap, and one
    // made to match that would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageW(pane, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    const COLORREF colour = GetPixel(memory, x, y);
    // The bitmap must be out of the context before it is deleted, and the pixel has been read by
    // then.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(pane, screen);
    return colour;
}

TEST(PaneTable, MarkedLinesAreShadedInTwoShadesAndTheChosenLineTinted) {
    WindowDriver driver;
    // A keeps the value it had (the lighter shade), B takes a new one (the deeper shade).
    driver.paste(Pane::Source, "DATA_BLOCK DB 1\n  STRUCT\n   A : INT := 1;\n   B : INT ;\n"
                               "  END_STRUCT ;\nBEGIN\n   A := 1;\n   B := 2;\nEND_DATA_BLOCK\n");
    driver.command(workbench::actions::Command::Process);
    TfrmMain& window = driver.window();
    TextPane& result = window.pane(Pane::Result);
    // Both assigned lines are marked, but just B's is among the changed ones; the two shades below
    // rest on this difference.
    ASSERT_EQ(result.marks(), (std::vector<std::size_t>{2, 3}));
    ASSERT_EQ(result.changedMarks(), (std::vector<std::size_t>{3}));
    const Metrics metrics = metricsOf(window);
    RECT client{};
    GetClientRect(result.handle(), &client);
    // Counts from the top of the pane, which is right for these lines as long as the text is not
    // scrolled.
    const auto middleOf = [&](int line) {
        return line * metrics.lineHeight + metrics.lineHeight / 2;
    };
    const COLORREF light = RGB(255, 244, 190);
    const COLORREF deep = RGB(255, 200, 110);
    // The unmarked lines on either side are there to show that the shading stops at the marked
    // ones.
    const struct {
        int line;
        COLORREF margin, text;
    } lines[] = {
        {1, RGB(240, 240, 240), RGB(255, 255, 255)}, // the result pane's own white
        {2, light, light},
        {3, deep, deep},
        {4, RGB(240, 240, 240), RGB(255, 255, 255)},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE("line " + std::to_string(l.line));
        // One pixel from the left lies in the margin, two from the right lies past these short
        // texts, so the pair shows that a mark shades the line over its whole width.
        EXPECT_EQ(drawnAt(result.handle(), 1, middleOf(l.line)), l.margin);
        EXPECT_EQ(drawnAt(result.handle(), client.right - 2, middleOf(l.line)), l.text);
    }
    // The line chosen in the report: tinted past its text, until the text changes.
    result.goToLine(5, false);
    const COLORREF tint = RGB(204, 232, 255);
    EXPECT_EQ(drawnAt(result.handle(), client.right - 2, middleOf(4)), tint);
    SetFocus(result.handle());
    // Any change of the text is to end the tint; one typed character is enough, and the pane's
    // white comes back.
    SendMessageW(result.handle(), WM_CHAR, L'x', 1);
    EXPECT_EQ(drawnAt(result.handle(), client.right - 2, middleOf(4)), RGB(255, 255, 255));
}

TEST(PaneTable, APasteKeepsEveryCharacterAndTakesEveryLineBreakAsOne) {
    // Two, three and four bytes of UTF-8, the line breaks of three systems, a tab; a half of a
    // surrogate pair with no other half becomes U+FFFD, as Windows converts it.
    const struct {
        // In the second case "\r\r\n" counts as two breaks, a lone "\r" and then a "\r\n", which
        // is why "d" is followed by two.
        const wchar_t* pasted;
        const char* shown;
    } cases[] = {
        {L"\u00e4\u20ac\U0001F600\tx", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\tx"},
        {L"a\r\nb\nc\rd\r\r\n", "a\nb\nc\nd\n\n"},
        {L"lone \xD800 half \xDC00.", "lone \xEF\xBF\xBD half \xEF\xBF\xBD."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        WindowDriver driver;
        HWND source = driver.window().pane(Pane::Source).handle();
        SetFocus(source);
        setClipboardText(c.pasted);
        SendMessageW(source, WM_PASTE, 0, 0);
        driver.pump();
        EXPECT_EQ(driver.window().pane(Pane::Source).text(), c.shown);
        // The control counts UTF-16 units with two for each break: the second case has four
        // letters and five breaks, so 14.
        EXPECT_EQ(static_cast<std::size_t>(SendMessageW(source, WM_GETTEXTLENGTH, 0, 0)),
                  text::toControl(c.shown).size());
    }
}

} // namespace
