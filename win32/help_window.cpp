#include "help_window.h"

#include "design.h"
#include "guide_text.h"
#include "text.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr wchar_t windowClass[] = L"TfrmHelp";

// The guide's Markdown, compiled into the program as a resource, as plain text: the EDIT shows
// it in a fixed-width font, where the tables stand in their columns.
std::string guideText() {
    // A null name gives the program's own module, where the resource is looked up. LockResource
    // returns a pointer into the loaded module, so nothing is freed here. The bytes carry no
    // terminator that could be relied on, hence the explicit length from SizeofResource.
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, L"VARDIMO_GUIDE", MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (resource == nullptr) {
        return "The guide is not part of this program.";
    }
    HGLOBAL loaded = LoadResource(module, resource);
    const auto* bytes = static_cast<const char*>(LockResource(loaded));
    return bytes != nullptr ? workbench::guidePlainText(
                                  std::string_view(bytes, SizeofResource(module, resource)))
                            : std::string();
}

// Wide enough for a line of the guide's text, 100 characters at most, without scrolling
// sideways.
int widthForGuideLines(HFONT guideFont, int dpi) {
    constexpr int guideColumns = 100;
    const std::wstring line(guideColumns, L'0');
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, guideFont);
    SIZE extent{};
    GetTextExtentPoint32W(screen, line.c_str(), guideColumns, &extent);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    // The EDIT's own margins and frame, the scroll bar and the window's margins.
    const RECT frame = design::outerRect(RECT{0, 0,
                                              extent.cx + 4 * design::scale(8, dpi) +
                                                  design::systemMetric(SM_CXVSCROLL, dpi) +
                                                  4 * design::systemMetric(SM_CXEDGE, dpi),
                                              0},
                                         WS_OVERLAPPEDWINDOW, false, 0, dpi);
    return frame.right - frame.left;
}

// The narrowest the window is made to stand beside the main window.
constexpr int narrowestBeside = 480;
constexpr int designHeight = 620;

} // namespace

TfrmHelp::TfrmHelp(HWND owner) : owner(owner) {}

TfrmHelp::~TfrmHelp() {
    // The window goes first, because its controls use both fonts until they are destroyed.
    if (window != nullptr) {
        DestroyWindow(window);
    }
    if (font != nullptr) {
        DeleteObject(font);
    }
    if (guideFont != nullptr) {
        DeleteObject(guideFont);
    }
}

void TfrmHelp::makeFonts() {
    for (HFONT f : {font, guideFont}) {
        if (f != nullptr) {
            DeleteObject(f);
        }
    }
    font = design::createFont(L"MS Sans Serif", 11, dpi_);
    guideFont =
        design::createFont(L"Courier New", 13, dpi_, design::Weight::Normal, design::Pitch::Fixed);
    if (guide != nullptr) {
        SendMessageW(noteLabel, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageW(guide, WM_SETFONT, reinterpret_cast<WPARAM>(guideFont), FALSE);
    }
}

void TfrmHelp::create() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    design::registerWindowClass(windowClass, windowProc);
    dpi_ = design::dpiOf(owner);
    makeFonts();
    const RECT place = design::besideOwner(
        owner, SIZE{widthForGuideLines(guideFont, dpi_), design::scale(designHeight, dpi_)},
        design::scale(narrowestBeside, dpi_));
    window = CreateWindowExW(0, windowClass, L"Vardimo Help", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             place.left, place.top, place.right - place.left,
                             place.bottom - place.top, owner, nullptr, instance, this);
    noteLabel = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0,
                                window, nullptr, instance, nullptr);
    guide = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                            0, 0, 0, 0, window, nullptr, instance, nullptr);
    SendMessageW(guide, EM_SETLIMITTEXT, 0, 0);
    if (const int now = design::dpiOf(window); now != dpi_) {
        dpi_ = now; // opened on a monitor of another DPI
    }
    makeFonts();
    SetWindowTextW(guide, text::toControl(guideText()).c_str());
}

void TfrmHelp::layOut() {
    RECT client{};
    GetClientRect(window, &client);
    const int margin = design::scale(8, dpi_);
    const int noteHeight = design::scale(60, dpi_);
    MoveWindow(noteLabel, margin, margin, client.right - 2 * margin, noteHeight, TRUE);
    MoveWindow(guide, margin, 2 * margin + noteHeight, client.right - 2 * margin,
               client.bottom - 3 * margin - noteHeight, TRUE);
}

void TfrmHelp::showWithNote(const std::string& note) {
    if (window == nullptr) {
        create();
    }
    noteText = note;
    SetWindowTextW(noteLabel, text::toControl(note).c_str());
    layOut();
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    // With the focus in the guide, the arrow and page keys scroll it at once.
    SetFocus(guide);
}

// Clearing noteText makes note() empty while the window is hidden; the label keeps its old text
// until the next showWithNote.
void TfrmHelp::hide() {
    if (window != nullptr) {
        ShowWindow(window, SW_HIDE);
    }
    noteText.clear();
}

bool TfrmHelp::preTranslate(MSG& message) {
    // Key messages go to the control with the focus, usually the guide, so children count as well
    // as the window itself.
    if (window == nullptr || (message.hwnd != window && !IsChild(window, message.hwnd))) {
        return false;
    }
    if (message.message == WM_KEYDOWN &&
        (message.wParam == VK_ESCAPE ||
         (message.wParam == 'W' && (GetKeyState(VK_CONTROL) & 0x8000) != 0))) {
        hide();
        return true;
    }
    return false;
}

LRESULT CALLBACK TfrmHelp::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(
            window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<TfrmHelp*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_SIZE:
        if (self != nullptr && self->guide != nullptr) {
            self->layOut();
        }
        return 0;
    case WM_CLOSE:
        if (self != nullptr) {
            self->hide();
        }
        return 0;
    case WM_DPICHANGED:
        if (self != nullptr && self->guide != nullptr) {
            self->dpi_ = HIWORD(wParam);
            self->makeFonts();
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            self->layOut();
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
        return 0;
    case WM_CTLCOLORSTATIC:
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        if (self != nullptr && reinterpret_cast<HWND>(lParam) == self->guide) {
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        }
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
