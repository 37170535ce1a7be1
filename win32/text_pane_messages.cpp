// The EDIT messages a text pane answers, as an EDIT answers them: the text in UTF-16 with
// CR LF line breaks, positions in UTF-16 units, the selection, the lines, the scrolling, the
// clipboard, undo and the modified flag.
#include "text.h"
#include "text_pane.h"

#include <algorithm>
#include <windowsx.h>

namespace {

// A position of an EDIT message: an int, where -1 (or any negative) has a meaning of its own.
long long positionOf(WPARAM value) {
    return static_cast<int>(static_cast<unsigned int>(value));
}

} // namespace

LRESULT TextPane::editMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The text, as an EDIT hands it out and takes it.
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(edits.utf16Length());
    case WM_GETTEXT: {
        if (wParam == 0 || lParam == 0) {
            return 0;
        }
        const std::wstring wide = text::wide(edits.text());
        auto* out = reinterpret_cast<wchar_t*>(lParam);
        const std::size_t room = static_cast<std::size_t>(wParam) - 1;
        std::size_t written = 0;
        for (std::size_t i = 0; i < wide.size() && written < room; ++i) {
            if (wide[i] == L'\n') {
                if (written + 2 > room) {
                    break;
                }
                out[written++] = L'\r';
            }
            out[written++] = wide[i];
        }
        out[written] = L'\0';
        return static_cast<LRESULT>(written);
    }
    case WM_SETTEXT:
        edits.setText(
            text::pastedLines(lParam != 0 ? reinterpret_cast<const wchar_t*>(lParam) : L""), false);
        chosen.reset();
        firstLine = firstColumn = 0;
        modified = false;
        changed(false, false);
        return TRUE;
    case EM_REPLACESEL:
        if (readOnly()) {
            return 0;
        }
        edits.replaceSelection(
            text::pastedLines(lParam != 0 ? reinterpret_cast<const wchar_t*>(lParam) : L""),
            wParam != 0);
        changed(true, true);
        return 0;
    case WM_CUT:
        cut();
        return 0;
    case WM_COPY:
        copy();
        return 0;
    case WM_PASTE:
        pasteClipboard();
        return 0;
    case WM_CLEAR:
        clear();
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        undo();
        return TRUE;
    case EM_CANUNDO:
        return edits.canUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        edits.forgetHistory();
        return 0;
    case EM_GETMODIFY:
        return modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        modified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
        SetWindowLongPtrW(window, GWL_STYLE,
                          wParam != 0 ? style | ES_READONLY : style & ~LONG_PTR{ES_READONLY});
        InvalidateRect(window, nullptr, FALSE);
        return TRUE;
    }
    case EM_SETLIMITTEXT: // no limit to lift
    case EM_SETMARGINS:   // the margin is the line numbers'
        return 0;
    case EM_GETMARGINS:
        return MAKELRESULT(textLeft(), 0);
    case EM_GETRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect != nullptr) {
            GetClientRect(window, rect);
            rect->left = textLeft();
        }
        return 0;
    }

    // The selection and the lines, positions in UTF-16 units.
    case EM_GETSEL: {
        const auto start = static_cast<DWORD>(edits.utf16Offset(edits.selectionStart()));
        const auto end = static_cast<DWORD>(edits.utf16Offset(edits.selectionEnd()));
        if (wParam != 0) {
            *reinterpret_cast<DWORD*>(wParam) = start;
        }
        if (lParam != 0) {
            *reinterpret_cast<DWORD*>(lParam) = end;
        }
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<DWORD>(start, 0xFFFF)),
                                             static_cast<WORD>(std::min<DWORD>(end, 0xFFFF))));
    }
    case EM_SETSEL: {
        const long long start = positionOf(wParam);
        const long long end = positionOf(static_cast<WPARAM>(lParam));
        if (start < 0) {
            edits.select(edits.caret(), edits.caret()); // the selection goes, the caret stays
        } else {
            const std::size_t to =
                end < 0 ? edits.size() : edits.offsetOfUtf16(static_cast<std::size_t>(end));
            edits.select(edits.offsetOfUtf16(static_cast<std::size_t>(start)), to);
        }
        changed(false, false);
        return TRUE;
    }
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(edits.lineCount());
    case EM_LINEINDEX: {
        const long long asked = positionOf(wParam);
        const std::size_t line =
            asked < 0 ? edits.lineOf(edits.caret()) : static_cast<std::size_t>(asked);
        if (line >= edits.lineCount()) {
            return -1;
        }
        return static_cast<LRESULT>(edits.utf16Offset(edits.lineStart(line)));
    }
    case EM_LINEFROMCHAR: {
        const long long asked = positionOf(wParam);
        const std::size_t offset = asked < 0 ? edits.selectionStart()
                                             : edits.offsetOfUtf16(static_cast<std::size_t>(asked));
        return static_cast<LRESULT>(edits.lineOf(offset));
    }
    case EM_LINELENGTH: {
        const long long asked = positionOf(wParam);
        const std::size_t offset =
            asked < 0 ? edits.caret() : edits.offsetOfUtf16(static_cast<std::size_t>(asked));
        const std::size_t line = edits.lineOf(offset);
        return static_cast<LRESULT>(edits.utf16Offset(edits.lineEnd(line)) -
                                    edits.utf16Offset(edits.lineStart(line)));
    }
    case EM_GETFIRSTVISIBLELINE:
        return static_cast<LRESULT>(firstLine);
    case EM_LINESCROLL: {
        const long long line = static_cast<long long>(firstLine) + static_cast<long long>(lParam);
        const long long column =
            static_cast<long long>(firstColumn) + static_cast<int>(static_cast<unsigned>(wParam));
        scrollTo(static_cast<std::size_t>(std::max<long long>(0, line)),
                 static_cast<std::size_t>(std::max<long long>(0, column)));
        changed(false, false);
        return TRUE;
    }
    case EM_SCROLLCARET:
        changed(false, true);
        return TRUE;
    case EM_POSFROMCHAR: {
        const POINT at = pointOf(edits.offsetOfUtf16(static_cast<std::size_t>(wParam)));
        return MAKELRESULT(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
    }
    case EM_CHARFROMPOS: {
        const std::size_t offset = offsetAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return MAKELRESULT(
            static_cast<WORD>(std::min<std::size_t>(edits.utf16Offset(offset), 0xFFFF)),
            static_cast<WORD>(std::min<std::size_t>(edits.lineOf(offset), 0xFFFF)));
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
