#include "text_pane.h"

#include "background_work.h"
#include "clipboard.h"
#include "pane_drawing.h"
#include "text.h"

#include <algorithm>
#include <imm.h>
#include <windowsx.h>

namespace {

constexpr wchar_t paneClass[] = L"VardimoTextPane";
// The timer that scrolls while a drag holds the pointer past the pane's edge.
constexpr UINT_PTR dragTimer = 1;

// The context menu's items, as an EDIT's.
enum MenuItem : UINT {
    MenuUndo = 1,
    MenuCut,
    MenuCopy,
    MenuPaste,
    MenuDelete,
    MenuSelectAll,
};

bool held(int key) {
    return GetKeyState(key) < 0;
}

int digitsOf(std::size_t count) {
    int digits = 1;
    for (std::size_t n = count; n >= 10; n /= 10) {
        ++digits;
    }
    return std::max(digits, 3);
}

} // namespace

TextPane::TextPane(HWND parent, int id, const RECT& bounds) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW type{};
    if (!GetClassInfoExW(instance, paneClass, &type)) {
        type.cbSize = sizeof type;
        type.style = CS_DBLCLKS;
        type.lpfnWndProc = windowProc;
        type.hInstance = instance;
        type.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
        type.lpszClassName = paneClass;
        RegisterClassExW(&type);
    }
    // The EDIT's style bits, which mean here what they mean there: many lines, no wrap.
    window = CreateWindowExW(
        WS_EX_CLIENTEDGE, paneClass, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | WS_CLIPSIBLINGS |
            ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN,
        bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
    measureFont();
    updateScrollBars();
}

TextPane::~TextPane() {
    if (window != nullptr && IsWindow(window)) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
}

bool TextPane::readOnly() const {
    return (GetWindowLongPtrW(window, GWL_STYLE) & ES_READONLY) != 0;
}

std::size_t TextPane::visibleLines() const {
    RECT client{};
    GetClientRect(window, &client);
    return static_cast<std::size_t>(std::max<LONG>(1, client.bottom / std::max(1, lineHeight)));
}

std::size_t TextPane::visibleColumns() const {
    RECT client{};
    GetClientRect(window, &client);
    return static_cast<std::size_t>(
        std::max<LONG>(1, (client.right - textLeft()) / std::max(1, charWidth)));
}

int TextPane::textLeft() const {
    const int margin = lineNumbers ? (digitsOf(edits.lineCount()) + 1) * digitWidth : 0;
    return margin + (margin > 0 ? 3 : 1); // a few pixels of space after the numbers
}

void TextPane::measureFont() {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE digit{};
    GetTextExtentPoint32W(dc, L"0", 1, &digit);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    lineHeight = std::max<int>(1, metrics.tmHeight);
    // A fixed-pitch font: every character is a cell of this width.
    charWidth = std::max<int>(1, metrics.tmAveCharWidth);
    digitWidth = std::max<int>(1, digit.cx);
}

void TextPane::setText(std::string_view utf8, bool undoable) {
    settingText = true;
    edits.setText(std::string(utf8), undoable);
    chosen.reset();
    firstLine = 0;
    firstColumn = 0;
    modified = false;
    changed(false, false);
    settingText = false;
}

void TextPane::paste(std::wstring_view pasted) {
    if (readOnly()) {
        return;
    }
    edits.replaceSelection(text::pastedLines(pasted));
    changed(true, true);
}

void TextPane::setMarks(workbench::LineMarks lines) {
    edits.setMarks(std::move(lines));
    InvalidateRect(window, nullptr, FALSE);
}

void TextPane::setLineNumbers(bool visible) {
    lineNumbers = visible;
    changed(false, false);
}

void TextPane::setFont(HFONT newFont) {
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(newFont), TRUE);
}

void TextPane::setBounds(const RECT& bounds) {
    MoveWindow(window, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, TRUE);
}

