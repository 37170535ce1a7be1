// The progress of a long text going into a pane, shown over the summary strip in its place: a
// bar, and beside it a note that Esc cancels where nothing is lost by it.
#pragma once

#include <cstddef>
#include <windows.h>

class ProgressStrip {
  public:
    // Makes the bar and the note, hidden, as children of `window`.
    void create(HWND window);
    // Places them over `strip` (the summary's rectangle at `dpi`), the note in `font`.
    void layOut(const RECT& strip, int dpi, HFONT font);
    // Shows the strip in place of `summary` while `done` < `total`, and the summary again once
    // the text is in.
    void showOrHide(std::size_t done, std::size_t total, HWND summary);
    // Moves the bar on to `done` of `total`; true when the user asks to cancel with Esc while
    // `window` is in front. The window takes no input meanwhile: Esc is read from the keyboard.
    bool step(std::size_t done, std::size_t total, bool cancellable, HWND window);
    HWND bar() const { return bar_; }

  private:
    static constexpr int steps = 1000;
    HWND bar_ = nullptr;
    HWND note = nullptr;
};
