// Marked lines (the lines of a result that took a value, and among them the lines whose value
// changes) that follow the user's edits: a line inserted above a mark moves it down, a deleted
// line takes its mark with it. Both windows keep their marks this way.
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

// The marks of a pane, 0-based lines: each line that took a value, and those of them whose
// value changes what the block holds, which the windows shade apart from a line that took
// the value it had (written differently, perhaps).
struct LineMarks {
    std::vector<std::size_t> lines;   // sorted, no repeats
    std::vector<std::size_t> changed; // sorted, no repeats, each of them among `lines`

    bool empty() const { return lines.empty(); }
    bool marked(std::size_t line) const;
    bool changes(std::size_t line) const;
    // Both lists as the edit moved their lines.
    void follow(const LineEdit& edit);
    // Sorts both lists, drops repeats, a changed line that is not marked and every mark on a
    // line at or after `lineCount`.
    void tidy(std::size_t lineCount);
    bool operator==(const LineMarks&) const = default;
};

} // namespace workbench