void TextPane::goToLine(std::size_t line, bool focus) {
    const std::size_t index = std::min(line > 0 ? line - 1 : 0, edits.lineCount() - 1);
    edits.select(edits.lineStart(index), edits.lineEnd(index));
    // The line to the middle of the pane.
    const std::size_t half = visibleLines() / 2;
    scrollTo(index > half ? index - half : 0, 0);
    chosen = index;
    chosenRevision = edits.revision();
    if (focus) {
        SetFocus(window);
    }
    changed(false, false);
}

std::optional<std::size_t> TextPane::chosenLine() const {
    // The tint belongs to the text the report was made of.
    if (chosen && chosenRevision == edits.revision()) {
        return chosen;
    }
    return std::nullopt;
}

void TextPane::selectAll() {
    edits.selectAll();
    changed(false, false); // the lines shown stay: the user keeps their place
}

// ---- Scrolling and the caret ----

void TextPane::scrollTo(std::size_t line, std::size_t column) {
    const std::size_t lines = visibleLines();
    const std::size_t lastFirst = edits.lineCount() > lines ? edits.lineCount() - lines : 0;
    const std::size_t columns = visibleColumns();
    const std::size_t widest = edits.widestColumns() + 1; // the caret after the longest line
    const std::size_t lastColumn = widest > columns ? widest - columns : 0;
    line = std::min(line, lastFirst);
    column = std::min(column, lastColumn);
    if (line != firstLine || column != firstColumn) {
        firstLine = line;
        firstColumn = column;
        InvalidateRect(window, nullptr, FALSE);
    }
}

void TextPane::scrollCaretIntoView() {
    const std::size_t line = edits.lineOf(edits.caret());
    const std::size_t column = edits.columnOf(edits.caret());
    const std::size_t lines = visibleLines();
    const std::size_t columns = visibleColumns();
    std::size_t top = firstLine;
    if (line < top) {
        top = line;
    } else if (line >= top + lines) {
        top = line + 1 - lines;
    }
    std::size_t left = firstColumn;
    // Sideways by a third of the pane at a time, as an EDIT scrolls.
    if (column < left) {
        left = column > columns / 3 ? column - columns / 3 : 0;
    } else if (column >= left + columns) {
        left = column + columns / 3 + 1 - columns;
    }
    scrollTo(top, left);
}

void TextPane::updateScrollBars() {
    SCROLLINFO vertical{};
    vertical.cbSize = sizeof vertical;
    vertical.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    vertical.nMin = 0;
    vertical.nMax = static_cast<int>(edits.lineCount() - 1);
    vertical.nPage = static_cast<UINT>(visibleLines());
    vertical.nPos = static_cast<int>(firstLine);
    SetScrollInfo(window, SB_VERT, &vertical, TRUE);
    SCROLLINFO horizontal{};
    horizontal.cbSize = sizeof horizontal;
    horizontal.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    horizontal.nMin = 0;
    horizontal.nMax = static_cast<int>(std::max(edits.widestColumns(), firstColumn + 1));
    horizontal.nPage = static_cast<UINT>(visibleColumns());
    horizontal.nPos = static_cast<int>(firstColumn);
    SetScrollInfo(window, SB_HORZ, &horizontal, TRUE);
}

POINT TextPane::pointOf(std::size_t offset) const {
    const long long line = static_cast<long long>(edits.lineOf(offset));
    const long long column = static_cast<long long>(edits.columnOf(offset));
    return POINT{
        static_cast<LONG>(textLeft() + (column - static_cast<long long>(firstColumn)) * charWidth),
        static_cast<LONG>((line - static_cast<long long>(firstLine)) * lineHeight)};
}

void TextPane::placeCaret() {
    if (!caretMade) {
        return;
    }
    const std::size_t line = edits.lineOf(edits.caret());
    const std::size_t column = edits.columnOf(edits.caret());
    if (line < firstLine || line >= firstLine + visibleLines() + 1 || column < firstColumn) {
        SetCaretPos(-1000, -1000); // out of view
        return;
    }
    const POINT at = pointOf(edits.caret());
    SetCaretPos(at.x, at.y);
}

