// Text between the workbench (UTF-8, lines joined by '\n') and the Windows controls (UTF-16,
// lines joined by CR LF: a multi-line EDIT breaks lines only there).
#pragma once

#include <string>
#include <string_view>

namespace text {

std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view wide);

// UTF-8 lines joined by '\n' as an EDIT's text; every line break becomes CR LF.
std::wstring toControl(std::string_view utf8);
// An EDIT's text as UTF-8 lines joined by '\n'.
std::string fromControl(std::wstring_view text);

// Pasted text with every line break (CR LF, LF alone, CR alone) as CR LF.
std::wstring withCrLf(std::wstring_view text);
// Pasted text as UTF-8 lines joined by '\n', every line break (CR LF, LF, CR) as one.
std::string pastedLines(std::wstring_view text);

// The text of a window (WM_GETTEXT), of any length.
std::wstring windowText(void* window);

} // namespace text
