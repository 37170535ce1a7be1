// Marked lines (the lines of a result that took a value) that follow the user's edits: a line
// inserted above a mark moves it down, a deleted line takes its mark with it. Both windows
// keep their marks this way.
#pragma once

#include <cstddef>
#include <vector>

namespace workbench {

// One edit of a pane's text, in lines: it replaced the text from a place on `firstLine` to a
// place on `oldLastLine` with text that now ends on `newLastLine`.
struct LineEdit {
    std::size_t firstLine = 0;
    std::size_t oldLastLine = 0;
    std::size_t newLastLine = 0;
    bool headLeft = false; // text of the first line stands before the edit
    bool tailLeft = false; // text of the last line stands after it
};

// Moves the sorted `marks` as the edit moved their lines. A line the edit cut into keeps its
// mark where its own text went on: the part before the edit stays on the first line, the part
// after it ends the last one; a line whose whole text went loses its mark.
void followLineEdit(std::vector<std::size_t>& marks, const LineEdit& edit);

} // namespace workbench
