// The tooltips of a window's controls: one tooltip control that shows a text for each of them.
#pragma once

#include <string>
#include <windows.h>

class ToolTips {
  public:
    // Makes the tooltip control of `window`.
    void create(HWND window);
    // Shows `tip` over `control`, a child of the window.
    void add(HWND control, const std::wstring& tip);
    // Replaces the text shown over `control`.
    void update(HWND control, const std::wstring& tip);

  private:
    HWND owner = nullptr;
    HWND tips = nullptr;
};
