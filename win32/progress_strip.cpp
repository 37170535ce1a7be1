#include "progress_strip.h"

#include "design.h"

#include <commctrl.h>

void ProgressStrip::create(HWND window) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    bar_ = CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | PBS_SMOOTH, 0, 0, 0, 0, window,
                           nullptr, instance, nullptr);
    SendMessageW(bar_, PBM_SETRANGE32, 0, steps);
    note = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_NOPREFIX | SS_CENTERIMAGE, 0, 0, 0, 0,
                           window, nullptr, instance, nullptr);
}

void ProgressStrip::layOut(const RECT& strip, int dpi, HFONT font) {
    const int noteWidth = design::scale(200, dpi);
    MoveWindow(bar_, strip.left, strip.top + design::scale(4, dpi),
               strip.right - strip.left - noteWidth,
               strip.bottom - strip.top - design::scale(8, dpi), TRUE);
    MoveWindow(note, strip.right - noteWidth + design::scale(8, dpi), strip.top,
               noteWidth - design::scale(8, dpi), strip.bottom - strip.top, TRUE);
    SendMessageW(note, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void ProgressStrip::showOrHide(std::size_t done, std::size_t total, HWND summary) {
    const bool going = done < total;
    if (going != (IsWindowVisible(bar_) != FALSE)) {
        const int show = going ? SW_SHOWNA : SW_HIDE;
        ShowWindow(bar_, show);
        ShowWindow(note, show);
        ShowWindow(summary, going ? SW_HIDE : SW_SHOWNA);
    }
}

bool ProgressStrip::step(std::size_t done, std::size_t total, bool cancellable, HWND window) {
    SetWindowTextW(note, cancellable ? L"Esc cancels" : L"");
    SendMessageW(
        bar_, PBM_SETPOS,
        static_cast<WPARAM>(static_cast<double>(done) / static_cast<double>(total) * steps), 0);
    return cancellable && (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0 &&
           GetForegroundWindow() == window;
}
