#include "window_driver.h"

#include "clipboard.h"
#include "control_ids.h"
#include "help_window.h"
#include "text.h"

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

WindowDriver::WindowDriver() : folder(newRowFolder()) {
    // Each row starts with an empty clipboard, as the fake window's does.
    clipboard::clear(nullptr);
    desktop.folders = {folder + "\\help"};
    main = std::make_unique<TfrmMain>(desktop, settings);
    main->create();
    desktop.owner = main->handle();
    main->answerMessage = [this](const workbench::Message& message) {
        workbench::Button answer = workbench::Button::Ok;
        if (!message.choices.empty()) {
            answer = message.escapeButton;
            if (answers.empty()) {
                ++unanswered;
            } else {
                answer = answers.front();
                answers.pop_front();
            }
        }
        seen.push_back({message.title, message.text, answer});
        return answer;
    };
    main->answerFileDialog = [this](const std::string&, bool) -> std::optional<std::string> {
        if (files.empty()) {
            ++unanswered;
            return std::nullopt;
        }
        std::optional<std::string> chosen = files.front();
        files.pop_front();
        return chosen;
    };
    main->show(SW_SHOWNORMAL);
    SetForegroundWindow(main->handle());
    pump();
}

WindowDriver::~WindowDriver() {
    main.reset();
    pump();
    removeFolder(folder);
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
    std::string path = folder + "\\" + name;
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
