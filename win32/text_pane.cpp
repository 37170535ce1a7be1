#include "text_pane.h"

#include "clipboard.h"
#include "control_ids.h"
#include "design.h"
#include "text.h"

#include <algorithm>
#include <commctrl.h>
#include <limits>
#include <windowsx.h>

namespace {

// Between two pieces of a long text: the window repaints and reads its messages, and a quit
// asked for meanwhile is posted again for the main loop to see.
void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The colours of the Qt window's panes: the margin, its numbers, and a line that took a value.
constexpr COLORREF marginBackground = RGB(240, 240, 240);
constexpr COLORREF marginNumbers = RGB(120, 120, 120);
constexpr COLORREF markedLine = RGB(255, 244, 190);
constexpr COLORREF changedLine = RGB(255, 200, 110); // a value that changes
// The line chosen in the report, as the Qt pane tints it.
constexpr COLORREF chosenLineColour = RGB(204, 232, 255);

// A pause this long ends a run of typing: what comes after it is undone on its own.
constexpr unsigned long long typingPauseMs = 1000;

// The keys that move the caret, and so end a run of typing.
bool movesCaret(WPARAM key) {
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        return true;
    default:
        return false;
    }
}

int digitsOf(long long count) {
    int digits = 1;
    for (long long n = count; n >= 10; n /= 10) {
        ++digits;
    }
    return std::max(digits, 3);
}

} // namespace

TextPane::TextPane(HWND parent, int id, const RECT& bounds) {
    // No ES_AUTOVSCROLL-less wrapping: ES_AUTOHSCROLL with the horizontal scroll bar keeps
    // long lines on one line.
    edit = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | WS_CLIPSIBLINGS |
            ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN,
        bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    // Without this a paste is cut at 30,000 characters, silently.
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    SetWindowSubclass(edit, subclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

std::string TextPane::text() const {
    return text::fromControl(text::windowText(edit));
}

void TextPane::setText(std::string_view utf8, bool undoable) {
    const std::wstring wide = text::toControl(utf8);
    settingText = true;
    if (undoable) {
        rememberBefore(false);
    } else {
        history.clear();
        historyChars = 0;
        undone.clear();
        typingRun = false;
    }
    chosen.reset();
    // Only a run's result can be cancelled: the pane is then left empty, as after its "clear
    // text"; the source a run was made of is still there to make it again.
    const bool cancellable =
        !undoable && GetDlgCtrlID(edit) == control_id::Memo2 && wide.size() > pieceUnits;
    empty();
    const bool whole = feed(wide, cancellable);
    if (!whole) {
        empty();
    }
    SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    SendMessageW(edit, EM_SETSEL, 0, 0);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    settingText = false;
    InvalidateRect(edit, nullptr, TRUE);
    updateMargin();
    if (!whole) {
        // The window is inside the run that set the text: it hears of the emptied pane after.
        if (undoable) {
            history.pop_back();
        } else {
            history.push_back(wide); // undo brings the result back
            historyChars += wide.size();
        }
        tellChanged(true);
    }
}

void TextPane::paste(std::wstring_view pasted) {
    const std::wstring wide = text::withCrLf(pasted);
    rememberBefore(false);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (!feed(wide, true)) {
        // Cancelled: what went in goes, and what the paste replaced comes back.
        const std::wstring& before = history.back();
        DWORD now = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&now), 0);
        SendMessageW(edit, EM_SETSEL, start, now);
        feeding = true;
        feed(std::wstring_view(before).substr(start, end - start), false);
        feeding = false;
        SendMessageW(edit, EM_SETSEL, start, end);
        historyChars -= before.size();
        history.pop_back();
    }
    tellChanged(false);
}

void TextPane::empty() {
    // Wine's EDIT lets go of a long text's lines for seconds: they go from the end, a piece of
    // whole lines at a time, with the window's messages read between, as they came in.
    const auto length = [&] { return static_cast<std::size_t>(GetWindowTextLengthW(edit)); };
    if (length() <= pieceUnits) {
        SetWindowTextW(edit, L"");
        return;
    }
    const std::size_t total = length();
    const std::size_t piece = std::clamp<std::size_t>(total / 40, pieceUnits, 16 * pieceUnits);
    HWND top = GetAncestor(edit, GA_ROOT);
    const bool wasEnabled = IsWindowEnabled(top);
    HWND focused = GetFocus();
    if (wasEnabled) {
        EnableWindow(top, FALSE);
    }
    const bool wasFeeding = feeding;
    feeding = true;
    for (std::size_t left = length(); left > 0; left = length()) {
        const auto from = left > piece ? left - piece : 0;
        const auto line = SendMessageW(edit, EM_LINEFROMCHAR, from, 0);
        const auto start = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
        SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(left));
        SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
        SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
        if (left > 0 && length() >= left) {
            SetWindowTextW(edit, L""); // a line longer than the rest: at once
        }
        if (onProgress && length() > 0) {
            onProgress(total - length(), total, false);
        }
        pumpMessages();
    }
    if (onProgress) {
        onProgress(total, total, false);
    }
    feeding = wasFeeding;
    InvalidateRect(edit, nullptr, TRUE);
    if (wasEnabled) {
        EnableWindow(top, TRUE);
        if (focused != nullptr && IsWindow(focused) && GetFocus() != focused) {
            SetFocus(focused);
        }
    }
}

