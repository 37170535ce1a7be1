// The program's own help window: the user guide as text, with a note on why it is shown here
// (no PDF viewer, or the PDF not found). Esc and Ctrl+W close it. It opens beside the main
// window and follows the DPI of the monitor it is on.
#pragma once

#include <string>
#include <windows.h>

class TfrmHelp {
  public:
    explicit TfrmHelp(HWND owner);
    ~TfrmHelp();
    TfrmHelp(const TfrmHelp&) = delete;
    TfrmHelp& operator=(const TfrmHelp&) = delete;

    void showWithNote(const std::string& note);
    bool visible() const { return window != nullptr && IsWindowVisible(window); }
    // The note shown above the guide, UTF-8.
    std::string note() const { return noteText; }
    HWND handle() const { return window; }
    HWND guideBox() const { return guide; }
    int dpi() const { return dpi_; }
    bool preTranslate(MSG& message);
    void hide();

  private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void create();
    void makeFonts();
    void layOut();

    HWND owner = nullptr;
    HWND window = nullptr;
    HWND noteLabel = nullptr;
    HWND guide = nullptr;
    HFONT font = nullptr;
    HFONT guideFont = nullptr;
    std::string noteText;
    int dpi_ = 96;
};
