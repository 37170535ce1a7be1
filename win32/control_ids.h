// The control IDs of the main window and the About box, one for each control of the designs,
// named as the design names the control; and the IDs of the menu items and keys.
#pragma once

#include <string_view>

namespace control_id {

// The main window's controls. The two shapes are drawn by the window and have no ID.
enum : int {
    Label2 = 1002,
    Label1,
    Button1,
    Label3 = 1006,
    Label4,
    Button4,
    Memo1,
    Memo2,
    Button2,
    Button3,
    labSummary,
};

// The About box's controls. OKButton is IDOK, so that Enter and Esc close the box. The panel
// and the shape are drawn by the box.
enum : int {
    AboutLabel1 = 1102,
    labProductName,
    Version,
    AboutLabel3,
    AboutLabel5,
    OKButton = 1, // IDOK
};

// The main menu's items and the keys that have no menu item.
enum : int {
    Open1 = 2001,
    Save1,
    exit1,
    Report1,
    LineNumbers1,
    ZoomIn1,
    ZoomOut1,
    ZoomNormal1,
    CarryAll1,
    Helpnotes1,
    About2,
    ProcessKey1, // F5, Ctrl+Return: "process DB"
    CopyKey1,    // Ctrl+Shift+C: "copy to clipboard"
    // File > Recent files: RecentFile1 .. RecentFile1 + count - 1.
    RecentFile1 = 2101,
};

// The ID of the main window's control, menu item or key of that name in the window's design;
// 0 for one that has none (the shapes, the separators).
int idOf(std::string_view name);

} // namespace control_id
