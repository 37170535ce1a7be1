#include "main_window.h"

#include "about_box.h"
#include "clipboard.h"
#include "control_ids.h"
#include "design.h"
#include "help_window.h"
#include "report_window.h"
#include "text.h"

#include <algorithm>
#include <commctrl.h>
#include <commdlg.h>
#include <cstring>
#include <exception>
#include <shellapi.h>
#include <stdexcept>
#include <windowsx.h>

TfrmMain* frmMain = nullptr;

namespace {

constexpr wchar_t windowClass[] = L"TfrmMain";

// The design's outer size and place, and the room its controls need with their margin.
constexpr design::Rect outerDesign{41, 46, 981, 609};
constexpr int designMargin = 8;
constexpr int designRight = 961;
constexpr int designBottom = 553;

constexpr COLORREF navy = RGB(0, 0, 128);

// The panes' designed character height, and how far the zoom takes it either way.
constexpr int paneFontPixels = 11;
constexpr int smallestPaneFont = 6;
constexpr int largestPaneFont = 40;

enum class Kind { Shape, Label, Heading, Button, Pane, Summary };

struct Control {
    int id;
    Kind kind;
    design::Rect rect;
    const wchar_t* text;
};

// The design, in the order the controls are made (the shapes first, under the labels).
const Control controls[] = {
    {0, Kind::Shape, {8, 8, 473, 57}, L""},
    {0, Kind::Shape, {488, 8, 473, 57}, L""},
    {control_id::Label2, Kind::Heading, {24, 16, 169, 24}, L"Original datablock"},
    {control_id::Label1,
     Kind::Label,
     {16, 40, 319, 13},
     L"Paste here the datablock source code, then press \"process\" button"},
    {control_id::Button1, Kind::Button, {352, 32, 105, 25}, L"process DB"},
    {control_id::Label3, Kind::Heading, {512, 16, 195, 24}, L"Processed datablock"},
    {control_id::Label4,
     Kind::Label,
     {504, 40, 277, 13},
     L"press \"copy\" button to copy the whole text to the clipboard"},
    {control_id::Button4, Kind::Button, {832, 32, 105, 25}, L"copy to clipboard"},
    {control_id::Memo1, Kind::Pane, {8, 72, 473, 449}, L""},
    {control_id::Memo2, Kind::Pane, {488, 72, 473, 449}, L""},
    {control_id::Button2, Kind::Button, {32, 528, 75, 25}, L"clear text"},
    {control_id::Button3, Kind::Button, {864, 528, 75, 25}, L"clear text"},
    // The free strip between the two "clear text" buttons.
    {control_id::labSummary, Kind::Summary, {115, 528, 741, 25}, L""},
};

UINT iconFlag(workbench::Icon icon) {
    switch (icon) {
    case workbench::Icon::None:
        return 0;
    case workbench::Icon::Information:
        return MB_ICONINFORMATION;
    case workbench::Icon::Warning:
        return MB_ICONWARNING;
    case workbench::Icon::Critical:
        return MB_ICONERROR;
    case workbench::Icon::Question:
        return MB_ICONQUESTION;
    }
    return 0;
}

PCWSTR taskIcon(workbench::Icon icon) {
    switch (icon) {
    case workbench::Icon::Information:
    case workbench::Icon::Question:
        return TD_INFORMATION_ICON;
    case workbench::Icon::Warning:
        return TD_WARNING_ICON;
    case workbench::Icon::Critical:
        return TD_ERROR_ICON;
    case workbench::Icon::None:
        break;
    }
    return nullptr;
}

// A file dialog's buffer holds this many characters.
constexpr std::size_t pathCapacity = 32768;

const wchar_t sourceFilter[] =
    L"Data block sources (*.awl; *.db; *.scl; *.txt)\0*.awl;*.db;*.scl;*.txt\0"
    L"All files (*.*)\0*.*\0";

} // namespace