void TextPane::placeComposition() {
    // An input method writes its characters being composed at the caret, in the pane's font.
    HIMC context = ImmGetContext(window);
    if (context == nullptr) {
        return;
    }
    COMPOSITIONFORM form{};
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos = pointOf(edits.caret());
    ImmSetCompositionWindow(context, &form);
    LOGFONTW logical{};
    if (font != nullptr && GetObjectW(font, sizeof logical, &logical) != 0) {
        ImmSetCompositionFontW(context, &logical);
    }
    ImmReleaseContext(window, context);
}

void TextPane::notify(WORD code) {
    SendMessageW(GetParent(window), WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), code),
                 reinterpret_cast<LPARAM>(window));
}

void TextPane::changed(bool edited, bool showCaret) {
    if (showCaret) {
        scrollCaretIntoView();
    } else {
        scrollTo(firstLine, firstColumn); // within the text as it is now
    }
    updateScrollBars();
    placeCaret();
    InvalidateRect(window, nullptr, FALSE);
    if (edited) {
        modified = true;
        notify(EN_CHANGE);
    }
}

// ---- Input ----

std::size_t TextPane::offsetAt(int x, int y) const {
    const long long row = y >= 0 ? y / lineHeight : -1 - (-y - 1) / lineHeight;
    const long long line = std::clamp<long long>(static_cast<long long>(firstLine) + row, 0,
                                                 static_cast<long long>(edits.lineCount()) - 1);
    // The nearest boundary between two cells.
    const long long cells = (x - textLeft() + charWidth / 2) / charWidth;
    const long long column = std::max<long long>(0, static_cast<long long>(firstColumn) + cells);
    return edits.offsetAtColumn(static_cast<std::size_t>(line), static_cast<std::size_t>(column));
}

void TextPane::keyDown(WPARAM key) {
    using Move = workbench::EditBuffer::Move;
    const bool ctrl = held(VK_CONTROL);
    const bool shift = held(VK_SHIFT);
    const auto go = [&](Move move, std::size_t lines = 1) {
        edits.move(move, shift, lines);
        changed(false, true);
    };
    switch (key) {
    case VK_LEFT:
        return go(ctrl ? Move::WordLeft : Move::Left);
    case VK_RIGHT:
        return go(ctrl ? Move::WordRight : Move::Right);
    case VK_UP:
        return go(Move::Up);
    case VK_DOWN:
        return go(Move::Down);
    case VK_HOME:
        return go(ctrl ? Move::DocumentStart : Move::LineStart);
    case VK_END:
        return go(ctrl ? Move::DocumentEnd : Move::LineEnd);
    case VK_PRIOR:
    case VK_NEXT: {
        // The text moves by a page, and the caret with it: it stays where it was on screen.
        const std::size_t page = std::max<std::size_t>(1, visibleLines() - 1);
        const bool up = key == VK_PRIOR;
        scrollTo(up ? (firstLine > page ? firstLine - page : 0) : firstLine + page, firstColumn);
        return go(up ? Move::PageUp : Move::PageDown, page);
    }
    case VK_DELETE:
        if (shift && !ctrl) {
            return cut();
        }
        if (!readOnly()) {
            edits.deleteForward(GetTickCount64());
            changed(true, true);
        }
        return;
    case VK_INSERT:
        if (ctrl && !shift) {
            return copy();
        }
        if (shift && !ctrl) {
            return pasteClipboard();
        }
        return;
    default:
        return;
    }
}

