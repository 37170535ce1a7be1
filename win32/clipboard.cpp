#include "clipboard.h"

#include "text.h"

#include <cstring>
#include <cwchar>

namespace clipboard {

namespace {

// Another program may hold the clipboard open for a moment.
bool open(HWND owner) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (OpenClipboard(owner)) {
            return true;
        }
        Sleep(10);
    }
    return false;
}

} // namespace

bool putText(HWND owner, std::wstring_view text) {
    if (!open(owner)) {
        return false;
    }
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool placed = false;
    if (memory != nullptr) {
        if (auto* target = static_cast<wchar_t*>(GlobalLock(memory))) {
            std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
            target[text.size()] = L'\0';
            GlobalUnlock(memory);
            placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        if (!placed) {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
    return placed;
}

std::wstring text(HWND owner) {
    std::wstring held;
    if (!open(owner)) {
        return held;
    }
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            held = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return held;
}

std::string lines(HWND owner) {
    std::string held;
    if (!open(owner)) {
        return held;
    }
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Up to its NUL, within the memory the clipboard holds.
            const std::size_t most = GlobalSize(data) / sizeof(wchar_t);
            held = text::pastedLines(std::wstring_view(chars, wcsnlen(chars, most)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return held;
}

void clear(HWND owner) {
    if (open(owner)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

} // namespace clipboard