void TfrmMain::Fonts::release() {
    for (HFONT* font : {&window, &heading, &pane}) {
        if (*font != nullptr) {
            DeleteObject(*font);
            *font = nullptr;
        }
    }
}

TfrmMain::TfrmMain(workbench::Desktop& desktop, workbench::SettingsStore& settings)
    : desktop(desktop), settings(settings) {}

TfrmMain::~TfrmMain() {
    frmReport.reset();
    frmHelp.reset();
    frmAbout.reset();
    if (window != nullptr) {
        DestroyWindow(window);
    }
    if (keys != nullptr) {
        DestroyAcceleratorTable(keys);
    }
    fonts.release();
    if (frmMain == this) {
        frmMain = nullptr;
    }
}

const std::vector<int>& TfrmMain::tabOrder() {
    static const std::vector<int> order{control_id::Memo1,   control_id::Memo2,
                                        control_id::Button1, control_id::Button3,
                                        control_id::Button2, control_id::Button4};
    return order;
}

bool TfrmMain::create() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!design::registerWindowClass(windowClass, windowProc)) {
        return false;
    }
    window =
        CreateWindowExW(WS_EX_ACCEPTFILES, windowClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        outerDesign.left, outerDesign.top, outerDesign.width, outerDesign.height,
                        nullptr, nullptr, instance, this);
    if (window == nullptr) {
        return false;
    }
    frmMain = this;
    dpi_ = design::dpiOf(window);
    makeFonts();
    buildControls();
    buildMenu();
    buildKeys();
    layOut();
    fitWindow();
    frmAbout = std::make_unique<TfrmAbout>(window);
    frmHelp = std::make_unique<TfrmHelp>(window);
    frmReport = std::make_unique<TfrmReport>(window);
    // The report stays in front while the user goes through its rows; Enter in it takes the
    // focus to the line.
    frmReport->onLineChosen = [this](std::size_t line, bool focus) {
        Memo1->goToLine(line, focus);
    };
    FormCreate();
    return true;
}

void TfrmMain::FormCreate() {
    workbench_ = std::make_unique<workbench::Workbench>(*this, desktop, settings);
    workbench_->start();
    const bool numbers = workbench_->lineNumbers();
    Memo1->setLineNumbers(numbers);
    Memo2->setLineNumbers(numbers);
    CheckMenuItem(View1, control_id::LineNumbers1, numbers ? MF_CHECKED : MF_UNCHECKED);
}

void TfrmMain::show(int showCommand) {
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    SetFocus(Memo1->handle());
}

void TfrmMain::makeFonts() {
    fonts.release();
    fonts.window = design::createFont(L"MS Sans Serif", 11, dpi_);
    fonts.heading = design::createFont(L"MS Sans Serif", 19, dpi_, design::Weight::Bold);
    fonts.pane = design::createFont(L"Courier New", paneFontPixels + zoomSteps, dpi_,
                                    design::Weight::Normal, design::Pitch::Fixed);
}