void TextPane::character(wchar_t c) {
    switch (c) {
    case 0x01: // Ctrl+A
        return selectAll();
    case 0x03: // Ctrl+C
        return copy();
    case 0x16: // Ctrl+V
        return pasteClipboard();
    case 0x18: // Ctrl+X
        return cut();
    case 0x1A: // Ctrl+Z, with Shift Ctrl+Shift+Z
        return held(VK_SHIFT) ? redo() : undo();
    case 0x19: // Ctrl+Y
        return redo();
    default:
        break;
    }
    if (readOnly()) {
        return;
    }
    if (c == L'\b') {
        edits.backspace(GetTickCount64());
        return changed(true, true);
    }
    // Tab moves the focus (tab characters come in by pasting only); the other control
    // characters (Ctrl+Enter, Ctrl+Backspace, Esc) type nothing.
    if (c < 0x20 && c != L'\r') {
        return;
    }
    if (c == 0x7F) {
        return;
    }
    if (c >= 0xD800 && c < 0xDC00) {
        highSurrogate = c; // its second half comes in the next WM_CHAR
        return;
    }
    std::wstring typed;
    if (c >= 0xDC00 && c < 0xE000) {
        if (highSurrogate == 0) {
            return;
        }
        typed = {highSurrogate, c};
    } else {
        typed = c == L'\r' ? L"\n" : std::wstring(1, c);
    }
    highSurrogate = 0;
    edits.type(text::utf8(typed), GetTickCount64());
    changed(true, true);
}

void TextPane::mouseDown(LPARAM at, bool extend) {
    if (GetFocus() != window) {
        SetFocus(window);
    }
    const std::size_t offset = offsetAt(GET_X_LPARAM(at), GET_Y_LPARAM(at));
    edits.select(extend ? edits.anchor() : offset, offset);
    dragging = true;
    SetCapture(window);
    changed(false, true);
}

void TextPane::mouseMoved(LPARAM at) {
    if (!dragging) {
        return;
    }
    // Dragged past an edge, the text scrolls along as the caret follows the pointer, and goes
    // on scrolling while the pointer stays out there.
    const POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    RECT client{};
    GetClientRect(window, &client);
    if (PtInRect(&client, point)) {
        KillTimer(window, dragTimer);
    } else {
        SetTimer(window, dragTimer, 50, nullptr);
    }
    const std::size_t offset = offsetAt(point.x, point.y);
    if (offset != edits.caret()) {
        edits.select(edits.anchor(), offset);
        changed(false, true);
    }
}

void TextPane::wheel(int delta, bool zoom) {
    if (zoom) {
        zoomDelta += delta;
        const int steps = zoomDelta / WHEEL_DELTA;
        zoomDelta -= steps * WHEEL_DELTA;
        if (steps != 0 && onZoom) {
            onZoom(steps);
        }
        return;
    }
    UINT perNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    wheelDelta += delta;
    const int notches = wheelDelta / WHEEL_DELTA;
    wheelDelta -= notches * WHEEL_DELTA;
    if (notches == 0) {
        return;
    }
    const long long lines =
        perNotch == WHEEL_PAGESCROLL ? static_cast<long long>(visibleLines()) : perNotch;
    const long long target = static_cast<long long>(firstLine) - notches * lines;
    scrollTo(static_cast<std::size_t>(std::max<long long>(0, target)), firstColumn);
    changed(false, false);
}

void TextPane::scroll(int bar, WORD request) {
    const bool vertical = bar == SB_VERT;
    const std::size_t page = vertical ? std::max<std::size_t>(1, visibleLines() - 1)
                                      : std::max<std::size_t>(1, visibleColumns() * 2 / 3);
    const long long now = static_cast<long long>(vertical ? firstLine : firstColumn);
    long long to = now;
    switch (request) {
    case SB_LINEUP:
        to = now - 1;
        break;
    case SB_LINEDOWN:
        to = now + 1;
        break;
    case SB_PAGEUP:
        to = now - static_cast<long long>(page);
        break;
    case SB_PAGEDOWN:
        to = now + static_cast<long long>(page);
        break;
    case SB_TOP:
        to = 0;
        break;
    case SB_BOTTOM:
        to = static_cast<long long>(vertical ? edits.lineCount() : edits.widestColumns());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The 32-bit position: the message's own is cut at 65,535.
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(window, bar, &info);
        to = info.nTrackPos;
        break;
    }
    default:
        return;
    }
    const auto at = static_cast<std::size_t>(std::max<long long>(0, to));
    scrollTo(vertical ? at : firstLine, vertical ? firstColumn : at);
    changed(false, false);
}

