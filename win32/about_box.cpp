#include "about_box.h"

#include "control_ids.h"
#include "design.h"

#include <algorithm>
#include <initializer_list>
#include <string>

TfrmAbout* frmAbout = nullptr;

namespace {

constexpr COLORREF maroon = RGB(128, 0, 0);
constexpr COLORREF headingGreen = RGB(64, 128, 128);
constexpr COLORREF teal = RGB(0, 128, 128);

// The box's client size, and the panel whose top-left corner the labels count from.
constexpr int clientWidth = 346;
constexpr int clientHeight = 287;
constexpr design::Rect panel{4, 4, 337, 245};

// An empty dialog in memory: the box's controls are made at their design pixels, which
// dialog units cannot give exactly. The template's size is set again once the DPI is known.
struct alignas(4) EmptyDialog {
    DLGTEMPLATE header;
    WORD menu = 0;
    WORD windowClass = 0;
    wchar_t title[6] = L"About";
};

} // namespace

TfrmAbout::TfrmAbout(HWND owner) : owner(owner) {
    frmAbout = this;
}

TfrmAbout::~TfrmAbout() {
    for (HGDIOBJ object : std::initializer_list<HGDIOBJ>{arial19Bold, arial11, arial13, arial13Bold,
                                                         windowFont, headingBrush, tealBrush}) {
        if (object != nullptr) {
            DeleteObject(object);
        }
    }
    if (frmAbout == this) {
        frmAbout = nullptr;
    }
}

void TfrmAbout::showModal() {
    EmptyDialog empty{};
    empty.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    empty.header.cx = 230;
    empty.header.cy = 190;
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &empty.header, owner, dialogProc,
                            reinterpret_cast<LPARAM>(this));
    dialog = nullptr;
}

INT_PTR CALLBACK TfrmAbout::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        reinterpret_cast<TfrmAbout*>(lParam)->dialog = dialog;
    }
    auto* self = reinterpret_cast<TfrmAbout*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return self != nullptr ? self->handle(message, wParam, lParam) : FALSE;
}

namespace {

enum class FontOf { Heading, Small, Text, TextBold, Window };

struct AboutControl {
    const wchar_t* type;
    int id;
    const wchar_t* text;
    DWORD style;
    design::Rect rect;
    bool onPanel; // counted from the panel's corner
    FontOf font;
};

constexpr DWORD centred = SS_CENTER | SS_NOPREFIX | SS_CENTERIMAGE;

// The panel's bevel and the shape are drawn by the box itself (WM_PAINT).
const AboutControl aboutControls[] = {
    {L"STATIC",
     control_id::AboutLabel1,
     L"QUENLOW",
     centred,
     {12, 16, 313, 22},
     true,
     FontOf::Heading},
    {L"STATIC",
     control_id::labProductName,
     L"Product Name",
     centred,
     {12, 40, 309, 23},
     true,
     FontOf::Heading},
    {L"STATIC",
     control_id::Version,
     L"for Siemens S7-300 / S7-400  PLCs",
     centred,
     {12, 64, 313, 13},
     true,
     FontOf::Small},
    {L"STATIC",
     control_id::AboutLabel3,
     L"Vardimo is made by the QUENLOW team",
     centred,
     {8, 188, 321, 21},
     true,
     FontOf::Text},
    {L"STATIC",
     control_id::AboutLabel5,
     L"www.quenlow.example",
     centred,
     {8, 212, 321, 21},
     true,
     FontOf::TextBold},
    {L"BUTTON",
     control_id::OKButton,
     L"OK",
     WS_TABSTOP | BS_DEFPUSHBUTTON,
     {139, 256, 75, 25},
     false,
     FontOf::Window},
};

} // namespace

void TfrmAbout::makeFonts() {
    for (HGDIOBJ object :
         std::initializer_list<HGDIOBJ>{arial19Bold, arial11, arial13, arial13Bold, windowFont}) {
        if (object != nullptr) {
            DeleteObject(object);
        }
    }
    arial19Bold = design::createFont(L"Arial", 19, dpi, design::Weight::Bold);
    arial11 = design::createFont(L"Arial", 11, dpi);
    arial13 = design::createFont(L"Arial", 13, dpi);
    arial13Bold = design::createFont(L"Arial", 13, dpi, design::Weight::Bold);
    windowFont = design::createFont(L"MS Sans Serif", 11, dpi);
}