void TfrmMain::buildControls() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const Control& c : controls) {
        const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id));
        switch (c.kind) {
        case Kind::Shape:
            break; // drawn by the window itself (WM_PAINT), as a shape has no window of its own
        case Kind::Label:
        case Kind::Heading:
            CreateWindowExW(0, L"STATIC", c.text,
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_LEFTNOWORDWRAP |
                                SS_NOPREFIX,
                            0, 0, 0, 0, window, id, instance, nullptr);
            break;
        case Kind::Summary:
            CreateWindowExW(0, L"STATIC", L"",
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_LEFTNOWORDWRAP |
                                SS_NOPREFIX | SS_NOTIFY | SS_ENDELLIPSIS | SS_CENTERIMAGE,
                            0, 0, 0, 0, window, id, instance, nullptr);
            break;
        case Kind::Button:
            CreateWindowExW(0, L"BUTTON", c.text,
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_PUSHBUTTON, 0,
                            0, 0, 0, window, id, instance, nullptr);
            break;
        case Kind::Pane: {
            auto pane = std::make_unique<TextPane>(window, c.id, RECT{});
            pane->onZoom = [this](int steps) { zoom(steps); };
            TextPane* shown = pane.get();
            pane->onProgress = [this, shown](std::size_t done, std::size_t total,
                                             bool cancellable) {
                showProgress(*shown, done, total, cancellable);
            };
            (c.id == control_id::Memo1 ? Memo1 : Memo2) = std::move(pane);
            break;
        }
        }
    }
    // Over the summary strip while a long text goes into a pane.
    progressBar = CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | PBS_SMOOTH, 0, 0, 0, 0,
                                  window, nullptr, instance, nullptr);
    SendMessageW(progressBar, PBM_SETRANGE32, 0, progressSteps);
    progressNote = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_NOPREFIX | SS_CENTERIMAGE, 0, 0,
                                   0, 0, window, nullptr, instance, nullptr);
    toolTips =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, instance, nullptr);
    SendMessageW(toolTips, TTM_SETMAXTIPWIDTH, 0, 600);
    const auto addTip = [this](int id, const wchar_t* tip) {
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window;
        tool.uId = reinterpret_cast<UINT_PTR>(control(id));
        tool.lpszText = const_cast<wchar_t*>(tip);
        SendMessageW(toolTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    };
    addTip(
        control_id::Button1,
        const_cast<wchar_t*>(L"Processes the source pane into the result pane (F5, Ctrl+Return)"));
    addTip(control_id::Button4,
           const_cast<wchar_t*>(L"Copies the whole result to the clipboard (Ctrl+Shift+C)"));
    addTip(control_id::labSummary, const_cast<wchar_t*>(L""));
}

