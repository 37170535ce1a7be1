#include "windows_desktop.h"

#include "desktop_files.h"
#include "platform_io.h"
#include "text.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

workbench::ReadResult WindowsDesktop::readFile(const std::string& path) {
    platform::WholeFile file = platform::readWholeFile(path);
    return {file.ok, std::move(file.bytes), std::move(file.error)};
}

workbench::WriteResult WindowsDesktop::writeFileAtomically(const std::string& path,
                                                           const std::string& bytes) {
    std::string error;
    return {platform::writeWholeFile(path, bytes, error), error};
}

bool WindowsDesktop::exists(const std::string& path) {
    return platform::nameExists(path);
}

bool WindowsDesktop::sameFile(const std::string& first, const std::string& second) {
    return platform::sameFile(first, second);
}

std::string WindowsDesktop::absolutePath(const std::string& path) {
    const std::wstring wide = text::wide(path);
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return path;
    }
    std::wstring full(size, L'\0');
    const DWORD got = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    full.resize(got);
    return text::utf8(full);
}

std::string WindowsDesktop::shownPath(const std::string& path) {
    std::string shown = path;
    for (char& c : shown) {
        if (c == '/') {
            c = '\\';
        }
    }
    return shown;
}

std::string WindowsDesktop::homeFolder() {
    PWSTR documents = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents))) {
        folder = text::utf8(documents);
    }
    CoTaskMemFree(documents);
    return folder;
}

std::string WindowsDesktop::programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (got < path.size()) {
            path.resize(got);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto slash = path.find_last_of(L"\\/");
    return text::utf8(slash == std::wstring::npos ? path : path.substr(0, slash));
}

std::vector<std::string> WindowsDesktop::helpFolders() {
    // Beside the program first, as installed; then the current folder, where the guide was
    // looked for of old.
    std::vector<std::string> folders{programFolder()};
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring current(size, L'\0');
    current.resize(GetCurrentDirectoryW(size, current.data()));
    if (!current.empty() && _wcsicmp(current.c_str(), text::wide(folders.front()).c_str()) != 0) {
        folders.push_back(text::utf8(current));
    }
    return folders;
}

bool WindowsDesktop::pdfViewerKnown() {
    DWORD size = 0;
    const HRESULT found = AssocQueryStringW(ASSOCF_INIT_IGNOREUNKNOWN, ASSOCSTR_EXECUTABLE, L".pdf",
                                            L"open", nullptr, &size);
    // S_FALSE: found, the size given. Anything else but "no association" cannot tell.
    return found == S_OK || found == S_FALSE || found != HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION);
}

bool WindowsDesktop::openDocument(const std::string& path) {
    const std::wstring wide = text::wide(shownPath(path));
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(owner, nullptr, wide.c_str(), L"", L"", SW_SHOWNORMAL));
    return result > 32;
}
