#include "window_driver.h"

#include "clipboard.h"
#include "control_ids.h"
#include "help_window.h"
#include "report_window.h"
#include "text.h"

#include <commctrl.h>
#include <cstring>
#include <fstream>
#include <shellapi.h>
#include <shlobj.h>
#include <sstream>

namespace {

int rowNumber = 0;

std::string newRowFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"vardimo-rows-" +
                          std::to_wstring(GetCurrentProcessId()) + L"-" +
                          std::to_wstring(++rowNumber);
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return text::utf8(folder);
}

void removeFolder(const std::string& folder) {
    // SHFileOperation wants a list ending in two NULs.
    std::wstring from = text::wide(folder);
    from.push_back(L'\0');
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_NO_UI;
    SHFileOperationW(&operation);
}

int buttonOf(workbench::actions::Command command) {
    using workbench::actions::Command;
    switch (command) {
    case Command::Process:
        return control_id::Button1;
    case Command::ClearSource:
        return control_id::Button2;
    case Command::ClearResult:
        return control_id::Button3;
    case Command::Copy:
        return control_id::Button4;
    default:
        return 0;
    }
}

int menuItemOf(workbench::actions::Command command) {
    using workbench::actions::Command;
    switch (command) {
    case Command::Open:
        return control_id::Open1;
    case Command::Save:
        return control_id::Save1;
    case Command::Help:
        return control_id::Helpnotes1;
    case Command::ToggleCarry:
        return control_id::CarryAll1;
    default:
        return 0;
    }
}

} // namespace

std::string objectNameOf(int controlId) {
    switch (controlId) {
    case control_id::Memo1:
        return "Memo1";
    case control_id::Memo2:
        return "Memo2";
    case control_id::Button1:
        return "Button1";
    case control_id::Button2:
        return "Button2";
    case control_id::Button3:
        return "Button3";
    case control_id::Button4:
        return "Button4";
    case control_id::labSummary:
        return "labSummary";
    default:
        return "";
    }
}

std::string clipboardText() {
    return text::fromControl(clipboard::text(nullptr));
}

void setClipboardText(const std::wstring& wide) {
    clipboard::putText(nullptr, wide);
}

WindowDriver::WindowDriver() : folder_(newRowFolder()) {
    // Each row starts with an empty clipboard, as the fake window's does.
    clipboard::clear(nullptr);
    desktop.folders = {folder_ + "\\help"};
    startWindow();
}

void WindowDriver::startWindow() {
    main = std::make_unique<TfrmMain>(desktop, settings_);
    main->create();
    desktop.owner = main->handle();
    main->answerMessage = [this](const workbench::Message& message) {
        if (message.choices.empty()) {
            answers.told(message);
            return workbench::Button::Ok;
        }
        return answers.ask(message);
    };
    main->answerFileDialog = [this](const std::string& start, bool save) {
        return answers.choose(save, start);
    };
    main->show(SW_SHOWNORMAL);
    SetForegroundWindow(main->handle());
    pump();
}

bool WindowDriver::restart() {
    main.reset();
    pump();
    startWindow();
    return true;
}

WindowDriver::~WindowDriver() {
    main.reset();
    pump();
    removeFolder(folder_);
}

void WindowDriver::pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            break;
        }
        if (main == nullptr || !main->preTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void WindowDriver::press(UINT key) {
    HWND focused = GetFocus();
    MSG down{focused, WM_KEYDOWN, key, 1, GetTickCount(), {}};
    if (!main->preTranslate(down)) {
        SendMessageW(focused, WM_KEYDOWN, key, 1);
        if (key == VK_SPACE) {
            SendMessageW(focused, WM_CHAR, L' ', 1);
        }
    }
    HWND now = GetFocus();
    MSG up{now, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u), GetTickCount(), {}};
    if (!main->preTranslate(up)) {
        SendMessageW(now, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    }
    pump();
}

void WindowDriver::press(HWND target, UINT key, bool ctrl, bool shift) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    HWND focused = GetFocus();
    if (focused == nullptr || (focused != target && !IsChild(target, focused))) {
        focused = target;
    }
    MSG down{focused, WM_KEYDOWN, key, 1, GetTickCount(), {}};
    if (!main->preTranslate(down)) {
        TranslateMessage(&down);
        DispatchMessageW(&down);
    }
    MSG up{focused, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u), GetTickCount(), {}};
    if (!main->preTranslate(up)) {
        DispatchMessageW(&up);
    }
    state[VK_CONTROL] = 0;
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
    pump();
}

