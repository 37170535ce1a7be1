#include "main_window.h"

#include "about_box.h"
#include "background_work.h"
#include "clipboard.h"
#include "control_ids.h"
#include "design.h"
#include "dropped_files.h"
#include "file_dialogs.h"
#include "guarded.h"
#include "help_window.h"
#include "main_menu.h"
#include "message_box.h"
#include "report_window.h"
#include "tab_order.h"
#include "text.h"

#include <algorithm>
#include <commctrl.h>
#include <stdexcept>
#include <windowsx.h>

TfrmMain* frmMain = nullptr;

namespace {

namespace wd = workbench::design;

constexpr wchar_t windowClass[] = L"TfrmMain";

// The text colour of a label: the design's, where it is not plain black, else the system's.
COLORREF colourOf(int id) {
    for (const wd::Control& c : wd::controls) {
        if (control_id::idOf(c.name) == id && c.colour != wd::black) {
            return design::rgb(c.colour);
        }
    }
    return GetSysColor(COLOR_BTNTEXT);
}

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
    return tab_order::ids();
}

bool TfrmMain::create() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!design::registerWindowClass(windowClass, windowProc)) {
        return false;
    }
    window = CreateWindowExW(WS_EX_ACCEPTFILES, windowClass, L"",
                             WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, wd::outer.left, wd::outer.top,
                             wd::outer.width, wd::outer.height, nullptr, nullptr, instance, this);
    if (window == nullptr) {
        return false;
    }
    frmMain = this;
    dpi_ = design::dpiOf(window);
    makeFonts();
    buildControls();
    buildMenu();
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
    showLineNumbers(workbench_->lineNumbers());
}

void TfrmMain::showLineNumbers(bool on) {
    Memo1->setLineNumbers(on);
    Memo2->setLineNumbers(on);
    CheckMenuItem(MainMenu1, control_id::LineNumbers1, on ? MF_CHECKED : MF_UNCHECKED);
}

void TfrmMain::show(int showCommand) {
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    SetFocus(Memo1->handle());
}

void TfrmMain::makeFonts() {
    fonts.release();
    fonts.window = design::createFont(wd::windowFont, wd::windowFont.pixels, dpi_);
    fonts.heading = design::createFont(wd::headingFont, wd::headingFont.pixels, dpi_);
    fonts.pane = design::createFont(wd::paneFont, wd::paneFont.pixels + zoomSteps, dpi_);
}

void TfrmMain::buildControls() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const wd::Control& c : wd::controls) {
        const int controlId = control_id::idOf(c.name);
        const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId));
        const std::wstring caption = text::wide(c.caption);
        switch (c.kind) {
        case wd::Kind::Shape:
            break; // drawn by the window itself (WM_PAINT), as a shape has no window of its own
        case wd::Kind::Label:
            CreateWindowExW(0, L"STATIC", caption.c_str(),
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_LEFTNOWORDWRAP |
                                SS_NOPREFIX,
                            0, 0, 0, 0, window, id, instance, nullptr);
            break;
        case wd::Kind::Summary:
            CreateWindowExW(0, L"STATIC", L"",
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_LEFTNOWORDWRAP |
                                SS_NOPREFIX | SS_NOTIFY | SS_ENDELLIPSIS | SS_CENTERIMAGE,
                            0, 0, 0, 0, window, id, instance, nullptr);
            break;
        case wd::Kind::Button:
            CreateWindowExW(0, L"BUTTON", caption.c_str(),
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_PUSHBUTTON, 0,
                            0, 0, 0, window, id, instance, nullptr);
            break;
        case wd::Kind::Pane: {
            auto pane = std::make_unique<TextPane>(window, controlId, RECT{});
            pane->onZoom = [this](int steps) { zoom(steps); };
            (controlId == control_id::Memo1 ? Memo1 : Memo2) = std::move(pane);
            break;
        }
        }
    }
    toolTips.create(window);
    for (const wd::ButtonKeys& keys : wd::buttonKeys) {
        toolTips.add(control(control_id::idOf(keys.button)), text::wide(wd::toolTipOf(keys)));
    }
    toolTips.add(control(control_id::labSummary), L"");
}