bool TextPane::feed(std::wstring_view text, bool cancellable) {
    const bool wasFeeding = feeding;
    feeding = true;
    cancelled = false;
    const bool large = text.size() > pieceUnits;
    HWND top = GetAncestor(edit, GA_ROOT);
    const bool wasEnabled = large && IsWindowEnabled(top);
    HWND focused = GetFocus(); // a disabled window loses it
    if (wasEnabled) {
        EnableWindow(top, FALSE); // no input while the text goes in; it repaints still
    }
    // Wine's EDIT takes time in proportion to its whole text for each piece it is given, on
    // top of the time for the piece's own lines: a long text goes in forty pieces or so
    // (between 64 Ki and 1 Mi units), which keeps the total within about twice the time of
    // the text given at once, and each stop short of the seconds after which a window
    // counts as not responding.
    const std::size_t piece =
        std::clamp<std::size_t>(text.size() / 40, pieceUnits, 16 * pieceUnits);
    std::size_t at = 0;
    do {
        std::size_t end = std::min(text.size(), at + piece);
        while (end < text.size() && text[end - 1] != L'\n') {
            ++end; // whole lines, never half a CR LF or a surrogate pair
        }
        const std::wstring piece(text.substr(at, end - at));
        // The pane is drawn once the text is in: scrolling along with each piece would draw
        // it once a piece.
        if (large) {
            SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
        }
        SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.c_str()));
        if (large) {
            SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
        }
        at = end;
        if (large) {
            if (onProgress && at < text.size()) {
                onProgress(at, text.size(), cancellable);
            }
            pumpMessages();
        }
    } while (at < text.size() && !(cancellable && cancelled));
    const bool whole = at >= text.size();
    if (large) {
        InvalidateRect(edit, nullptr, TRUE);
    }
    if (large && onProgress) {
        onProgress(text.size(), text.size(), false);
    }
    if (wasEnabled) {
        EnableWindow(top, TRUE);
        if (focused != nullptr && IsWindow(focused) && GetFocus() != focused) {
            SetFocus(focused);
        }
    }
    feeding = wasFeeding;
    cancelled = false;
    return whole;
}

void TextPane::tellChanged(bool later) {
    // As any edit of the user's, the change is told to the window; a multi-line EDIT sends no
    // EN_CHANGE for WM_SETTEXT, and none is heard while the text goes in.
    const WPARAM what = MAKEWPARAM(GetDlgCtrlID(edit), EN_CHANGE);
    if (later) {
        PostMessageW(GetParent(edit), WM_COMMAND, what, reinterpret_cast<LPARAM>(edit));
    } else {
        SendMessageW(GetParent(edit), WM_COMMAND, what, reinterpret_cast<LPARAM>(edit));
    }
}

void TextPane::setMarks(workbench::LineMarks lines) {
    ++marksSet;
    marked = std::move(lines);
    marked.tidy(std::numeric_limits<std::size_t>::max());
    shownFirst = -1;
    // Lines that were tinted and are no longer marked are drawn afresh.
    InvalidateRect(edit, nullptr, TRUE);
    updateMargin();
}

void TextPane::setLineNumbers(bool visible) {
    lineNumbers = visible;
    shownCount = -1;
    updateMargin();
}

void TextPane::setFont(HFONT newFont) {
    font = newFont;
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // WM_SETFONT sets the EDIT's margins back to the font's own: the text would start under
    // the line numbers. They are set again, whether the margin's width changed or not.
    margin = -1;
    shownCount = -1;
    updateMargin();
}

void TextPane::setBounds(const RECT& bounds) {
    MoveWindow(edit, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, TRUE);
    shownCount = -1;
    updateMargin();
}

