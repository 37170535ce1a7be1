// The About box: the maker, the product with its version and the PLC families served. A
// dialog of its own, made hidden with the main window and shown modally from its menu.
#pragma once

#include <functional>
#include <windows.h>

class TfrmAbout {
  public:
    explicit TfrmAbout(HWND owner);
    ~TfrmAbout();
    TfrmAbout(const TfrmAbout&) = delete;
    TfrmAbout& operator=(const TfrmAbout&) = delete;

    // Shows the box; returns when OK, Enter, Esc or the close button has hidden it again.
    void showModal();
    // The box while it is shown (for the tests), else nullptr.
    HWND handle() const { return dialog; }
    int currentDpi() const { return dpi; }
    // Called once the box is shown and laid out, before it takes input (for the tests).
    std::function<void(TfrmAbout& box)> onShown;

  private:
    static INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
    void FormShow();
    void OKButtonClick();
    void buildControls();
    void makeFonts();
    // The controls at their design places and fonts at the box's DPI, drawn afresh.
    void layOut();
    // The box's outer rectangle at a DPI: its client area at the design size.
    RECT outerAt(int atDpi) const;

    HWND owner = nullptr;
    HWND dialog = nullptr;
    int dpi = 96;
    HFONT arial19Bold = nullptr;
    HFONT arial11 = nullptr;
    HFONT arial13 = nullptr;
    HFONT arial13Bold = nullptr;
    HFONT windowFont = nullptr;
    HBRUSH headingBrush = nullptr;
    HBRUSH tealBrush = nullptr;
};

extern TfrmAbout* frmAbout;
