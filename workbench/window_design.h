// The main window's design as data, drawn by every view alike: its controls at their pixel
// places (96 DPI) with their captions, fonts and colours, the tab order, the menu tree with its
// access keys and shortcuts, the keys without a menu item, the file dialogs, the panes' zoom
// range and the captions of File > Recent files. A view walks these tables and makes its own
// controls from them; none of it names a toolkit.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace workbench::design {

// A rectangle of the design: left, top, width, height in pixels at 96 DPI.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Colour {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    bool operator==(const Colour&) const = default;
};

inline constexpr Colour black{0, 0, 0};
inline constexpr Colour white{255, 255, 255};
inline constexpr Colour navy{0, 0, 128};

// A font of the design; `pixels` is the character height at 96 DPI.
struct Font {
    std::string_view family;
    int pixels = 0;
    bool bold = false;
    bool fixedPitch = false;
};

inline constexpr Font windowFont{"MS Sans Serif", 11};
inline constexpr Font headingFont{"MS Sans Serif", 19, true};
inline constexpr Font paneFont{"Courier New", 11, false, true};

enum class Kind {
    Shape,   // a black one-pixel outline that takes no input
    Label,   // a one-line text that sizes itself to its caption
    Button,  // a push button
    Pane,    // a text pane
    Summary, // the summary line: a label that cuts its text and opens the report on a click
};

struct Control {
    std::string_view name;
    Kind kind;
    Rect rect;
    std::string_view caption;
    const Font* font;
    Colour colour = black;
    // The background, where it is not the window's own (a pane's: its system colour).
    bool ownBackground = false;
    Colour background = white;
};

// The controls in the order they are made: the shapes first, under the labels.
inline constexpr std::array controls{
    // The frame around the source side's heading, hint and button.
    Control{"Shape1", Kind::Shape, {8, 8, 473, 57}, "", &windowFont},
    // The frame around the result side's heading, hint and button.
    Control{"Shape2", Kind::Shape, {488, 8, 473, 57}, "", &windowFont},
    // The source side's heading.
    Control{"Label2", Kind::Label, {24, 16, 169, 24}, "Original datablock", &headingFont, navy},
    // What to do with the source pane.
    Control{"Label1",
            Kind::Label,
            {16, 40, 319, 13},
            "Paste here the datablock source code, then press \"process\" button",
            &windowFont},
    // Runs the source through the transformation into the result pane.
    Control{"Button1", Kind::Button, {352, 32, 105, 25}, "process DB", &windowFont},
    // The result side's heading.
    Control{"Label3", Kind::Label, {512, 16, 195, 24}, "Processed datablock", &headingFont, navy},
    // What to do with the result pane.
    Control{"Label4",
            Kind::Label,
            {504, 40, 277, 13},
            "press \"copy\" button to copy the whole text to the clipboard",
            &windowFont},
    // Puts the whole result on the clipboard.
    Control{"Button4", Kind::Button, {832, 32, 105, 25}, "copy to clipboard", &windowFont},
    // The source pane: the data block as pasted or opened.
    Control{"Memo1", Kind::Pane, {8, 72, 473, 449}, "", &paneFont},
    // The result pane: the block with its values carried into the declarations.
    Control{"Memo2", Kind::Pane, {488, 72, 473, 449}, "", &paneFont, black, true, white},
    // Empties the source pane (undoably).
    Control{"Button2", Kind::Button, {32, 528, 75, 25}, "clear text", &windowFont},
    // Empties the result pane with its summary and report (undoably).
    Control{"Button3", Kind::Button, {864, 528, 75, 25}, "clear text", &windowFont},
    // The last run's summary, in the free strip between the two "clear text" buttons; a click
    // opens the report.
    Control{"labSummary", Kind::Summary, {115, 528, 741, 25}, "", &windowFont},
};

// The control of that name; the tables above hold every name a view asks for.
const Control& control(std::string_view name);

// The controls Tab goes through, in order.
inline constexpr std::array<std::string_view, 6> tabOrder{"Memo1",   "Memo2",   "Button1",
                                                          "Button3", "Button2", "Button4"};

// The window: its place on the screen and outer size as designed, and the margin it keeps
// around its controls whatever the frame and menu bar take.
inline constexpr Rect outer{41, 46, 981, 609};
inline constexpr int margin = 8;
inline constexpr int controlsRight = 961;
inline constexpr int controlsBottom = 553;

// The panes' zoom: the designed character height and how far the zoom takes it either way.
inline constexpr int smallestPaneFont = 6;
inline constexpr int largestPaneFont = 40;
// The zoom step after `steps` more from `current`, within the range.
int zoomedSteps(int current, int steps);

// A key of a shortcut.
enum class Key {
    O,
    S,
    C,
    F1,
    F5,
    F6,
    Return,
    Enter, // the keypad's Enter
    Plus,  // with Shift on the key of '='
    Equal,
    Minus,
    Zero,
    KeypadPlus,
    KeypadMinus,
    KeypadZero,
};

struct Shortcut {
    bool ctrl = false;
    bool shift = false;
    Key key = Key::O;
};

// The shortcut as the menus and tooltips name it ("Ctrl+Shift+C").
std::string nameOf(const Shortcut& shortcut);
// Whether the key sits on the keypad (a twin of a key of the main block).
bool onKeypad(Key key);