void TfrmMain::layOut() {
    for (const Control& c : controls) {
        if (c.kind == Kind::Shape) {
            continue;
        }
        HWND handle = control(c.id);
        RECT bounds = design::scale(c.rect, dpi_);
        HFONT font = c.kind == Kind::Heading ? fonts.heading
                     : c.kind == Kind::Pane  ? fonts.pane
                                             : fonts.window;
        if (c.kind == Kind::Label || c.kind == Kind::Heading) {
            // A label sizes itself to its text, as designed: a stand-in font that runs wider
            // than the designed one must not cut the text.
            bounds.right =
                std::max<LONG>(bounds.right, bounds.left + design::textWidth(font, c.text));
        }
        if (c.kind == Kind::Pane) {
            pane(c.id == control_id::Memo1 ? workbench::Pane::Source : workbench::Pane::Result)
                .setFont(font);
        } else {
            SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
        MoveWindow(handle, bounds.left, bounds.top, bounds.right - bounds.left,
                   bounds.bottom - bounds.top, TRUE);
        if (c.kind == Kind::Pane) {
            pane(c.id == control_id::Memo1 ? workbench::Pane::Source : workbench::Pane::Result)
                .setBounds(bounds);
        }
    }
    const RECT strip = design::scale({115, 528, 741, 25}, dpi_);
    const int noteWidth = design::scale(200, dpi_);
    MoveWindow(progressBar, strip.left, strip.top + design::scale(4, dpi_),
               strip.right - strip.left - noteWidth,
               strip.bottom - strip.top - design::scale(8, dpi_), TRUE);
    MoveWindow(progressNote, strip.right - noteWidth + design::scale(8, dpi_), strip.top,
               noteWidth - design::scale(8, dpi_), strip.bottom - strip.top, TRUE);
    SendMessageW(progressNote, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.window), FALSE);
    // The shapes are the window's own drawing; children moved are drawn afresh with it.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TfrmMain::fitWindow() {
    // The design's outer size, grown where this system's frame and menu bar leave the client
    // area too small for the controls and their margin.
    const RECT outer = design::scale(outerDesign, dpi_);
    RECT needed{0, 0, design::scale(designRight + designMargin, dpi_),
                design::scale(designBottom + designMargin, dpi_)};
    needed =
        design::outerRect(needed, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), true,
                          static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), dpi_);
    const int width = std::max<int>(outer.right - outer.left, needed.right - needed.left);
    const int height = std::max<int>(outer.bottom - outer.top, needed.bottom - needed.top);
    SetWindowPos(window, nullptr, outerDesign.left, outerDesign.top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmMain::paintShapes(HDC dc) {
    for (const Control& c : controls) {
        if (c.kind == Kind::Shape) {
            design::drawOutline(dc, c.rect, dpi_);
        }
    }
}

void TfrmMain::buildMenu() {
    MainMenu1 = CreateMenu();
    HMENU File1 = CreatePopupMenu();
    AppendMenuW(File1, MF_STRING, control_id::Open1, L"&Open...\tCtrl+O");
    AppendMenuW(File1, MF_STRING, control_id::Save1, L"&Save processed text as...\tCtrl+S");
    AppendMenuW(File1, MF_SEPARATOR, 0, nullptr); // N2
    Recent1 = CreatePopupMenu();
    AppendMenuW(File1, MF_POPUP, reinterpret_cast<UINT_PTR>(Recent1), L"&Recent files");
    AppendMenuW(File1, MF_SEPARATOR, 0, nullptr); // N3
    AppendMenuW(File1, MF_STRING, control_id::exit1, L"e&xit");
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(File1), L"&File");

    View1 = CreatePopupMenu();
    AppendMenuW(View1, MF_STRING, control_id::Report1, L"&Report\tF6");
    AppendMenuW(View1, MF_STRING, control_id::LineNumbers1, L"&Line numbers");
    AppendMenuW(View1, MF_SEPARATOR, 0, nullptr); // N4
    AppendMenuW(View1, MF_STRING, control_id::ZoomIn1, L"Zoom &in\tCtrl++");
    AppendMenuW(View1, MF_STRING, control_id::ZoomOut1, L"Zoom &out\tCtrl+-");
    AppendMenuW(View1, MF_STRING, control_id::ZoomNormal1, L"&Normal size\tCtrl+0");
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(View1), L"&View");

    Options1 = CreatePopupMenu();
    AppendMenuW(Options1, MF_STRING, control_id::CarryAll1, L"&Carry arrays and structures too");
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(Options1), L"&Options");

    HMENU About1 = CreatePopupMenu();
    AppendMenuW(About1, MF_STRING, control_id::Helpnotes1, L"&Help\tF1");
    AppendMenuW(About1, MF_SEPARATOR, 0, nullptr); // N1
    AppendMenuW(About1, MF_STRING, control_id::About2, L"&About");
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(About1), L"&Help");
    SetMenu(window, MainMenu1);
    showRecentFiles({});
}

void TfrmMain::buildKeys() {
    const BYTE ctrl = FVIRTKEY | FCONTROL;
    ACCEL table[] = {
        {FVIRTKEY, VK_F5, control_id::ProcessKey1},
        {ctrl, VK_RETURN, control_id::ProcessKey1},
        {static_cast<BYTE>(ctrl | FSHIFT), 'C', control_id::CopyKey1},
        {FVIRTKEY, VK_F6, control_id::Report1},
        {FVIRTKEY, VK_F1, control_id::Helpnotes1},
        {ctrl, 'O', control_id::Open1},
        {ctrl, 'S', control_id::Save1},
        {ctrl, VK_OEM_PLUS, control_id::ZoomIn1},
        {static_cast<BYTE>(ctrl | FSHIFT), VK_OEM_PLUS, control_id::ZoomIn1},
        {ctrl, VK_ADD, control_id::ZoomIn1},
        {ctrl, VK_OEM_MINUS, control_id::ZoomOut1},
        {ctrl, VK_SUBTRACT, control_id::ZoomOut1},
        {ctrl, '0', control_id::ZoomNormal1},
        {ctrl, VK_NUMPAD0, control_id::ZoomNormal1},
    };
    keys = CreateAcceleratorTableW(table, static_cast<int>(std::size(table)));
}

