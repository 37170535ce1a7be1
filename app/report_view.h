// The marks of the lines that took a value in "process DB".
#pragma once

#include <QColor>
#include <cstddef>
#include <vector>

class QPlainTextEdit;

namespace report_view {

// The background of a line that took a value.
inline const QColor rewrittenLineColour{255, 244, 190};

// Takes the marks off the 0-based lines `previous` and marks `lines`, outside the pane's
// undo history. Both lists are in line order.
void markLines(QPlainTextEdit& pane, const std::vector<std::size_t>& previous,
               const std::vector<std::size_t>& lines);

} // namespace report_view
