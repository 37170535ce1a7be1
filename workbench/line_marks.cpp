#include "line_marks.h"

#include <algorithm>

namespace workbench {

void followLineEdit(std::vector<std::size_t>& marks, const LineEdit& edit) {
    const std::size_t first = edit.firstLine;
    const std::size_t oldLast = edit.oldLastLine;
    const std::size_t newLast = edit.newLastLine;
    auto at = std::lower_bound(marks.begin(), marks.end(), first);
    std::vector<std::size_t> moved;
    for (auto line = at; line != marks.end(); ++line) {
        std::size_t to = 0;
        if (*line > oldLast) {
            to = *line - oldLast + newLast;
        } else if (*line == first && first == oldLast) {
            to = !edit.headLeft && edit.tailLeft ? newLast : first;
        } else if (*line == first && edit.headLeft) {
            to = first;
        } else if (*line == oldLast && edit.tailLeft) {
            to = newLast;
        } else {
            continue; // its whole text is gone
        }
        if (moved.empty() || moved.back() != to) {
            moved.push_back(to);
        }
    }
    marks.erase(at, marks.end());
    marks.insert(marks.end(), moved.begin(), moved.end());
}

bool LineMarks::marked(std::size_t line) const {
    return std::binary_search(lines.begin(), lines.end(), line);
}

bool LineMarks::changes(std::size_t line) const {
    return std::binary_search(changed.begin(), changed.end(), line);
}

void LineMarks::follow(const LineEdit& edit) {
    followLineEdit(lines, edit);
    followLineEdit(changed, edit);
}

namespace {

void sortedBelow(std::vector<std::size_t>& marks, std::size_t lineCount) {
    if (!std::is_sorted(marks.begin(), marks.end())) {
        std::sort(marks.begin(), marks.end());
    }
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    marks.erase(std::lower_bound(marks.begin(), marks.end(), lineCount), marks.end());
}

} // namespace

void LineMarks::tidy(std::size_t lineCount) {
    sortedBelow(lines, lineCount);
    sortedBelow(changed, lineCount);
    std::erase_if(changed, [this](std::size_t line) { return !marked(line); });
}

} // namespace workbench