void TfrmMain::layOut() {
    for (const wd::Control& c : wd::controls) {
        if (c.kind == wd::Kind::Shape) {
            continue;
        }
        HWND handle = control(control_id::idOf(c.name));
        RECT bounds = design::scale(c.rect, dpi_);
        HFONT font = c.font == &wd::headingFont ? fonts.heading
                     : c.font == &wd::paneFont  ? fonts.pane
                                                : fonts.window;
        if (c.kind == wd::Kind::Label) {
            // A label sizes itself to its text, as designed: a stand-in font that runs wider
            // than the designed one must not cut the text.
            bounds.right = std::max<LONG>(
                bounds.right, bounds.left + design::textWidth(font, text::wide(c.caption)));
        }
        MoveWindow(handle, bounds.left, bounds.top, bounds.right - bounds.left,
                   bounds.bottom - bounds.top, TRUE);
        if (c.kind == wd::Kind::Pane) {
            TextPane& pane = handle == Memo1->handle() ? *Memo1 : *Memo2;
            pane.setFont(font);
            pane.setBounds(bounds);
        } else {
            SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
    }
    // The shapes are the window's own drawing; children moved are drawn afresh with it.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TfrmMain::fitWindow() {
    // The design's outer size, grown where this system's frame and menu bar leave the client
    // area too small for the controls and their margin.
    const RECT outer = design::scale(wd::outer, dpi_);
    RECT needed{0, 0, design::scale(wd::controlsRight + wd::margin, dpi_),
                design::scale(wd::controlsBottom + wd::margin, dpi_)};
    needed =
        design::outerRect(needed, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), true,
                          static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), dpi_);
    const int width = std::max<int>(outer.right - outer.left, needed.right - needed.left);
    const int height = std::max<int>(outer.bottom - outer.top, needed.bottom - needed.top);
    SetWindowPos(window, nullptr, wd::outer.left, wd::outer.top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmMain::paintShapes(HDC dc) {
    for (const wd::Control& c : wd::controls) {
        if (c.kind == wd::Kind::Shape) {
            design::drawOutline(dc, c.rect, dpi_);
        }
    }
}

void TfrmMain::buildMenu() {
    MainMenu1 = main_menu::build(Recent1);
    SetMenu(window, MainMenu1);
    showRecentFiles({});
    keys = main_menu::buildKeys();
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
        tab_order::moveFocus(window, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
        return true;
    }
    if (message.message == WM_CHAR && message.wParam == L'\t') {
        return true; // tab characters come in by pasting only
    }
    return keys != nullptr && TranslateAcceleratorW(window, keys, &message) != 0;
}

void TfrmMain::guarded(const std::function<void()>& work) {
    workbench::runGuarded(work, [this](const workbench::Message& failure) { tell(failure); });
}

void TfrmMain::openFile(const std::string& path) {
    guarded([&] { workbench_->openFile(path); });
}

void TfrmMain::showReport() {
    if (report) {
        frmReport->setReport(report);
    }
    frmReport->setSummary(summaryText);
    frmReport->show();
}

void TfrmMain::exit1Click() {
    bool closes = false;
    guarded([&] { closes = workbench_->mayClose(); });
    if (closes) {
        DestroyWindow(window);
    }
}

void TfrmMain::zoom(int steps) {
    const int wanted = wd::zoomedSteps(zoomSteps, steps);
    if (wanted == zoomSteps && steps != 0) {
        return;
    }
    zoomSteps = wanted;
    HFONT old = fonts.pane;
    fonts.pane = design::createFont(wd::paneFont, wd::paneFont.pixels + zoomSteps, dpi_);
    for (TextPane* p : {Memo1.get(), Memo2.get()}) {
        p->setFont(fonts.pane);
        // The caret stays in view.
        SendMessageW(p->handle(), EM_SCROLLCARET, 0, 0);
    }
    DeleteObject(old);
}

void TfrmMain::command(int id, int notification) {
    if (id == control_id::Memo1 || id == control_id::Memo2) {
        const auto which =
            id == control_id::Memo1 ? workbench::Pane::Source : workbench::Pane::Result;
        if (notification == EN_CHANGE && !pane(which).changingText()) {
            guarded([&] { workbench_->paneEdited(which); });
        }
        return;
    }
    if (id == control_id::labSummary) {
        if (notification == STN_CLICKED) {
            guarded([this] { workbench_->summaryClicked(); });
        }
        return;
    }
    if (const int recent = main_menu::recentFileOf(id); recent >= 0) {
        return guarded([&] { workbench_->openRecent(static_cast<std::size_t>(recent)); });
    }
    run(main_menu::commandOf(id));
}

void TfrmMain::run(wd::Command command) {
    bool done = false;
    guarded([&] { done = workbench_->run(command); });
    switch (done ? wd::Command::None : command) {
    case wd::Command::Exit:
        return exit1Click();
    case wd::Command::Report:
        return guarded([this] { showReport(); });
    case wd::Command::About:
        return guarded([this] { frmAbout->showModal(); });
    case wd::Command::LineNumbers:
        return guarded([this] {
            workbench_->setLineNumbers(!workbench_->lineNumbers());
            showLineNumbers(workbench_->lineNumbers());
        });
    case wd::Command::ZoomIn:
        return zoom(1);
    case wd::Command::ZoomOut:
        return zoom(-1);
    case wd::Command::ZoomNormal:
        return zoom(-zoomSteps);
    default: // the workbench's own, or no command
        return;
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
        SetTextColor(dc, colourOf(id));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CTLCOLOREDIT:
        if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == control_id::Memo2) {
            // The design's own background: white as the brush, whatever the system's colour.
            const wd::Control& memo2 = wd::control("Memo2");
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, design::rgb(memo2.background));
            SetTextColor(dc, design::rgb(memo2.colour));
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
            tab_order::moveFocus(window, wParam != 0);
        } else {
            SetFocus(reinterpret_cast<HWND>(wParam));
        }
        return 0;
    case WM_DROPFILES:
        if (const auto path = firstDroppedFile(reinterpret_cast<HDROP>(wParam))) {
            openFile(*path);
        }
        return 0;
    case WM_SETCURSOR:
        if (busyDepth > 0) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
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
    // The pane holds the text itself: its length is there, without a copy.
    return (which == workbench::Pane::Source ? *Memo1 : *Memo2).text().size();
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
    toolTips.update(control(control_id::labSummary), text::wide(toolTip));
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
    message_box::tell(window, message);
}