void TextPane::goToLine(std::size_t line, bool focus) {
    const auto count = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
    const auto index =
        static_cast<WPARAM>(std::clamp<long long>(static_cast<long long>(line) - 1, 0, count - 1));
    const auto start = SendMessageW(edit, EM_LINEINDEX, index, 0);
    const auto length = SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + length));
    // Then the line to the middle of the pane, from wherever selecting scrolled to.
    const auto first = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    RECT format{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    TEXTMETRICW metrics{};
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FIXED_FONT));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    const long long visible =
        std::max<long long>(1, (format.bottom - format.top) / std::max<long>(1, metrics.tmHeight));
    const long long wantedFirst =
        std::max<long long>(0, static_cast<long long>(index) - visible / 2);
    SendMessageW(edit, EM_LINESCROLL, 0, static_cast<LPARAM>(wantedFirst - first));
    chosen = static_cast<std::size_t>(index);
    shownFirst = -1;
    InvalidateRect(edit, nullptr, TRUE);
    if (focus) {
        SetFocus(edit);
    }
    updateMargin();
}

void TextPane::selectAll() {
    // Selecting puts the caret at the end, and the EDIT scrolls there: the lines shown are
    // scrolled back, so that the user keeps their place.
    const auto first = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    const int across = GetScrollPos(edit, SB_HORZ);
    SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    const auto now = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    if (now != first) {
        SendMessageW(edit, EM_LINESCROLL, 0, static_cast<LPARAM>(first - now));
    }
    if (GetScrollPos(edit, SB_HORZ) != across) {
        SendMessageW(edit, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, across), 0);
    }
    SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
    shownFirst = -1;
    RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    updateMargin();
}

void TextPane::rememberBefore(bool typing) {
    const unsigned long long now = GetTickCount64();
    const bool paused = now - lastTyped >= typingPauseMs;
    lastTyped = typing ? now : 0;
    if (typing && typingRun && !paused) {
        return;
    }
    typingRun = typing;
    undone.clear();
    history.push_back(text::windowText(edit));
    historyChars += history.back().size();
    // The oldest steps go once the history holds much more than a few large sources.
    constexpr std::size_t mostChars = 64u << 20;
    constexpr std::size_t mostSteps = 200;
    while (history.size() > 1 && (historyChars > mostChars || history.size() > mostSteps)) {
        historyChars -= history.front().size();
        history.erase(history.begin());
    }
}

void TextPane::undo() {
    typingRun = false;
    if (history.empty()) {
        return;
    }
    std::wstring before = std::move(history.back());
    history.pop_back();
    historyChars -= before.size();
    undone.push_back(text::windowText(edit));
    restore(before);
}

void TextPane::redo() {
    typingRun = false;
    if (undone.empty()) {
        return;
    }
    std::wstring after = std::move(undone.back());
    undone.pop_back();
    history.push_back(text::windowText(edit));
    historyChars += history.back().size();
    restore(after);
}

void TextPane::restore(const std::wstring& text) {
    const std::wstring now = text::windowText(edit);
    std::size_t common = 0;
    while (common < now.size() && common < text.size() && now[common] == text[common]) {
        ++common;
    }
    // Only what differs goes in again: the common start stays, and so does the common end.
    std::size_t tail = 0;
    while (tail < now.size() - common && tail < text.size() - common &&
           now[now.size() - 1 - tail] == text[text.size() - 1 - tail]) {
        ++tail;
    }
    settingText = true;
    SendMessageW(edit, EM_SETSEL, common, now.size() - tail);
    feed(std::wstring_view(text).substr(common, text.size() - tail - common), false);
    settingText = false;
    SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    tellChanged(false);
    SendMessageW(edit, EM_SETSEL, common, common);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    InvalidateRect(edit, nullptr, TRUE);
    updateMargin();
}

