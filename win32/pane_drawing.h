// How a text pane draws itself: the line numbers in the margin, the shades of the marked
// lines and the tint of the chosen one, the selection in the system's highlight colours and
// the text in a fixed-pitch font, tabs expanded. Only the lines in view are looked at.
#pragma once

#include "edit_buffer.h"

#include <cstddef>
#include <optional>
#include <windows.h>

namespace pane_drawing {

struct Colours {
    HBRUSH background = nullptr; // as the parent answers WM_CTLCOLOREDIT
    COLORREF text = 0;
};

struct Layout {
    int lineHeight = 16;
    int charWidth = 8;   // every character a cell of this width
    int marginWidth = 0; // the line numbers' strip, 0 when they are off
    int textLeft = 1;    // where column `firstColumn` starts
    std::size_t firstLine = 0;
    std::size_t firstColumn = 0;
    HFONT font = nullptr;
    std::optional<std::size_t> chosen; // the line the report chose, tinted
    bool showSelection = true;         // the pane has the focus
};

// Draws the client rectangle `client` of a pane showing `text` into `dc`.
void draw(HDC dc, const RECT& client, const workbench::EditBuffer& text, const Layout& layout,
          const Colours& colours);

} // namespace pane_drawing
