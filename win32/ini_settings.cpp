/*
 * Keeps typed settings in one section of an INI file through the Windows profile functions. A
 * switch or text is one key; a list is a Count key with numbered entries. Since the file holds
 * only text, value() works out the type from what it finds, and setValue() has to leave the keys
 * in a state that value() reads back correctly. Reads go to the file every time, with no copy kept
 * in the object.
 */
#include "ini_settings.h"

#include "text.h"

#include <shlobj.h>
#include <windows.h>

namespace {

constexpr wchar_t section[] = L"Vardimo";
constexpr std::size_t listCapacity = 100;

// Indexes count from 0 and keys from 1: index 0 of "recentFiles" is "recentFiles1".
std::wstring listKey(const std::wstring& key, std::size_t index) {
    return key + std::to_wstring(index + 1);
}

} // namespace

IniSettingsStore::IniSettingsStore(std::wstring path) : file(std::move(path)) {}

std::wstring IniSettingsStore::defaultPath() {
    PWSTR appData = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &appData))) {
        folder = appData;
    }
    // The buffer has to be freed whether or not the call succeeded; CoTaskMemFree accepts null.
    CoTaskMemFree(appData);
    if (folder.empty()) {
        if (const wchar_t* variable = _wgetenv(L"APPDATA")) {
            folder = variable;
        }
    }
    return folder + L"\\Vardimo\\vardimo.ini";
}

std::optional<std::wstring> IniSettingsStore::read(const std::wstring& key) const {
    // A sentinel tells a missing key from an empty value.
    constexpr wchar_t missing[] = L"\x01missing";
    std::wstring buffer(4096, L'\0');
    for (;;) {
        const DWORD got = GetPrivateProfileStringW(section, key.c_str(), missing, buffer.data(),
                                                   static_cast<DWORD>(buffer.size()), file.c_str());
        // A cut-off value is reported as the buffer size minus one. With 4096 characters, a result
        // of 4095 may therefore be incomplete, and the read is repeated with 8192. A value of
        // exactly 4095 characters costs one extra round.
        if (got + 1 < buffer.size()) {
            buffer.resize(got);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    if (buffer == missing) {
        return std::nullopt;
    }
    return buffer;
}

// The plain key wins over a list of the same name. A text setting that happens to be "true" or
// "false" comes back as a switch, so callers must expect that type.
std::optional<workbench::SettingValue> IniSettingsStore::value(std::string_view key) const {
    const std::wstring name = text::wide(key);
    if (const std::optional<std::wstring> stored = read(name)) {
        if (*stored == L"true" || *stored == L"false") {
            return workbench::SettingValue(*stored == L"true");
        }
        return workbench::SettingValue(text::utf8(*stored));
    }
    if (read(name + L"Count")) {
        std::vector<std::string> list;
        const std::optional<std::wstring> count = read(name + L"Count");
        // A count that is not a number reads as 0 and gives an empty list; a large one is held to
        // 100 reads. Entries missing from the file are skipped, so the list can be shorter than
        // its count.
        const std::size_t n =
            std::min<std::size_t>(wcstoul(count->c_str(), nullptr, 10), listCapacity);
        for (std::size_t i = 0; i < n; ++i) {
            if (const std::optional<std::wstring> entry = read(listKey(name, i))) {
                list.push_back(text::utf8(*entry));
            }
        }
        return workbench::SettingValue(std::move(list));
    }
    return std::nullopt;
}

// CREATE_NEW fails when the file exists, which leaves existing settings untouched; setValue can
// therefore call this before every write.
void IniSettingsStore::makeFile() {
    const auto slash = file.find_last_of(L"\\/");
    if (slash != std::wstring::npos) {
        SHCreateDirectoryExW(nullptr, file.substr(0, slash).c_str(), nullptr);
    }
    // A new file starts with the UTF-16 byte order mark: Windows then writes it in Unicode.
    HANDLE created = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created != INVALID_HANDLE_VALUE) {
        const wchar_t start[] = L"\xFEFF[Vardimo]\r\n";
        DWORD written = 0;
        // The length is in bytes and leaves out the literal's terminating null, which would
        // otherwise end up in the file.
        WriteFile(created, start, static_cast<DWORD>(sizeof start - sizeof(wchar_t)), &written,
                  nullptr);
        CloseHandle(created);
    }
}

// A null value deletes the key, while a pointer to an empty string stores an empty value.
void IniSettingsStore::write(const std::wstring& key, const std::wstring* value) {
    WritePrivateProfileStringW(section, key.c_str(), value != nullptr ? value->c_str() : nullptr,
                               file.c_str());
}

void IniSettingsStore::setValue(std::string_view key, const workbench::SettingValue& value) {
    makeFile();
    const std::wstring name = text::wide(key);
    if (const bool* on = std::get_if<bool>(&value)) {
        const std::wstring stored = *on ? L"true" : L"false";
        write(name, &stored);
    } else if (const std::string* textValue = std::get_if<std::string>(&value)) {
        const std::wstring stored = text::wide(*textValue);
        write(name, &stored);
    } else if (const auto* list = std::get_if<std::vector<std::string>>(&value)) {
        // A plain key left from an earlier text or switch would hide the list from value().
        write(name, nullptr);
        if (const std::optional<std::wstring> old = read(name + L"Count")) {
            // Removes the entries that a shorter list no longer covers: going from 5 entries to 3,
            // indexes 3 and 4 delete keys 4 and 5.
            for (std::size_t i = list->size();
                 i < std::min<std::size_t>(wcstoul(old->c_str(), nullptr, 10), listCapacity); ++i) {
                write(listKey(name, i), nullptr);
            }
        }
        for (std::size_t i = 0; i < list->size() && i < listCapacity; ++i) {
            const std::wstring entry = text::wide((*list)[i]);
            write(listKey(name, i), &entry);
        }
        // The count is capped like the entries, so a list of 120 stores 100 entries and a count of
        // 100.
        const std::wstring count = std::to_wstring(std::min(list->size(), listCapacity));
        write(name + L"Count", &count);
    }
    // Written through at once, so that a second window sees it.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, file.c_str());
}
