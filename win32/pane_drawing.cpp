#include "pane_drawing.h"

#include <string>
#include <vector>

namespace pane_drawing {

namespace {

// The colours of the Qt window's panes: the margin, its numbers, and a line that took a value.
constexpr COLORREF marginBackground = RGB(240, 240, 240);
constexpr COLORREF marginNumbers = RGB(120, 120, 120);
constexpr COLORREF markedLine = RGB(255, 244, 190);
constexpr COLORREF changedLine = RGB(255, 200, 110); // a value that changes
// The line chosen in the report, as the Qt pane tints it.
constexpr COLORREF chosenLineColour = RGB(204, 232, 255);

void fill(HDC dc, const RECT& rect, COLORREF colour) {
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// The cells of a line from a column on: each cell's characters (two for a surrogate pair, a
// blank for each column of a tab), their advances and whether the cell is selected.
struct Cells {
    std::wstring characters;
    std::vector<INT> advances;
    std::vector<bool> selected; // per character
};

Cells cellsOf(const workbench::EditBuffer& text, std::size_t line, std::size_t firstColumn,
              std::size_t columns, std::size_t selectionStart, std::size_t selectionEnd,
              int charWidth) {
    Cells cells;
    const std::string& bytes = text.text();
    const std::size_t end = text.lineEnd(line);
    const std::size_t lastColumn = firstColumn + columns;
    std::size_t column = 0;
    for (std::size_t at = text.lineStart(line); at < end && column < lastColumn;) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        length = std::min(length, end - at);
        char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t i = 1; i < length; ++i) {
            point = (point << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
        }
        const bool selected = at >= selectionStart && at < selectionEnd;
        const std::size_t width = point == U'\t' ? (column / workbench::EditBuffer::tabColumns +
                                                    1) * workbench::EditBuffer::tabColumns -
                                                       column
                                                 : 1;
        for (std::size_t cell = column; cell < column + width; ++cell) {
            if (cell < firstColumn || cell >= lastColumn) {
                continue;
            }
            if (point == U'\t') {
                cells.characters.push_back(L' ');
                cells.advances.push_back(charWidth);
                cells.selected.push_back(selected);
            } else if (point >= 0x10000) {
                const char32_t rest = point - 0x10000;
                cells.characters.push_back(static_cast<wchar_t>(0xD800 + (rest >> 10)));
                cells.characters.push_back(static_cast<wchar_t>(0xDC00 + (rest & 0x3FF)));
                cells.advances.push_back(charWidth);
                cells.advances.push_back(0);
                cells.selected.push_back(selected);
                cells.selected.push_back(selected);
            } else {
                cells.characters.push_back(static_cast<wchar_t>(point));
                cells.advances.push_back(charWidth);
                cells.selected.push_back(selected);
            }
        }
        column += width;
        at += length;
    }
    return cells;
}

} // namespace

void draw(HDC dc, const RECT& client, const workbench::EditBuffer& text, const Layout& layout,
          const Colours& colours) {
    FillRect(dc, &client, colours.background);
    const int lineHeight = std::max(1, layout.lineHeight);
    const int charWidth = std::max(1, layout.charWidth);
    if (layout.marginWidth > 0) {
        fill(dc, RECT{0, 0, layout.marginWidth, client.bottom}, marginBackground);
    }
    HGDIOBJ oldFont = SelectObject(dc, layout.font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const std::size_t rows = static_cast<std::size_t>(client.bottom / lineHeight) + 1;
    const std::size_t columns =
        static_cast<std::size_t>(std::max<LONG>(0, client.right - layout.textLeft) / charWidth) + 1;
    const std::size_t selectionStart = layout.showSelection ? text.selectionStart() : 0;
    const std::size_t selectionEnd = layout.showSelection ? text.selectionEnd() : 0;
    const workbench::LineMarks& marks = text.marks();
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    for (std::size_t line = layout.firstLine;
         line < text.lineCount() && line < layout.firstLine + rows; ++line) {
        const int top = static_cast<int>(line - layout.firstLine) * lineHeight;
        const bool marked = marks.marked(line);
        const COLORREF shade = marks.changes(line) ? changedLine : markedLine;
        if (layout.chosen == line) {
            fill(dc, RECT{layout.marginWidth, top, client.right, top + lineHeight},
                 chosenLineColour);
        } else if (marked) {
            fill(dc, RECT{layout.marginWidth, top, client.right, top + lineHeight}, shade);
        }
        if (layout.marginWidth > 0) {
            if (marked) {
                fill(dc, RECT{0, top, layout.marginWidth, top + lineHeight}, shade);
            }
            const std::wstring number = std::to_wstring(line + 1);
            RECT cell{0, top, layout.marginWidth - charWidth / 2, top + lineHeight};
            SetTextColor(dc, marginNumbers);
            DrawTextW(dc, number.c_str(), static_cast<int>(number.size()), &cell,
                      DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_TOP);
        }
        const Cells cells = cellsOf(text, line, layout.firstColumn, columns, selectionStart,
                                    selectionEnd, charWidth);
        // Runs of selected and unselected cells, each in its colours.
        int x = layout.textLeft;
        for (std::size_t from = 0; from < cells.characters.size();) {
            const bool selected = cells.selected[from];
            std::size_t to = from;
            int width = 0;
            while (to < cells.characters.size() && cells.selected[to] == selected) {
                width += cells.advances[to];
                ++to;
            }
            if (selected) {
                fill(dc, RECT{x, top, x + width, top + lineHeight}, highlight);
            }
            SetTextColor(dc, selected ? highlightText : colours.text);
            ExtTextOutW(dc, x, top, 0, nullptr, cells.characters.data() + from,
                        static_cast<UINT>(to - from), cells.advances.data() + from);
            x += width;
            from = to;
        }
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

} // namespace pane_drawing