std::optional<TextPane::PendingEdit> TextPane::noteEdit(UINT message, WPARAM wParam) const {
    const bool edits =
        message == WM_CUT || message == WM_CLEAR || message == EM_REPLACESEL ||
        (message == WM_KEYDOWN && wParam == VK_DELETE) ||
        (message == WM_CHAR && (wParam >= 0x20 || wParam == L'\r' || wParam == L'\b'));
    if (!edits || marked.empty() || settingText ||
        (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) != 0) {
        return std::nullopt;
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const auto lineOf = [&](DWORD at) {
        return static_cast<std::size_t>(SendMessageW(edit, EM_LINEFROMCHAR, at, 0));
    };
    const auto lineStart = [&](std::size_t line) {
        return static_cast<DWORD>(SendMessageW(edit, EM_LINEINDEX, line, 0));
    };
    const auto lineEnd = [&](std::size_t line) {
        const DWORD begin = lineStart(line);
        return begin + static_cast<DWORD>(SendMessageW(edit, EM_LINELENGTH, begin, 0));
    };
    PendingEdit pending;
    pending.linesBefore = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
    pending.marksSet = marksSet;
    if (start == end && message == WM_CHAR && wParam == L'\b') {
        const std::size_t line = lineOf(start);
        if (line == 0 || start != lineStart(line)) {
            return std::nullopt; // within the line, or nothing before it
        }
        start = lineEnd(line - 1); // the line break before the caret
    } else if (start == end && message == WM_KEYDOWN) {
        const std::size_t line = lineOf(start);
        if (static_cast<long long>(line) + 1 >= pending.linesBefore || start != lineEnd(line)) {
            return std::nullopt;
        }
        end = lineStart(line + 1); // the line break after it
    }
    workbench::LineEdit& noted = pending.lines;
    noted.firstLine = lineOf(start);
    noted.oldLastLine = lineOf(end);
    noted.headLeft = start > lineStart(noted.firstLine);
    noted.tailLeft = end < lineEnd(noted.oldLastLine);
    return pending;
}

void TextPane::followEdit(const PendingEdit& pending) {
    if (pending.marksSet != marksSet) {
        return; // marked afresh while the edit ran (the window hears of it before it returns)
    }
    workbench::LineEdit done = pending.lines;
    const long long gained = SendMessageW(edit, EM_GETLINECOUNT, 0, 0) - pending.linesBefore;
    done.newLastLine = static_cast<std::size_t>(std::max<long long>(
        static_cast<long long>(done.firstLine), static_cast<long long>(done.oldLastLine) + gained));
    if (done.firstLine == done.oldLastLine && done.newLastLine == done.firstLine) {
        return; // typing within a line
    }
    marked.follow(done);
    shownFirst = -1;
    InvalidateRect(edit, nullptr, TRUE);
}

void TextPane::updateMargin() {
    const long long count = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
    int wanted = 0;
    if (lineNumbers) {
        HDC dc = GetDC(edit);
        HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FIXED_FONT));
        SIZE digit{};
        GetTextExtentPoint32W(dc, L"0", 1, &digit);
        SelectObject(dc, old);
        ReleaseDC(edit, dc);
        wanted = digitsOf(count) * digit.cx + digit.cx;
    }
    if (wanted != margin) {
        margin = wanted;
        // The text starts right of the margin, with a few pixels of space.
        SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN,
                     MAKELPARAM(margin + (margin > 0 ? 3 : 1), 0));
        InvalidateRect(edit, nullptr, TRUE);
    }
    const long long first = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    if (first != shownFirst || count != shownCount) {
        shownFirst = first;
        shownCount = count;
        paintMargin();
    }
}

void TextPane::paintMargin() {
    if (margin == 0 && marked.empty() && !chosen) {
        return;
    }
    RECT client{};
    GetClientRect(edit, &client);
    RECT format{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int lineHeight = std::max<int>(1, metrics.tmHeight);
    RECT strip{0, 0, margin, client.bottom};
    HBRUSH background = CreateSolidBrush(marginBackground);
    if (margin > 0) {
        FillRect(dc, &strip, background);
    }
    HBRUSH shade = CreateSolidBrush(markedLine);
    HBRUSH changedShade = CreateSolidBrush(changedLine);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, marginNumbers);
    const long long count = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
    const long long first = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    for (long long line = first; margin > 0 && line < count; ++line) {
        const int top = format.top + static_cast<int>(line - first) * lineHeight;
        if (top >= client.bottom) {
            break;
        }
        RECT cell{0, top, margin, top + lineHeight};
        if (marked.marked(static_cast<std::size_t>(line))) {
            FillRect(dc, &cell,
                     marked.changes(static_cast<std::size_t>(line)) ? changedShade : shade);
        }
        const std::wstring number = std::to_wstring(line + 1);
        RECT textCell{0, top, margin - metrics.tmAveCharWidth / 2, top + lineHeight};
        DrawTextW(dc, number.c_str(), static_cast<int>(number.size()), &textCell,
                  DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_TOP);
    }
    // The marked lines themselves: their background tinted where the EDIT drew it, the text
    // left as drawn. Dest AND the colour turns white into the colour and keeps black black,
    // and tinting twice is tinting once, so a part the EDIT did not redraw stays as it was.
    RECT text = format;
    IntersectRect(&text, &text, &client);
    HGDIOBJ oldBrush = SelectObject(dc, shade);
    for (long long line = first; line < count; ++line) {
        const int top = format.top + static_cast<int>(line - first) * lineHeight;
        if (top >= text.bottom) {
            break;
        }
        if (marked.marked(static_cast<std::size_t>(line))) {
            SelectObject(dc, marked.changes(static_cast<std::size_t>(line)) ? changedShade : shade);
            const int bottom = std::min<int>(top + lineHeight, text.bottom);
            constexpr DWORD patternAnd = 0x00A000C9; // DPa
            PatBlt(dc, text.left, top, text.right - text.left, bottom - top, patternAnd);
        }
    }
    if (chosen && static_cast<long long>(*chosen) >= first) {
        const int top =
            format.top + static_cast<int>(static_cast<long long>(*chosen) - first) * lineHeight;
        if (top < text.bottom) {
            HBRUSH tint = CreateSolidBrush(chosenLineColour);
            SelectObject(dc, tint);
            constexpr DWORD patternAnd = 0x00A000C9; // DPa, as for the marks
            PatBlt(dc, text.left, top, text.right - text.left,
                   std::min<int>(top + lineHeight, text.bottom) - top, patternAnd);
            SelectObject(dc, shade);
            DeleteObject(tint);
        }
    }
    SelectObject(dc, oldBrush);
    DeleteObject(shade);
    DeleteObject(changedShade);
    DeleteObject(background);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
}