workbench::Button TfrmMain::ask(const workbench::Message& message) {
    return answerMessage ? answerMessage(message) : message_box::ask(window, message);
}

std::optional<std::string> TfrmMain::chooseFileToOpen(const std::string& folder) {
    return answerFileDialog ? answerFileDialog(folder, false)
                            : file_dialogs::chooseSource(window, folder);
}

std::optional<std::string> TfrmMain::chooseFileToSave(const std::string& suggested) {
    return answerFileDialog ? answerFileDialog(suggested, true)
                            : file_dialogs::chooseTarget(window, suggested);
}

void TfrmMain::showHelpWindow(const std::string& note) {
    frmHelp->showWithNote(note);
}

void TfrmMain::reportChanged(const workbench::SharedReportTable& table) {
    report = table;
    frmReport->setReport(table);
}

void TfrmMain::showRecentFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> shown;
    for (const std::string& path : paths) {
        shown.push_back(desktop.shownPath(path));
    }
    main_menu::fillRecentFiles(Recent1, shown);
}

void TfrmMain::showCarryOption(bool on) {
    CheckMenuItem(MainMenu1, control_id::CarryAll1, on ? MF_CHECKED : MF_UNCHECKED);
}

void TfrmMain::deliverQueuedInput() {
    // Only the keys and clicks: a button's click or a key's command reaches the window at once,
    // as it does in the message loop, while the run still counts as going on.
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE) ||
           PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        if (!preTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void TfrmMain::runOffWindowThread(const std::function<void()>& work) {
    background_work::run([&] {
        if (startOfWork) {
            startOfWork();
        }
        work();
    });
}

void TfrmMain::busy(bool on) {
    busyDepth = std::max(0, busyDepth + (on ? 1 : -1));
    SetCursor(LoadCursorW(nullptr, busyDepth > 0 ? IDC_WAIT : IDC_ARROW));
}
