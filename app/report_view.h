// The marks of the lines that took a value in "process DB": a line whose value changes in a
// deeper shade than one that took the value it had.
#pragma once

#include <QColor>

namespace report_view {

// The background of a line that took a value.
inline const QColor rewrittenLineColour{255, 244, 190};
// The background of a line whose value changes what the block holds.
inline const QColor changedLineColour{255, 200, 110};

} // namespace report_view
