// The marks of the lines that took a value in "process DB".
#pragma once

#include <QColor>

namespace report_view {

// The background of a line that took a value.
inline const QColor rewrittenLineColour{255, 244, 190};

} // namespace report_view