bool TfrmMain::preTranslate(MSG& message) {
    if (frmHelp && frmHelp->preTranslate(message)) {
        return true;
    }
    if (frmReport && frmReport->preTranslate(message)) {
        return true;
    }
    if (message.hwnd != window && !IsChild(window, message.hwnd)) {
        return false;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB &&
        (GetKeyState(VK_CONTROL) & 0x8000) == 0 && (GetKeyState(VK_MENU) & 0x8000) == 0) {
        moveFocus((GetKeyState(VK_SHIFT) & 0x8000) != 0);
        return true;
    }
    if (message.message == WM_CHAR && message.wParam == L'\t') {
        return true; // tab characters come in by pasting only
    }
    return keys != nullptr && TranslateAcceleratorW(window, keys, &message) != 0;
}

void TfrmMain::moveFocus(bool backwards) {
    const std::vector<int>& order = tabOrder();
    const int focused = GetDlgCtrlID(GetFocus());
    auto at = std::find(order.begin(), order.end(), focused);
    std::size_t next = 0;
    if (at != order.end()) {
        const auto index = static_cast<std::size_t>(at - order.begin());
        next = backwards ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
    }
    HWND target = control(order[next]);
    SetFocus(target);
    // The focus shows as it does after Tab in a dialog.
    SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    if (order[next] == control_id::Memo1 || order[next] == control_id::Memo2) {
        SendMessageW(target, EM_SETSEL, 0, -1);
    }
}

void TfrmMain::guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        MessageBoxW(window, text::wide(error.what()).c_str(), L"Vardimo", MB_OK | MB_ICONERROR);
    } catch (...) {
        MessageBoxW(window, L"An unexpected error occurred.", L"Vardimo", MB_OK | MB_ICONERROR);
    }
}

void TfrmMain::Button1Click() {
    guarded([this] { workbench_->process(); });
}

void TfrmMain::Button2Click() {
    guarded([this] { workbench_->clearSource(); });
}

void TfrmMain::Button3Click() {
    guarded([this] { workbench_->clearResult(); });
}

void TfrmMain::Button4Click() {
    guarded([this] { workbench_->copy(); });
}

void TfrmMain::Open1Click() {
    guarded([this] { workbench_->open(); });
}

void TfrmMain::Save1Click() {
    guarded([this] { workbench_->save(); });
}

void TfrmMain::openFile(const std::string& path) {
    guarded([&] { workbench_->openFile(path); });
}

void TfrmMain::Report1Click() {
    guarded([this] {
        if (report != nullptr) {
            frmReport->setReport(*report);
        }
        frmReport->setSummary(summaryText);
        frmReport->show();
    });
}

void TfrmMain::exit1Click() {
    bool closes = false;
    guarded([&] { closes = workbench_->mayClose(); });
    if (closes) {
        DestroyWindow(window);
    }
}

void TfrmMain::Helpnotes1Click() {
    guarded([this] { workbench_->help(); });
}

void TfrmMain::About2Click() {
    guarded([this] { frmAbout->showModal(); });
}

void TfrmMain::zoom(int steps) {
    const int wanted = std::clamp(zoomSteps + steps, smallestPaneFont - paneFontPixels,
                                  largestPaneFont - paneFontPixels);
    if (wanted == zoomSteps && steps != 0) {
        return;
    }
    zoomSteps = wanted;
    HFONT old = fonts.pane;
    fonts.pane = design::createFont(L"Courier New", paneFontPixels + zoomSteps, dpi_,
                                    design::Weight::Normal, design::Pitch::Fixed);
    for (TextPane* p : {Memo1.get(), Memo2.get()}) {
        p->setFont(fonts.pane);
        // The caret stays in view.
        SendMessageW(p->handle(), EM_SCROLLCARET, 0, 0);
    }
    DeleteObject(old);
}

