#include "report_window.h"

#include "clipboard.h"
#include "design.h"
#include "text.h"
#include "window_design.h"

#include <commctrl.h>
#include <iterator>

namespace {

constexpr wchar_t windowClass[] = L"TfrmReport";
constexpr int filterId = 3001;
constexpr int listId = 3002;
constexpr int copyId = 3003;
constexpr int changesOnlyId = 3004;
// A value that changes, shaded as the result pane shades its line.
constexpr COLORREF changedRow = RGB(255, 200, 110);
// The window's designed size, and the narrowest it is made to stand beside the main window.
constexpr SIZE designSize{1000, 480};
constexpr int narrowestBeside = 480;
constexpr int columnWidths[workbench::ReportTable::ColumnCount] = {60, 130, 180, 140, 140, 300};

} // namespace

TfrmReport::TfrmReport(HWND owner) : owner(owner) {}

TfrmReport::~TfrmReport() {
    if (window != nullptr) {
        DestroyWindow(window);
    }
    for (HFONT f : {font, boldFont}) {
        if (f != nullptr) {
            DeleteObject(f);
        }
    }
}

void TfrmReport::makeFonts() {
    for (HFONT f : {font, boldFont}) {
        if (f != nullptr) {
            DeleteObject(f);
        }
    }
    font = design::createFont(L"MS Sans Serif", 11, dpi_);
    boldFont = design::createFont(L"MS Sans Serif", 11, dpi_, design::Weight::Bold);
    for (HWND control : {filterEdit, changesOnlyCheck, summaryLabel, listView, copyButton_}) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

void TfrmReport::create() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    design::registerWindowClass(windowClass, windowProc);
    dpi_ = design::dpiOf(owner);
    const RECT place = design::besideOwner(
        owner, SIZE{design::scale(designSize.cx, dpi_), design::scale(designSize.cy, dpi_)},
        design::scale(narrowestBeside, dpi_));
    window =
        CreateWindowExW(0, windowClass, L"Vardimo report", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        place.left, place.top, place.right - place.left, place.bottom - place.top,
                        owner, nullptr, instance, this);
    // The monitor it opened on may have another DPI than the main window's.
    dpi_ = design::dpiOf(window);
    filterEdit = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0,
        0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(filterId)), instance, nullptr);
    SendMessageW(filterEdit, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"Filter"));
    changesOnlyCheck = CreateWindowExW(
        0, L"BUTTON", L"Changes only", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0,
        0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(changesOnlyId)), instance,
        nullptr);
    SendMessageW(changesOnlyCheck, BM_SETCHECK,
                 selection.changesOnly() ? BST_CHECKED : BST_UNCHECKED, 0);
    summaryLabel = CreateWindowExW(
        0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS,
        0, 0, 0, 0, window, nullptr, instance, nullptr);
    listView = CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, 0, 0,
        0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(listId)), instance, nullptr);
    ListView_SetExtendedListViewStyle(listView, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES |
                                                    LVS_EX_DOUBLEBUFFER);
    copyButton_ =
        CreateWindowExW(0, L"BUTTON", text::wide(workbench::design::reportCopyCaption).c_str(),
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(copyId)), instance, nullptr);
    makeFonts();
    for (int column = 0; column < workbench::ReportTable::ColumnCount; ++column) {
        std::wstring heading = text::wide(workbench::ReportTable::heading(column));
        LVCOLUMNW item{};
        item.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
        item.fmt = column == workbench::ReportTable::LineColumn ? LVCFMT_RIGHT : LVCFMT_LEFT;
        item.cx = design::scale(columnWidths[column], dpi_);
        item.pszText = heading.data();
        item.iSubItem = column;
        ListView_InsertColumn(listView, column, &item);
    }
    layOut();
}

