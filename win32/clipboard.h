// The system clipboard's Unicode text (CF_UNICODETEXT), from which Windows makes the ANSI and
// OEM forms for older programs.
#pragma once

#include <string>
#include <string_view>
#include <windows.h>

namespace clipboard {

// Puts the text on the clipboard in place of what it held; false when the clipboard could not
// be had (another program holds it open) or the text not placed.
bool putText(HWND owner, std::wstring_view text);
// The clipboard's text, empty when it holds none.
std::wstring text(HWND owner);
// The clipboard's text as UTF-8 lines joined by '\n' (text::pastedLines), made straight from
// the clipboard's memory: a long text is not copied once more on the way.
std::string lines(HWND owner);
// Empties the clipboard.
void clear(HWND owner);

} // namespace clipboard
