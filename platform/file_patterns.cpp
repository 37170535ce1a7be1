#include "file_patterns.h"

#include <algorithm>

#ifdef _WIN32
#include "platform_io.h"

#include <windows.h>
#endif

namespace platform {

namespace {

#ifdef _WIN32
bool sameCharacter(char16_t a, char16_t b) {
    const auto x = reinterpret_cast<LPCWCH>(&a);
    const auto y = reinterpret_cast<LPCWCH>(&b);
    return a == b || CompareStringOrdinal(x, 1, y, 1, TRUE) == CSTR_EQUAL;
}
#else
bool sameCharacter(char16_t a, char16_t b) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    return lower(a) == lower(b);
}
#endif

} // namespace

bool matchesPattern(std::u16string_view pattern, std::u16string_view name) {
    // Greedy with one point to go back to: the last `*` and where its run ends so far.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::u16string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == u'?' || sameCharacter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star != std::u16string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

#ifdef _WIN32

namespace {

std::u16string u16(const std::wstring& text) {
    return std::u16string(text.begin(), text.end());
}

std::wstring wide(std::string_view utf8) {
    return pathFromUtf8(utf8).native();
}

// The matches of one pattern, or none.
std::vector<std::string> filesMatching(const std::string& pattern) {
    const std::wstring spelled = wide(pattern);
    const std::size_t slash = spelled.find_last_of(L"\\/:");
    const std::wstring folder = slash == std::wstring::npos ? L"" : spelled.substr(0, slash + 1);
    const std::u16string last = u16(spelled.substr(folder.size()));

    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const std::wstring everything =
        systemPath(folder.empty() ? std::wstring(L".\\*") : folder + L"*");
    const HANDLE search = FindFirstFileExW(everything.c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return {};
    }
    constexpr DWORD leftOut =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    do {
        // The long name only: the file system would also match the short 8.3 name, by
        // which `*.awl` takes "Conveyor.awl.bak" (CONVEY~1.AWL).
        if ((found.dwFileAttributes & leftOut) == 0 && matchesPattern(last, u16(found.cFileName))) {
            names.emplace_back(found.cFileName);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);

    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                    static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
    });
    std::vector<std::string> files;
    for (const std::wstring& name : names) {
        files.push_back(utf8FromWide(folder + name));
    }
    return files;
}

bool isPattern(const std::string& name) {
    const std::size_t slash = name.find_last_of("\\/:");
    return name.find_first_of("*?", slash == std::string::npos ? 0 : slash + 1) !=
           std::string::npos;
}

} // namespace

FileArguments expandFilePatterns(const std::vector<std::string>& names) {
    FileArguments result;
    for (const std::string& name : names) {
        if (!isPattern(name)) {
            result.files.push_back(name);
            continue;
        }
        std::vector<std::string> matches = filesMatching(name);
        if (matches.empty()) {
            result.unmatched.push_back(name);
        }
        result.files.insert(result.files.end(), matches.begin(), matches.end());
    }
    return result;
}

#else

FileArguments expandFilePatterns(const std::vector<std::string>& names) {
    return {names, {}};
}

#endif

} // namespace platform
