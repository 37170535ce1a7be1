#include "file_dialogs.h"

#include "text.h"
#include "window_design.h"

#include <algorithm>
#include <commdlg.h>

namespace file_dialogs {

namespace {

namespace wd = workbench::design;

// A file dialog's buffer holds this many characters.
constexpr std::size_t pathCapacity = 32768;

// The design's filters as the dialogs take them: name and patterns, each ended by a null.
// Windows matches the patterns without regard to case.
std::wstring filter() {
    std::wstring result;
    for (const wd::FileFilter& filter : wd::fileFilters) {
        std::wstring patterns;
        for (std::string_view pattern : filter.patterns) {
            if (!pattern.empty()) {
                patterns += (patterns.empty() ? L"" : L";") + text::wide(std::string(pattern));
            }
        }
        std::wstring shown = patterns;
        std::replace(shown.begin(), shown.end(), L';', L' ');
        result +=
            text::wide(std::string(filter.name)) + L" (" + shown + L")" + L'\0' + patterns + L'\0';
    }
    return result;
}

std::optional<std::string> choose(HWND owner, const std::wstring& folder, std::wstring path,
                                  std::string_view title, bool save) {
    path.resize(pathCapacity, L'\0');
    const std::wstring filters = filter();
    const std::wstring caption = text::wide(std::string(title));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filters.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = caption.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                   (save ? 0 : OFN_FILEMUSTEXIST);
    if (!(save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))) {
        return std::nullopt;
    }
    return text::utf8(path.c_str());
}

} // namespace

std::optional<std::string> chooseSource(HWND owner, const std::string& folder) {
    return choose(owner, text::wide(folder), {}, wd::openDialogTitle, false);
}

std::optional<std::string> chooseTarget(HWND owner, const std::string& suggested) {
    const std::wstring wide = text::wide(suggested);
    const auto slash = wide.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        return choose(owner, {}, wide, wd::saveDialogTitle, true);
    }
    return choose(owner, wide.substr(0, slash), wide.substr(slash + 1), wd::saveDialogTitle, true);
}

} // namespace file_dialogs