void TfrmMain::showProgress(TextPane& pane, std::size_t done, std::size_t total, bool cancellable) {
    const bool going = done < total;
    if (going != IsWindowVisible(progressBar)) {
        const int show = going ? SW_SHOWNA : SW_HIDE;
        ShowWindow(progressBar, show);
        ShowWindow(progressNote, show);
        ShowWindow(control(control_id::labSummary), going ? SW_HIDE : SW_SHOWNA);
    }
    if (onProgressShown) {
        onProgressShown(pane, done, total, cancellable);
    }
    if (!going) {
        return;
    }
    SetWindowTextW(progressNote, cancellable ? L"Esc cancels" : L"");
    SendMessageW(
        progressBar, PBM_SETPOS,
        static_cast<WPARAM>(static_cast<double>(done) / static_cast<double>(total) * progressSteps),
        0);
    // The window takes no input meanwhile: Esc is read from the keyboard itself.
    if (cancellable && (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0 &&
        GetForegroundWindow() == window) {
        pane.cancelFill();
    }
}

void TfrmMain::dropFiles(HDROP drop) {
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    const UINT got = DragQueryFileW(drop, 0, path.data(), length + 1);
    DragFinish(drop);
    path.resize(got);
    if (got > 0) {
        openFile(text::utf8(path));
    }
}

void TfrmMain::command(int id, int notification) {
    switch (id) {
    case control_id::Button1:
    case control_id::ProcessKey1:
        Button1Click();
        return;
    case control_id::Button2:
        Button2Click();
        return;
    case control_id::Button3:
        Button3Click();
        return;
    case control_id::Button4:
    case control_id::CopyKey1:
        Button4Click();
        return;
    case control_id::Memo1:
    case control_id::Memo2:
        if (notification == EN_CHANGE) {
            const auto which =
                id == control_id::Memo1 ? workbench::Pane::Source : workbench::Pane::Result;
            if (!pane(which).changingText()) {
                guarded([&] { workbench_->paneEdited(which); });
            }
        }
        return;
    case control_id::labSummary:
        if (notification == STN_CLICKED && workbench_->hasResult()) {
            Report1Click();
        }
        return;
    case control_id::Open1:
        Open1Click();
        return;
    case control_id::Save1:
        Save1Click();
        return;
    case control_id::exit1:
        exit1Click();
        return;
    case control_id::Report1:
        Report1Click();
        return;
    case control_id::LineNumbers1: {
        guarded([this] {
            const bool on = !workbench_->lineNumbers();
            workbench_->setLineNumbers(on);
            Memo1->setLineNumbers(on);
            Memo2->setLineNumbers(on);
            CheckMenuItem(View1, control_id::LineNumbers1, on ? MF_CHECKED : MF_UNCHECKED);
        });
        return;
    }
    case control_id::ZoomIn1:
        zoom(1);
        return;
    case control_id::ZoomOut1:
        zoom(-1);
        return;
    case control_id::ZoomNormal1:
        zoom(-zoomSteps);
        return;
    case control_id::CarryAll1:
        guarded([this] { workbench_->setCarryAll(!workbench_->carryAll()); });
        return;
    case control_id::Helpnotes1:
        Helpnotes1Click();
        return;
    case control_id::About2:
        About2Click();
        return;
    default:
        break;
    }
    if (id >= control_id::RecentFile1 &&
        id < control_id::RecentFile1 + static_cast<int>(workbench::settings::recentFileCount)) {
        guarded([&] {
            workbench_->openRecent(static_cast<std::size_t>(id - control_id::RecentFile1));
        });
    }
}

LRESULT CALLBACK TfrmMain::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TfrmMain* self = nullptr;
    if (message == WM_NCCREATE) {
        self = static_cast<TfrmMain*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window = window;
    } else {
        self = reinterpret_cast<TfrmMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT TfrmMain::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, id == control_id::Label2 || id == control_id::Label3
                             ? navy
                             : GetSysColor(COLOR_BTNTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CTLCOLOREDIT:
        if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == control_id::Memo2) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, RGB(255, 255, 255));
            SetTextColor(dc, RGB(0, 0, 0));
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        paintShapes(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_NEXTDLGCTL:
        // A multi-line EDIT asks its parent to move the focus on Tab where it sees the key.
        if (LOWORD(lParam) == 0) {
            moveFocus(wParam != 0);
        } else {
            SetFocus(reinterpret_cast<HWND>(wParam));
        }
        return 0;
    case WM_DROPFILES:
        dropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_SETCURSOR:
        if (busyDepth > 0) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_GETMINMAXINFO:
        break;
    case WM_DPICHANGED: {
        dpi_ = HIWORD(wParam);
        makeFonts();
        layOut();
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        for (TextPane* p : {Memo1.get(), Memo2.get()}) {
            SendMessageW(p->handle(), EM_SCROLLCARET, 0, 0);
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // The control that had the focus gets it back when the window is active again.
            SetPropW(window, L"VardimoFocus", GetFocus());
        } else if (auto* last = static_cast<HWND>(GetPropW(window, L"VardimoFocus"));
                   last != nullptr && IsWindow(last) && IsChild(window, last)) {
            SetFocus(last);
            return 0;
        }
        break;
    case WM_CLOSE:
        exit1Click();
        return 0;
    case WM_DESTROY:
        RemovePropW(window, L"VardimoFocus");
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// ---- What the workbench shows ----

std::string TfrmMain::paneText(workbench::Pane which) const {
    return (which == workbench::Pane::Source ? *Memo1 : *Memo2).text();
}

std::optional<std::size_t> TfrmMain::paneLength(workbench::Pane which) const {
    // The EDIT keeps its length (UTF-16 units, CR LF breaks): equal texts, equal lengths.
    HWND edit = (which == workbench::Pane::Source ? *Memo1 : *Memo2).handle();
    return static_cast<std::size_t>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0));
}

bool TfrmMain::paneEmpty(workbench::Pane which) const {
    return paneLength(which) == 0u;
}

void TfrmMain::setPaneText(workbench::Pane which, std::string_view utf8, workbench::Undo undo) {
    pane(which).setText(utf8, undo == workbench::Undo::Kept);
}

void TfrmMain::markLines(workbench::Pane which, const workbench::LineMarks& lines) {
    pane(which).setMarks(lines);
}

void TfrmMain::selectAll(workbench::Pane which) {
    pane(which).selectAll();
}

void TfrmMain::setSummary(const std::string& summary, const std::string& toolTip) {
    SetWindowTextW(control(control_id::labSummary), text::wide(summary).c_str());
    summaryText = summary;
    summaryTip = text::wide(toolTip);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(control(control_id::labSummary));
    tool.lpszText = summaryTip.data();
    SendMessageW(toolTips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    if (frmReport) {
        frmReport->setSummary(summary);
    }
}

void TfrmMain::setTitle(const std::string& title) {
    SetWindowTextW(window, text::wide(title).c_str());
}

void TfrmMain::setClipboardText(const std::string& utf8) {
    // Unicode text with CR LF line breaks; Windows makes the ANSI and OEM forms from it for
    // older programs.
    if (!clipboard::putText(window, text::toControl(utf8))) {
        throw std::runtime_error(
            "The clipboard is in use by another program. Nothing was copied; try again.");
    }
}

void TfrmMain::tell(const workbench::Message& message) {
    if (answerMessage) {
        answerMessage(message);
        return;
    }
    MessageBoxW(window, text::wide(message.text).c_str(), text::wide(message.title).c_str(),
                MB_OK | iconFlag(message.icon));
}

workbench::Button TfrmMain::ask(const workbench::Message& message) {
    if (answerMessage) {
        return answerMessage(message);
    }
    if (message.choices.empty()) {
        tell(message);
        return workbench::Button::Ok;
    }
    // A task dialog, for the buttons' own captions ("Process first", "Go on").
    std::vector<std::wstring> captions;
    std::vector<TASKDIALOG_BUTTON> buttons;
    for (const workbench::Choice& choice : message.choices) {
        captions.push_back(text::wide(workbench::captionOf(choice)));
    }
    int defaultId = 0;
    for (std::size_t i = 0; i < message.choices.size(); ++i) {
        const int id = 100 + static_cast<int>(i);
        buttons.push_back({id, captions[i].c_str()});
        if (message.choices[i].button == message.defaultButton) {
            defaultId = id;
        }
    }
    const std::wstring title = text::wide(message.title);
    const std::wstring body = text::wide(message.text);
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = window;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = taskIcon(message.icon);
    config.pszContent = body.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    config.nDefaultButton = defaultId;
    int pressed = 0;
    if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr))) {
        return message.escapeButton;
    }
    if (pressed >= 100 && pressed < 100 + static_cast<int>(message.choices.size())) {
        return message.choices[static_cast<std::size_t>(pressed - 100)].button;
    }
    return message.escapeButton;
}