void TextPane::contextMenu(LPARAM at) {
    POINT where{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (where.x == -1 && where.y == -1) {
        // From the keyboard (Shift+F10, the menu key): at the caret.
        where = pointOf(edits.caret());
        where.y += lineHeight;
        ClientToScreen(window, &where);
    }
    if (GetFocus() != window) {
        SetFocus(window);
    }
    const bool editable = !readOnly();
    const bool selected = edits.hasSelection();
    const UINT grey = MF_STRING | MF_GRAYED;
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, editable && edits.canUndo() ? MF_STRING : grey, MenuUndo, L"&Undo");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, editable && selected ? MF_STRING : grey, MenuCut, L"Cu&t");
    AppendMenuW(menu, selected ? MF_STRING : grey, MenuCopy, L"&Copy");
    AppendMenuW(menu, editable && IsClipboardFormatAvailable(CF_UNICODETEXT) ? MF_STRING : grey,
                MenuPaste, L"&Paste");
    AppendMenuW(menu, editable && selected ? MF_STRING : grey, MenuDelete, L"&Delete");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, edits.size() > 0 ? MF_STRING : grey, MenuSelectAll, L"Select &All");
    const UINT chosenItem =
        static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                         where.x, where.y, 0, window, nullptr));
    DestroyMenu(menu);
    switch (chosenItem) {
    case MenuUndo:
        return undo();
    case MenuCut:
        return cut();
    case MenuCopy:
        return copy();
    case MenuPaste:
        return pasteClipboard();
    case MenuDelete:
        return clear();
    case MenuSelectAll:
        return selectAll();
    default:
        return;
    }
}

// ---- The clipboard and the history ----

void TextPane::copy() const {
    if (edits.hasSelection()) {
        clipboard::putText(window, text::toControl(edits.selectedText()));
    }
}

void TextPane::cut() {
    if (readOnly() || !edits.hasSelection()) {
        return;
    }
    copy();
    clear();
}

void TextPane::clear() {
    if (readOnly() || !edits.hasSelection()) {
        return;
    }
    edits.replaceSelection({});
    changed(true, true);
}

void TextPane::pasteClipboard() {
    if (readOnly()) {
        return;
    }
    // Straight from the clipboard's memory into the pane's UTF-8, with its lines indexed, on
    // a thread of its own while the window goes on painting: tens of megabytes take a few
    // tenths of a second. Then taken over whole, not copied again.
    std::optional<workbench::EditBuffer::Indexed> pasted;
    background_work::run([&] { pasted.emplace(clipboard::lines(nullptr)); });
    if (!pasted->text().empty()) {
        edits.replaceSelection(std::move(*pasted));
        changed(true, true);
    }
}

void TextPane::undo() {
    if (!readOnly() && edits.undo()) {
        changed(true, true);
    }
}

void TextPane::redo() {
    if (!readOnly() && edits.redo()) {
        changed(true, true);
    }
}

// ---- Drawing ----

void TextPane::paint(HDC dc, const RECT& area) {
    pane_drawing::Colours colours;
    // The parent's colours for an EDIT: Memo2 has the design's own.
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(window), readOnly() ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                     reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
    colours.background = brush != nullptr ? brush : GetSysColorBrush(COLOR_WINDOW);
    colours.text = GetTextColor(dc);
    pane_drawing::Layout layout;
    layout.lineHeight = lineHeight;
    layout.charWidth = charWidth;
    layout.marginWidth = lineNumbers ? textLeft() - 3 : 0;
    layout.textLeft = textLeft();
    layout.firstLine = firstLine;
    layout.firstColumn = firstColumn;
    layout.font = font != nullptr ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
    layout.chosen = chosenLine();
    layout.showSelection = GetFocus() == window;
    pane_drawing::draw(dc, area, edits, layout, colours);
}