bool WindowDriver::pressKeys(const std::string& keys) {
    // "F1", "Escape", "Ctrl+W", "Ctrl+Shift+C"
    bool ctrl = false;
    bool shift = false;
    std::string name = keys;
    for (;;) {
        if (name.rfind("Ctrl+", 0) == 0) {
            ctrl = true;
            name.erase(0, 5);
        } else if (name.rfind("Shift+", 0) == 0) {
            shift = true;
            name.erase(0, 6);
        } else {
            break;
        }
    }
    UINT key = 0;
    if (name == "Escape") {
        key = VK_ESCAPE;
    } else if (name == "Return") {
        key = VK_RETURN;
    } else if (name.size() >= 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
        key = VK_F1 + static_cast<UINT>(std::stoi(name.substr(1)) - 1);
    } else if (name.size() == 1 &&
               ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
        key = static_cast<UINT>(name[0]);
    } else {
        return false;
    }
    // The window that came up last: the report or help window while one is in front.
    HWND target = main->handle();
    HWND front = GetForegroundWindow();
    TfrmHelp* help = main->helpWindow();
    TfrmReport* report = main->reportWindow();
    if (help != nullptr && help->visible() && front == help->handle()) {
        target = help->handle();
    } else if (report != nullptr && report->visible() && front == report->windowHandle()) {
        target = report->windowHandle();
    }
    press(target, key, ctrl, shift);
    return true;
}

bool WindowDriver::clickReportHeading(int column) {
    TfrmReport* report = main->reportWindow();
    if (report == nullptr || !report->visible()) {
        return false;
    }
    // A click in the middle of the column's heading, as the mouse makes it.
    HWND header = ListView_GetHeader(report->list());
    RECT item{};
    if (!Header_GetItemRect(header, column, &item)) {
        return false;
    }
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageW(header, WM_MOUSEMOVE, 0, at);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(header, WM_LBUTTONUP, 0, at);
    pump();
    return true;
}

std::optional<std::string> WindowDriver::reportWindowText() {
    TfrmReport* report = main->reportWindow();
    if (report == nullptr || !report->visible()) {
        return std::string();
    }
    // Read back from the list view as it shows the rows.
    HWND list = report->list();
    const int columns = Header_GetItemCount(ListView_GetHeader(list));
    std::string shown;
    for (int column = 0; column < columns; ++column) {
        wchar_t heading[256] = {};
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT;
        info.pszText = heading;
        info.cchTextMax = 256;
        ListView_GetColumn(list, column, &info);
        shown += (column > 0 ? "\t" : "") + text::utf8(heading);
    }
    shown += '\n';
    const int rows = ListView_GetItemCount(list);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            wchar_t cell[1024] = {};
            ListView_GetItemText(list, row, column, cell, 1024);
            shown += (column > 0 ? "\t" : "") + text::utf8(cell);
        }
        shown += '\n';
    }
    return shown;
}