std::optional<std::string> TfrmMain::chooseFileToOpen(const std::string& folder) {
    if (answerFileDialog) {
        return answerFileDialog(folder, false);
    }
    std::wstring path(pathCapacity, L'\0');
    const std::wstring start = text::wide(folder);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = sourceFilter;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
    dialog.lpstrTitle = L"Open data block source";
    dialog.Flags =
        OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog)) {
        return std::nullopt;
    }
    return text::utf8(path.c_str());
}

std::optional<std::string> TfrmMain::chooseFileToSave(const std::string& suggested) {
    if (answerFileDialog) {
        return answerFileDialog(suggested, true);
    }
    const std::wstring wide = text::wide(suggested);
    const auto slash = wide.find_last_of(L"\\/");
    const std::wstring folder =
        slash == std::wstring::npos ? std::wstring() : wide.substr(0, slash);
    std::wstring path(pathCapacity, L'\0');
    const std::wstring name = slash == std::wstring::npos ? wide : wide.substr(slash + 1);
    std::copy(name.begin(), name.end(), path.begin());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = sourceFilter;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = L"Save processed text as";
    // Replacing a file is asked by the workbench, the same way in every window.
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog)) {
        return std::nullopt;
    }
    return text::utf8(path.c_str());
}

void TfrmMain::showHelpWindow(const std::string& note) {
    frmHelp->showWithNote(note);
}

