#include "text.h"

#include <windows.h>

namespace text {

std::wstring wide(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), result.data(),
                        size);
    return result;
}

std::string utf8(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), result.data(), size,
                        nullptr, nullptr);
    return result;
}

std::wstring toControl(std::string_view utf8Text) {
    return withCrLf(wide(utf8Text));
}

std::string fromControl(std::wstring_view text) {
    std::wstring lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
            continue;
        }
        lines.push_back(text[i]);
    }
    return utf8(lines);
}

std::wstring withCrLf(std::wstring_view text) {
    std::wstring result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r') {
            if (i + 1 < text.size() && text[i + 1] == L'\n') {
                ++i;
            }
            result += L"\r\n";
        } else if (c == L'\n') {
            result += L"\r\n";
        } else {
            result.push_back(c);
        }
    }
    return result;
}

std::string pastedLines(std::wstring_view text) {
    // Converted at once, then the line breaks made '\n' in place: CR and LF are single bytes
    // of UTF-8 that no other character's bytes contain.
    std::string lines = utf8(text);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == '\r') {
            lines[kept++] = '\n';
            if (i + 1 < lines.size() && lines[i + 1] == '\n') {
                ++i;
            }
        } else {
            lines[kept++] = lines[i];
        }
    }
    lines.resize(kept);
    return lines;
}

std::wstring windowText(void* window) {
    HWND handle = static_cast<HWND>(window);
    const auto length = SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0);
    std::wstring result(static_cast<std::size_t>(length) + 1, L'\0');
    const auto got =
        SendMessageW(handle, WM_GETTEXT, result.size(), reinterpret_cast<LPARAM>(result.data()));
    result.resize(static_cast<std::size_t>(got));
    return result;
}

} // namespace text