// ---- Messages ----

LRESULT CALLBACK TextPane::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TextPane* self = nullptr;
    if (message == WM_NCCREATE) {
        self = static_cast<TextPane*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window = window;
    } else {
        self = reinterpret_cast<TextPane*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT TextPane::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT painting;
        HDC screen = BeginPaint(window, &painting);
        RECT client{};
        GetClientRect(window, &client);
        // Drawn off screen first, then shown at once: no flicker while scrolling.
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max<LONG>(1, client.right),
                                                std::max<LONG>(1, client.bottom));
        HGDIOBJ old = SelectObject(memory, bitmap);
        paint(memory, client);
        BitBlt(screen, painting.rcPaint.left, painting.rcPaint.top,
               painting.rcPaint.right - painting.rcPaint.left,
               painting.rcPaint.bottom - painting.rcPaint.top, memory, painting.rcPaint.left,
               painting.rcPaint.top, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        EndPaint(window, &painting);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client{};
        GetClientRect(window, &client);
        paint(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // painted whole by WM_PAINT
    case WM_SIZE:
        changed(false, false);
        return 0;
    case WM_SETFONT:
        font = reinterpret_cast<HFONT>(wParam);
        measureFont();
        if (caretMade) {
            CreateCaret(window, nullptr, std::max(1, GetSystemMetrics(SM_CXBORDER)), lineHeight);
            ShowCaret(window);
        }
        changed(false, false);
        if (LOWORD(lParam) != 0) {
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font);
    case WM_SETFOCUS:
        CreateCaret(window, nullptr, std::max(1, GetSystemMetrics(SM_CXBORDER)), lineHeight);
        caretMade = true;
        placeCaret();
        ShowCaret(window);
        InvalidateRect(window, nullptr, FALSE); // the selection shows
        notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        caretMade = false;
        DestroyCaret();
        InvalidateRect(window, nullptr, FALSE); // and hides
        notify(EN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE: {
        // Tab moves the focus: the pane does not take it as a character.
        LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        const auto* asked = reinterpret_cast<const MSG*>(lParam);
        if (asked != nullptr && asked->message == WM_KEYDOWN && asked->wParam == VK_RETURN) {
            code |= DLGC_WANTMESSAGE;
        }
        return code;
    }
    case WM_IME_STARTCOMPOSITION:
        placeComposition();
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_KEYDOWN:
        keyDown(wParam);
        return 0;
    case WM_CHAR:
        character(static_cast<wchar_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        mouseDown(lParam, (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_LBUTTONDBLCLK:
        edits.selectWordAt(offsetAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        changed(false, true);
        return 0;
    case WM_MOUSEMOVE:
        mouseMoved(lParam);
        return 0;
    case WM_LBUTTONUP:
        if (dragging) {
            dragging = false;
            KillTimer(window, dragTimer);
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        dragging = false;
        KillTimer(window, dragTimer);
        return 0;
    case WM_TIMER:
        if (wParam == dragTimer) {
            POINT pointer{};
            GetCursorPos(&pointer);
            ScreenToClient(window, &pointer);
            mouseMoved(MAKELPARAM(pointer.x, pointer.y));
        }
        return 0;
    case WM_CONTEXTMENU:
        contextMenu(lParam);
        return 0;
    case WM_MOUSEWHEEL:
        wheel(GET_WHEEL_DELTA_WPARAM(wParam), (GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) != 0);
        return 0;
    case WM_VSCROLL:
        scroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        scroll(SB_HORZ, LOWORD(wParam));
        return 0;
    default:
        return editMessage(message, wParam, lParam);
    }
}