void TfrmMain::reportChanged(const workbench::ReportTable& table) {
    report = &table;
    frmReport->setReport(table);
}

void TfrmMain::showRecentFiles(const std::vector<std::string>& paths) {
    recentPaths = paths;
    while (GetMenuItemCount(Recent1) > 0) {
        DeleteMenu(Recent1, 0, MF_BYPOSITION);
    }
    for (std::size_t i = 0; i < paths.size() && i < workbench::settings::recentFileCount; ++i) {
        const std::wstring caption =
            L"&" + std::to_wstring(i + 1) + L" " + text::wide(desktop.shownPath(paths[i]));
        AppendMenuW(Recent1, MF_STRING,
                    static_cast<UINT_PTR>(control_id::RecentFile1 + static_cast<int>(i)),
                    caption.c_str());
    }
    if (paths.empty()) {
        AppendMenuW(Recent1, MF_STRING | MF_GRAYED, 0, L"(none)");
    }
}

void TfrmMain::showCarryOption(bool on) {
    CheckMenuItem(Options1, control_id::CarryAll1, on ? MF_CHECKED : MF_UNCHECKED);
}

void TfrmMain::busy(bool on) {
    busyDepth = std::max(0, busyDepth + (on ? 1 : -1));
    SetCursor(LoadCursorW(nullptr, busyDepth > 0 ? IDC_WAIT : IDC_ARROW));
}