void WindowDriver::makeFile(const std::string& name, const std::string& bytes) {
    const std::wstring path = text::wide(pathOf(name));
    const auto slash = path.find_last_of(L'\\');
    SHCreateDirectoryExW(nullptr, path.substr(0, slash).c_str(), nullptr);
    std::ofstream out(path.c_str(), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool WindowDriver::makeLink(const std::string& name, const std::string& target) {
    using CreateLinkFn = BOOLEAN(WINAPI*)(LPCWSTR, LPCWSTR, DWORD);
    const auto createLink = reinterpret_cast<CreateLinkFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CreateSymbolicLinkW")));
    constexpr DWORD allowUnprivileged = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    if (createLink == nullptr ||
        createLink(text::wide(pathOf(name)).c_str(), text::wide(pathOf(target)).c_str(),
                   allowUnprivileged) == 0) {
        return false;
    }
    // A link counts only when it leads to its target.
    return fileBytes(name).has_value() && fileBytes(name) == fileBytes(target);
}

void WindowDriver::removeFile(const std::string& name) {
    DeleteFileW(text::wide(pathOf(name)).c_str());
}

std::map<std::string, std::string> WindowDriver::files() {
    std::map<std::string, std::string> found;
    std::vector<std::string> folders{""};
    while (!folders.empty()) {
        const std::string under = folders.back();
        folders.pop_back();
        WIN32_FIND_DATAW entry{};
        const std::wstring pattern =
            text::wide(under.empty() ? folder_ + "\\*" : pathOf(under) + "\\*");
        HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) {
            continue;
        }
        do {
            const std::string name = text::utf8(entry.cFileName);
            if (name == "." || name == "..") {
                continue;
            }
            const std::string path = under.empty() ? name : under + "/" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                folders.push_back(path);
            } else if (const std::optional<std::string> bytes = fileBytes(path)) {
                found[path] = *bytes;
            }
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    return found;
}

void WindowDriver::putOnClipboard(const std::string& text) {
    setClipboardText(text::toControl(text));
}

bool WindowDriver::filterReport(const std::string& typed) {
    TfrmReport* report = main->reportWindow();
    if (report == nullptr || !report->visible()) {
        return false;
    }
    HWND edit = report->filterBox();
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CLEAR, 0, 0);
    for (const wchar_t c : text::wide(typed)) {
        SendMessageW(edit, WM_CHAR, c, 1);
    }
    pump();
    return true;
}

bool WindowDriver::showChangesOnly(bool on) {
    TfrmReport* report = main->reportWindow();
    if (report == nullptr || !report->visible()) {
        return false;
    }
    HWND box = report->changesOnlyBox();
    if ((SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) != on) {
        SendMessageW(box, BM_CLICK, 0, 0); // as a click: the box toggles and tells the window
    }
    pump();
    return report->changesOnly() == on;
}

std::vector<std::string> WindowDriver::recentFiles() {
    std::vector<std::string> paths;
    HMENU menu = GetMenu(main->handle());
    for (int i = 0; i < static_cast<int>(workbench::settings::recentFileCount); ++i) {
        wchar_t caption[MAX_PATH + 8] = {};
        if (GetMenuStringW(menu, static_cast<UINT>(control_id::RecentFile1 + i), caption,
                           MAX_PATH + 8, MF_BYCOMMAND) <= 0) {
            break;
        }
        // "&1 C:\\path\\of\\file"
        const std::string shown = text::utf8(caption);
        paths.push_back(shown.substr(shown.find(' ') + 1));
    }
    return paths;
}

bool WindowDriver::carryChecked() {
    return (GetMenuState(GetMenu(main->handle()), control_id::CarryAll1, MF_BYCOMMAND) &
            MF_CHECKED) != 0;
}

std::string WindowDriver::reportRows() {
    return workbench::actions::rowsOf(main->bench().report());
}

std::optional<std::string> WindowDriver::fileBytes(const std::string& name) {
    std::ifstream in(text::wide(pathOf(name)).c_str(), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string WindowDriver::pathOf(const std::string& name) {
    std::string path = folder_ + "\\" + name;
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

void WindowDriver::setHelp(workbench::actions::HelpSetup setup) {
    using workbench::actions::HelpSetup;
    desktop.folders = {pathOf("help")};
    if (setup != HelpSetup::NoDocument) {
        makeFile("help/vardimo.pdf", "%PDF-1.4\n");
    }
    desktop.viewerKnown = setup != HelpSetup::NoViewer;
    desktop.viewerWorks = setup != HelpSetup::ViewerFails;
}

void WindowDriver::paste(workbench::Pane pane, const std::string& pasted) {
    HWND edit = main->pane(pane).handle();
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    // As another Windows program puts text on the clipboard: CR LF line breaks. What the
    // window copied before stays what the row sees of the clipboard.
    const bool hadText = IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
    const std::string before = clipboardText();
    setClipboardText(text::toControl(pasted));
    SendMessageW(edit, WM_PASTE, 0, 0);
    if (hadText) {
        setClipboardText(text::toControl(before));
    } else {
        clipboard::clear(nullptr);
    }
    pump();
}

void WindowDriver::type(workbench::Pane pane, const std::string& typed) {
    HWND edit = main->pane(pane).handle();
    SetFocus(edit);
    const auto end = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
    for (wchar_t c : text::wide(typed)) {
        if (c == L'\n') {
            c = L'\r'; // the Enter key
        }
        SendMessageW(edit, WM_CHAR, c, 1);
    }
    pump();
}

void WindowDriver::undo(workbench::Pane pane) {
    HWND edit = main->pane(pane).handle();
    SetFocus(edit);
    SendMessageW(edit, WM_UNDO, 0, 0);
    pump();
}

void WindowDriver::command(workbench::actions::Command command) {
    if (const int button = buttonOf(command)) {
        SendMessageW(main->control(button), BM_CLICK, 0, 0);
    } else {
        SendMessageW(main->handle(), WM_COMMAND, MAKEWPARAM(menuItemOf(command), 0), 0);
    }
    pump();
}

bool WindowDriver::pressByKeyboard(workbench::actions::Command command) {
    const int button = buttonOf(command);
    if (button == 0) {
        return false;
    }
    SetFocus(main->pane(workbench::Pane::Source).handle());
    for (std::size_t i = 0; i < TfrmMain::tabOrder().size() && GetDlgCtrlID(GetFocus()) != button;
         ++i) {
        press(VK_TAB);
    }
    if (GetDlgCtrlID(GetFocus()) != button) {
        return false;
    }
    press(VK_SPACE);
    return true;
}

void WindowDriver::drop(const std::string& path) {
    const std::wstring wide = text::wide(path);
    const std::size_t bytes = sizeof(DROPFILES) + (wide.size() + 2) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), wide.c_str(),
                wide.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    SendMessageW(main->handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    pump();
}

void WindowDriver::openRecent(std::size_t index) {
    SendMessageW(main->handle(), WM_COMMAND,
                 MAKEWPARAM(control_id::RecentFile1 + static_cast<int>(index), 0), 0);
    pump();
}

std::string WindowDriver::paneText(workbench::Pane pane) {
    // Read back as the control holds it: WM_GETTEXT, CR LF made '\n'.
    return text::fromControl(text::windowText(main->pane(pane).handle()));
}

std::vector<std::size_t> WindowDriver::markedLines(workbench::Pane pane) {
    return main->pane(pane).marks();
}

std::vector<std::size_t> WindowDriver::changedLines(workbench::Pane pane) {
    return main->pane(pane).changedMarks();
}

std::string WindowDriver::summary() {
    return text::utf8(text::windowText(main->control(control_id::labSummary)));
}

std::string WindowDriver::title() {
    return text::utf8(text::windowText(main->handle()));
}

std::string WindowDriver::clipboard() {
    return clipboardText();
}

std::string WindowDriver::helpWindowNote() {
    TfrmHelp* help = main->helpWindow();
    return help != nullptr && help->visible() ? help->note() : std::string();
}

std::optional<std::string> WindowDriver::focus() {
    return objectNameOf(GetDlgCtrlID(GetFocus()));
}

std::optional<bool> WindowDriver::wholeTextSelected(workbench::Pane pane) {
    HWND edit = main->pane(pane).handle();
    DWORD start = 1;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == 0 && end == static_cast<DWORD>(GetWindowTextLengthW(edit));
}
