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

namespace {

bool highSurrogate(wchar_t c) {
    return c >= 0xD800 && c < 0xDC00;
}

bool lowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

// The UTF-8 of the UTF-16 text, every line break one '\n': counted first, then written, so
// that a text of tens of megabytes takes one allocation and two passes. A surrogate without its
// other half becomes U+FFFD, as WideCharToMultiByte makes it.
template <typename Write> void eachPiece(std::wstring_view text, Write write) {
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char32_t c = text[i];
        if (c < 0x80) {
            if (c == U'\r') {
                write(U'\n');
                if (i + 1 < size && text[i + 1] == L'\n') {
                    ++i;
                }
            } else {
                write(c);
            }
        } else if (highSurrogate(text[i]) && i + 1 < size && lowSurrogate(text[i + 1])) {
            write(0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00));
            ++i;
        } else if (highSurrogate(text[i]) || lowSurrogate(text[i])) {
            write(0xFFFD);
        } else {
            write(c);
        }
    }
}

} // namespace

std::string pastedLines(std::wstring_view text) {
    std::size_t bytes = 0;
    eachPiece(text, [&](char32_t c) {
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    });
    std::string lines(bytes, '\0');
    char* out = lines.data();
    eachPiece(text, [&](char32_t c) {
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    });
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