void TextPane::pasteClipboard() {
    const std::wstring pasted = clipboard::text(edit);
    if (!pasted.empty()) {
        paste(pasted);
    }
}

LRESULT CALLBACK TextPane::subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR self) {
    (void)window;
    return reinterpret_cast<TextPane*>(self)->handle(message, wParam, lParam);
}

LRESULT TextPane::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PASTE:
        pasteClipboard();
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        undo();
        return TRUE;
    case EM_CANUNDO:
        return history.empty() ? FALSE : TRUE;
    case WM_CHAR:
        if (wParam == 0x1A) { // Ctrl+Z, with Shift Ctrl+Shift+Z
            if (GetKeyState(VK_SHIFT) < 0) {
                redo();
            } else {
                undo();
            }
            return 0;
        }
        if (wParam == 0x19) { // Ctrl+Y
            redo();
            return 0;
        }
        if (wParam == 0x01) { // Ctrl+A, which older EDITs do not know
            selectAll();
            return 0;
        }
        if ((wParam >= 0x20 || wParam == L'\r' || wParam == L'\b') &&
            (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) == 0) {
            rememberBefore(true);
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_DELETE) {
            rememberBefore(true);
        } else if (movesCaret(wParam)) {
            typingRun = false; // the next typing is a step of its own
        }
        break;
    case WM_LBUTTONDOWN:
        typingRun = false;
        break;
    case WM_CUT:
    case WM_CLEAR:
        rememberBefore(false);
        break;
    case WM_MOUSEWHEEL:
        if ((GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) != 0) {
            wheelDelta += GET_WHEEL_DELTA_WPARAM(wParam);
            const int steps = wheelDelta / WHEEL_DELTA;
            wheelDelta -= steps * WHEEL_DELTA;
            if (steps != 0 && onZoom) {
                onZoom(steps);
            }
            return 0;
        }
        break;
    case WM_DROPFILES:
        // Files dropped on a pane open as a file; the main window takes them.
        return SendMessageW(GetParent(edit), message, wParam, lParam);
    case WM_GETDLGCODE: {
        // Tab moves the focus: the pane does not take it as a character.
        const LRESULT code = DefSubclassProc(edit, message, wParam, lParam);
        return code & ~static_cast<LRESULT>(DLGC_WANTTAB);
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(edit, subclassProc, 1);
        break;
    default:
        break;
    }
    if (chosen && (message == WM_CHAR || message == WM_CUT || message == WM_CLEAR ||
                   message == EM_REPLACESEL || message == WM_SETTEXT ||
                   (message == WM_KEYDOWN && wParam == VK_DELETE))) {
        chosen.reset(); // the tint belongs to the text the report was made of
        InvalidateRect(edit, nullptr, TRUE);
    }
    const std::optional<PendingEdit> pending = noteEdit(message, wParam);
    const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
    if (pending) {
        followEdit(*pending);
    }
    switch (message) {
    case WM_PAINT:
        paintMargin();
        break;
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_SIZE:
    case WM_CUT:
    case WM_CLEAR:
    case EM_REPLACESEL:
    case EM_LINESCROLL:
    case EM_SCROLLCARET:
    case WM_SETTEXT:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        updateMargin();
        break;
    case WM_COMMAND:
        break;
    default:
        break;
    }
    return result;
}