void TfrmReport::changeDpi(int dpi, const RECT& suggested) {
    const int old = dpi_;
    dpi_ = dpi;
    makeFonts();
    // The columns keep the widths the user gave them, at the new scale.
    for (int column = 0; column < workbench::ReportTable::ColumnCount; ++column) {
        ListView_SetColumnWidth(listView, column,
                                MulDiv(ListView_GetColumnWidth(listView, column), dpi, old));
    }
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    layOut();
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TfrmReport::layOut() {
    RECT client{};
    GetClientRect(window, &client);
    const int margin = design::scale(8, dpi_);
    const int row = design::scale(22, dpi_);
    const int filterWidth = design::scale(220, dpi_);
    const int buttonWidth = design::scale(75, dpi_);
    const int buttonHeight = design::scale(25, dpi_);
    const int checkWidth = design::scale(110, dpi_);
    MoveWindow(filterEdit, margin, margin, filterWidth, row, TRUE);
    MoveWindow(changesOnlyCheck, 2 * margin + filterWidth, margin, checkWidth, row, TRUE);
    const int summaryLeft = 3 * margin + filterWidth + checkWidth;
    MoveWindow(summaryLabel, summaryLeft, margin + design::scale(4, dpi_),
               client.right - margin - summaryLeft, row, TRUE);
    MoveWindow(listView, margin, 2 * margin + row, client.right - 2 * margin,
               client.bottom - 4 * margin - row - buttonHeight, TRUE);
    MoveWindow(copyButton_, client.right - margin - buttonWidth,
               client.bottom - margin - buttonHeight, buttonWidth, buttonHeight, TRUE);
}

void TfrmReport::setReport(const workbench::SharedReportTable& report) {
    reshow([&] { selection.setTable(report); });
}

void TfrmReport::setSummary(const std::string& text) {
    summary = text;
    if (summaryLabel != nullptr) {
        SetWindowTextW(summaryLabel, text::wide(summary).c_str());
    }
}

void TfrmReport::setFilter(const std::string& text) {
    if (filterEdit != nullptr && text::utf8(text::windowText(filterEdit)) != text) {
        SetWindowTextW(filterEdit, text::wide(text).c_str());
    }
    reshow([&] { selection.setFilter(text); });
}

void TfrmReport::setChangesOnly(bool on) {
    if (changesOnlyCheck != nullptr) {
        SendMessageW(changesOnlyCheck, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    reshow([&] { selection.setChangesOnly(on); });
}

void TfrmReport::sortBy(int column) {
    reshow([&] { selection.sortBy(column); });
}

void TfrmReport::reshow(const std::function<void()>& change) {
    if (listView == nullptr) {
        change();
        return;
    }
    // The list keeps its marks by place: the rows they stand for are carried to their new
    // places, so that Copy cannot take rows the user never chose.
    std::vector<std::size_t> chosen;
    for (int item = -1; (item = ListView_GetNextItem(listView, item, LVNI_SELECTED)) >= 0;) {
        if (static_cast<std::size_t>(item) < shownRows().size()) {
            chosen.push_back(shownRows()[static_cast<std::size_t>(item)]);
        }
    }
    std::vector<std::size_t> focused;
    if (const int item = ListView_GetNextItem(listView, -1, LVNI_FOCUSED);
        item >= 0 && static_cast<std::size_t>(item) < shownRows().size()) {
        focused.push_back(shownRows()[static_cast<std::size_t>(item)]);
    }
    change();
    keepingChoice = true;
    ListView_SetItemState(listView, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemCountEx(listView, static_cast<int>(shownRows().size()), 0);
    for (const std::size_t place : selection.placesOf(chosen)) {
        ListView_SetItemState(listView, static_cast<int>(place), LVIS_SELECTED, LVIS_SELECTED);
    }
    for (const std::size_t place : selection.placesOf(focused)) {
        ListView_SetItemState(listView, static_cast<int>(place), LVIS_FOCUSED, LVIS_FOCUSED);
    }
    keepingChoice = false;
    InvalidateRect(listView, nullptr, TRUE);
}

void TfrmReport::show() {
    if (window == nullptr) {
        create();
        reshow([] {});
        setSummary(summary);
    }
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(listView);
}

void TfrmReport::hide() {
    if (window != nullptr) {
        ShowWindow(window, SW_HIDE);
    }
}

std::string TfrmReport::selectedText() const {
    std::vector<std::size_t> places;
    for (int item = -1; listView != nullptr &&
                        (item = ListView_GetNextItem(listView, item, LVNI_SELECTED)) >= 0;) {
        places.push_back(static_cast<std::size_t>(item));
    }
    return selection.copiedText(places);
}

void TfrmReport::copySelection() {
    clipboard::putText(window, text::toControl(selectedText()));
}

void TfrmReport::chooseRow(std::size_t shownIndex, bool focus) {
    if (shownIndex < shownRows().size() && onLineChosen) {
        onLineChosen(selection.lineAt(shownIndex), focus);
    }
}

bool TfrmReport::preTranslate(MSG& message) {
    if (window == nullptr || (message.hwnd != window && !IsChild(window, message.hwnd))) {
        return false;
    }
    if (message.message != WM_KEYDOWN) {
        return false;
    }
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (message.wParam == VK_ESCAPE || (ctrl && message.wParam == 'W')) {
        hide();
        return true;
    }
    if (message.hwnd == listView && ctrl && message.wParam == 'C') {
        copySelection();
        return true;
    }
    if (message.hwnd == listView && message.wParam == VK_RETURN) {
        const int item = ListView_GetNextItem(listView, -1, LVNI_FOCUSED);
        if (item >= 0) {
            chooseRow(static_cast<std::size_t>(item));
        }
        return true;
    }
    if (message.wParam == VK_TAB) {
        // filter, changes only, list, Copy, and round again (Shift+Tab the other way)
        const HWND order[] = {filterEdit, changesOnlyCheck, listView, copyButton_};
        const HWND focused = GetFocus();
        std::size_t at = 0;
        while (at < std::size(order) && order[at] != focused) {
            ++at;
        }
        const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        const std::size_t next = at == std::size(order)
                                     ? 0
                                     : (at + (back ? std::size(order) - 1 : 1)) % std::size(order);
        SetFocus(order[next]);
        return true;
    }
    return false;
}

LRESULT CALLBACK TfrmReport::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created =
            static_cast<TfrmReport*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        created->window = window;
    }
    auto* self = reinterpret_cast<TfrmReport*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT TfrmReport::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (listView != nullptr) {
            layOut();
        }
        return 0;
    case WM_CLOSE:
        hide();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == filterId && HIWORD(wParam) == EN_CHANGE) {
            const std::string typed = text::utf8(text::windowText(filterEdit));
            reshow([&] { selection.setFilter(typed); });
        } else if (LOWORD(wParam) == changesOnlyId && HIWORD(wParam) == BN_CLICKED) {
            const bool on = SendMessageW(changesOnlyCheck, BM_GETCHECK, 0, 0) == BST_CHECKED;
            reshow([&] { selection.setChangesOnly(on); });
        } else if (LOWORD(wParam) == copyId && HIWORD(wParam) == BN_CLICKED) {
            copySelection();
        }
        return 0;
    case WM_DPICHANGED:
        changeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom != listId) {
            break;
        }
        switch (header->code) {
        case LVN_GETDISPINFOW: {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
            const auto item = static_cast<std::size_t>(info->item.iItem);
            if ((info->item.mask & LVIF_TEXT) != 0 && item < shownRows().size()) {
                cellBuffer =
                    text::wide(selection.table().cell(shownRows()[item], info->item.iSubItem));
                lstrcpynW(info->item.pszText, cellBuffer.c_str(), info->item.cchTextMax);
            }
            return 0;
        }
        case LVN_COLUMNCLICK:
            sortBy(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
            return 0;
        case LVN_ITEMCHANGED: {
            // The row that became the current one, by a click or an arrow key, is shown.
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            if (!keepingChoice && change->iItem >= 0 && (change->uNewState & LVIS_FOCUSED) != 0 &&
                (change->uOldState & LVIS_FOCUSED) == 0) {
                chooseRow(static_cast<std::size_t>(change->iItem), false);
            }
            return 0;
        }
        case NM_DBLCLK: {
            const int item = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
            if (item >= 0) {
                chooseRow(static_cast<std::size_t>(item));
            }
            return 0;
        }
        case NM_CUSTOMDRAW: {
            // A block's own row in bold, a value that changes shaded.
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
            if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
                return CDRF_NOTIFYITEMDRAW;
            }
            if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
                const auto item = static_cast<std::size_t>(draw->nmcd.dwItemSpec);
                const std::vector<std::size_t>& shown = shownRows();
                if (item < shown.size() && selection.table().isBlockRow(shown[item])) {
                    SelectObject(draw->nmcd.hdc, boldFont);
                    return CDRF_NEWFONT;
                }
                if (item < shown.size() && selection.table().changes(shown[item])) {
                    draw->clrTextBk = changedRow;
                    draw->clrText = RGB(0, 0, 0);
                }
            }
            return CDRF_DODEFAULT;
        }
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