// The commands of the window, each with its own name.
enum class Command {
    None,
    Open,
    Save,
    Exit,
    Report,
    LineNumbers,
    ZoomIn,
    ZoomOut,
    ZoomNormal,
    CarryAll,
    Help,
    About,
    Process,
    Copy,
    ClearSource,
    ClearResult,
};

enum class ItemKind { Command, Check, Separator, RecentFiles };

struct MenuItem {
    std::string_view name;
    ItemKind kind;
    std::string_view caption; // with '&' before its access key
    Command command = Command::None;
    std::span<const Shortcut> shortcuts{};
};

struct Menu {
    std::string_view name;
    std::string_view caption;
    std::span<const MenuItem> items;
};

namespace detail {
inline constexpr Shortcut openKeys[]{{true, false, Key::O}};
inline constexpr Shortcut saveKeys[]{{true, false, Key::S}};
inline constexpr Shortcut reportKeys[]{{false, false, Key::F6}};
inline constexpr Shortcut zoomInKeys[]{
    {true, false, Key::Plus}, {true, false, Key::Equal}, {true, false, Key::KeypadPlus}};
inline constexpr Shortcut zoomOutKeys[]{{true, false, Key::Minus}, {true, false, Key::KeypadMinus}};
inline constexpr Shortcut zoomNormalKeys[]{{true, false, Key::Zero},
                                           {true, false, Key::KeypadZero}};
inline constexpr Shortcut helpKeys[]{{false, false, Key::F1}};
inline constexpr Shortcut processKeys[]{
    {false, false, Key::F5}, {true, false, Key::Return}, {true, false, Key::Enter}};
inline constexpr Shortcut copyKeys[]{{true, true, Key::C}};

inline constexpr MenuItem fileItems[]{
    {"Open1", ItemKind::Command, "&Open...", Command::Open, openKeys},
    {"Save1", ItemKind::Command, "&Save processed text as...", Command::Save, saveKeys},
    {"N2", ItemKind::Separator, ""},
    {"Recent1", ItemKind::RecentFiles, "&Recent files"},
    {"N3", ItemKind::Separator, ""},
    {"exit1", ItemKind::Command, "e&xit", Command::Exit},
};
inline constexpr MenuItem viewItems[]{
    {"Report1", ItemKind::Command, "&Report", Command::Report, reportKeys},
    {"LineNumbers1", ItemKind::Check, "&Line numbers", Command::LineNumbers},
    {"N4", ItemKind::Separator, ""},
    {"ZoomIn1", ItemKind::Command, "Zoom &in", Command::ZoomIn, zoomInKeys},
    {"ZoomOut1", ItemKind::Command, "Zoom &out", Command::ZoomOut, zoomOutKeys},
    {"ZoomNormal1", ItemKind::Command, "&Normal size", Command::ZoomNormal, zoomNormalKeys},
};
inline constexpr MenuItem optionItems[]{
    {"CarryAll1", ItemKind::Check, "&Carry arrays and structures too", Command::CarryAll},
};
inline constexpr MenuItem helpItems[]{
    {"Helpnotes1", ItemKind::Command, "&Help", Command::Help, helpKeys},
    {"N1", ItemKind::Separator, ""},
    {"About2", ItemKind::Command, "&About", Command::About},
};
} // namespace detail

// The menu bar, left to right.
inline constexpr std::array<Menu, 4> menus{
    Menu{"File1", "&File", detail::fileItems},
    Menu{"View1", "&View", detail::viewItems},
    Menu{"Options1", "&Options", detail::optionItems},
    Menu{"About1", "&Help", detail::helpItems},
};

// The keys that work wherever the focus is, for the buttons that have no menu item.
struct ButtonKeys {
    std::string_view name;
    std::string_view button; // the control whose command the keys give
    Command command;
    std::span<const Shortcut> shortcuts;
    std::string_view toolTip; // the button's tooltip; the keys' names follow in brackets
};
inline constexpr std::array<ButtonKeys, 2> buttonKeys{
    ButtonKeys{"ProcessKey1", "Button1", Command::Process, detail::processKeys,
               "Processes the source pane into the result pane"},
    ButtonKeys{"CopyKey1", "Button4", Command::Copy, detail::copyKeys,
               "Copies the whole result to the clipboard"},
};

// The button's tooltip with its keys ("... (F5, Ctrl+Return)"); the keypad's twins unnamed.
std::string toolTipOf(const ButtonKeys& keys);

// What each button does.
Command commandOf(std::string_view button);

// The file dialogs.
inline constexpr std::string_view openDialogTitle = "Open data block source";
inline constexpr std::string_view saveDialogTitle = "Save processed text as";
struct FileFilter {
    std::string_view name;
    std::array<std::string_view, 4> patterns; // without case: "*.awl" also finds "X.AWL"
};
inline constexpr std::array<FileFilter, 2> fileFilters{
    FileFilter{"Data block sources", {"*.awl", "*.db", "*.scl", "*.txt"}},
    FileFilter{"All files", {"*", "", "", ""}},
};

// The report window's button that copies the chosen rows, or every row shown.
inline constexpr std::string_view reportCopyCaption = "Copy";

// The caption of File > Recent files' item at `index` (0 is the most recent) for the path as
// the desktop shows it; and the one disabled item of an empty list.
std::string recentFileCaption(std::size_t index, std::string_view shownPath);
inline constexpr std::string_view noRecentFiles = "(none)";

} // namespace workbench::design
