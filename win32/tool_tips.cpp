#include "tool_tips.h"

#include <commctrl.h>

namespace {

// The widest a tip gets before its lines wrap.
constexpr int widest = 600;

TOOLINFOW toolOf(HWND owner, HWND control, const std::wstring& tip) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(tip.c_str()); // copied by the tooltip control
    return tool;
}

} // namespace

void ToolTips::create(HWND window) {
    owner = window;
    tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
    SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, widest);
}

void ToolTips::add(HWND control, const std::wstring& tip) {
    TOOLINFOW tool = toolOf(owner, control, tip);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ToolTips::update(HWND control, const std::wstring& tip) {
    TOOLINFOW tool = toolOf(owner, control, tip);
    SendMessageW(tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}
