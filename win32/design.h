// The fixed pixel positions of the window designs, scaled to the monitor's DPI, and the
// designs' fonts with the stand-ins used where a face is missing.
#pragma once

#include "window_design.h"

#include <string>
#include <windows.h>

namespace design {

// The DPI the designs were drawn at.
inline constexpr int designDpi = 96;

// A rectangle of a design: left, top, width, height in pixels at 96 DPI; the main window's
// design and the others' alike.
using Rect = workbench::design::Rect;

// A length of the design at the given DPI.
int scale(int pixels, int dpi);
// A design rectangle at the given DPI, as a Windows rectangle (left, top, right, bottom).
RECT scale(const Rect& rect, int dpi);

// The DPI of the monitor the window is on (96 when the system cannot tell).
int dpiOf(HWND window);

// The outer rectangle of a window whose client area is `client`, with the frame of `style`
// and `exStyle` (and a menu bar when `menu`) as drawn at `dpi`.
RECT outerRect(RECT client, DWORD style, bool menu, DWORD exStyle, int dpi);
// A system metric (SM_CXVSCROLL, SM_CXEDGE, ...) at `dpi`.
int systemMetric(int index, int dpi);

// The work area (the screen less the task bar) of the monitor the window is on.
RECT workAreaOf(HWND window);
// Where a window of `size` goes beside `owner`: on the side of it with the more room, as wide
// as that room allows down to `narrowest`, and always inside the work area; where no side has
// room enough it keeps the side with the more room and overlaps the owner as little as it can.
RECT besideOwner(HWND owner, SIZE size, int narrowest);

enum class Weight { Normal, Bold };
enum class Pitch { Any, Fixed };

// A font of the design: `family` where it is installed, else its outline twin ("Microsoft
// Sans Serif" or Liberation Sans for "MS Sans Serif", Liberation Mono for "Courier New",
// Liberation Sans for "Arial"); `pixelHeight` is the character
// height in pixels at 96 DPI.
HFONT createFont(const std::wstring& family, int pixelHeight, int dpi,
                 Weight weight = Weight::Normal, Pitch pitch = Pitch::Any);

// A font of the main window's design, at a character height of `pixels` at 96 DPI (the
// design's own, or the zoomed panes').
HFONT createFont(const workbench::design::Font& font, int pixels, int dpi);

// A colour of the main window's design.
COLORREF rgb(workbench::design::Colour colour);

// Whether a font family is installed.
bool fontInstalled(const std::wstring& family);

// The face name of the font that Windows actually gives for `font`.
std::wstring faceOf(HFONT font);

// The width of `text` drawn in `font`, in pixels.
int textWidth(HFONT font, const std::wstring& text);

// A shape of the design: a black outline without fill, one design pixel wide, around the
// design rectangle.
void drawOutline(HDC dc, const Rect& rect, int dpi);

// Registers a top-level window class of the program (its icon, the arrow, the button-face
// background) once; false when it cannot be registered.
bool registerWindowClass(const wchar_t* name, WNDPROC procedure);

} // namespace design
