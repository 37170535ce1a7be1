// The zoom of the main window's two panes: both at one step of the design's range, from the
// View menu's items and their keys, and from Ctrl with the wheel over either pane.
#pragma once

#include "window_design.h"

class TextPane;

class PaneZoom {
  public:
    PaneZoom(TextPane& source, TextPane& result) : panes{&source, &result} {}

    // Zoom in, zoom out or normal size; false for any other command, which it leaves alone.
    bool run(workbench::design::Command command);
    // `steps` steps larger (smaller where negative), as far as the range goes.
    void by(int steps);
    int steps() const { return steps_; }

  private:
    TextPane* panes[2];
    int steps_ = 0;
};