RECT TfrmAbout::outerAt(int atDpi) const {
    return design::outerRect(
        RECT{0, 0, design::scale(clientWidth, atDpi), design::scale(clientHeight, atDpi)},
        static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), false,
        static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)), atDpi);
}

void TfrmAbout::layOut() {
    for (const AboutControl& c : aboutControls) {
        design::Rect at = c.rect;
        if (c.onPanel) {
            at.left += panel.left;
            at.top += panel.top;
        }
        const RECT bounds = design::scale(at, dpi);
        HFONT font = c.font == FontOf::Heading    ? arial19Bold
                     : c.font == FontOf::Small    ? arial11
                     : c.font == FontOf::Text     ? arial13
                     : c.font == FontOf::TextBold ? arial13Bold
                                                  : windowFont;
        HWND control = GetDlgItem(dialog, c.id);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        MoveWindow(control, bounds.left, bounds.top, bounds.right - bounds.left,
                   bounds.bottom - bounds.top, TRUE);
    }
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TfrmAbout::buildControls() {
    dpi = design::dpiOf(dialog);
    for (HGDIOBJ object : std::initializer_list<HGDIOBJ>{headingBrush, tealBrush}) {
        if (object != nullptr) {
            DeleteObject(object);
        }
    }
    makeFonts();
    headingBrush = CreateSolidBrush(headingGreen);
    tealBrush = CreateSolidBrush(teal);
    // The client area at its design size, the box in the middle of the work area.
    const RECT outer = outerAt(dpi);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const RECT work = design::workAreaOf(owner);
    SetWindowPos(dialog, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOZORDER);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const AboutControl& c : aboutControls) {
        CreateWindowExW(0, c.type, c.text, WS_CHILD | WS_VISIBLE | c.style, 0, 0, 0, 0, dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
    }
    layOut();
    SetFocus(GetDlgItem(dialog, control_id::OKButton));
}

void TfrmAbout::FormShow() {
    SetDlgItemTextW(dialog, control_id::labProductName, L"Vardimo v" VARDIMO_VERSION_W);
}

void TfrmAbout::OKButtonClick() {
    EndDialog(dialog, IDOK);
}

INT_PTR TfrmAbout::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont), FALSE);
        buildControls();
        FormShow();
        if (onShown) {
            PostMessageW(dialog, WM_APP, 0, 0);
        }
        return FALSE; // the focus is set
    case WM_APP:
        if (onShown) {
            onShown(*this);
        }
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        switch (GetDlgCtrlID(reinterpret_cast<HWND>(lParam))) {
        case control_id::AboutLabel1:
            SetTextColor(dc, RGB(255, 255, 255));
            SetBkColor(dc, headingGreen);
            return reinterpret_cast<INT_PTR>(headingBrush);
        case control_id::AboutLabel5:
            SetTextColor(dc, RGB(255, 255, 255));
            SetBkColor(dc, teal);
            return reinterpret_cast<INT_PTR>(tealBrush);
        case control_id::labProductName:
        case control_id::Version:
            // Drawn on the box's own background, which holds the shape's outline; their texts
            // are set before the box shows.
            SetTextColor(dc, GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == control_id::Version
                                 ? RGB(0, 0, 0)
                                 : maroon);
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
        default:
            SetTextColor(dc, RGB(0, 0, 0));
            break;
        }
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_COMMAND:
        // OK, Enter (IDOK) and Esc (IDCANCEL) all close the box with OK.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            OKButtonClick();
            return TRUE;
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(dialog, &paint);
        // Panel1: the outer bevel lowered, the inner one raised.
        RECT panelBounds = design::scale(panel, dpi);
        DrawEdge(dc, &panelBounds, BDR_SUNKENOUTER | BDR_RAISEDINNER, BF_RECT);
        // Shape1: a one-pixel outline around the three labels at the top of the panel.
        design::drawOutline(dc, {12 + panel.left, 16 + panel.top, 313, 65}, dpi);
        EndPaint(dialog, &paint);
        return TRUE;
    }
    case WM_DPICHANGED: {
        // Fonts and places at the new DPI; the box keeps its middle where it was suggested.
        dpi = HIWORD(wParam);
        makeFonts();
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont), FALSE);
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        const RECT outer = outerAt(dpi);
        SetWindowPos(dialog, nullptr, suggested->left, suggested->top, outer.right - outer.left,
                     outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
        layOut();
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
        return TRUE;
    }
    default:
        break;
    }
    return FALSE;
}
