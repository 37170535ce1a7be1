// Where the report and help windows open: beside the main window, inside the screen's
// available area.
#pragma once

class QWidget;

namespace placement {

// Moves (and where it must, narrows) `window` to stand beside `owner`: on the side of it with
// the more room, as wide as that room allows down to `narrowest`, never outside the available
// area of the owner's screen; where neither side has room enough it keeps to the side with
// the more room and covers as little of the owner as it can.
void besideOwner(QWidget& window, const QWidget& owner, int narrowest);

} // namespace placement
