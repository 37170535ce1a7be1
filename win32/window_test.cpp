// The Windows window, in process under wine: the table of user actions by control ID, and
// what only the toolkit can show: the layout at the monitor's DPI, captions and fonts, the
// tab order, the panes' line breaks and length, the menu, the About box, the help and report
// windows and the settings file.
#include "about_box.h"
#include "action_table.h"
#include "control_ids.h"
#include "design.h"
#include "guide_text.h"
#include "help_window.h"
#include "ini_settings.h"
#include "report_window.h"
#include "text.h"
#include "window_driver.h"

#include <commctrl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <objbase.h>
#include <sstream>

namespace workbench::actions {
// GoogleTest finds this function through the namespace of Row, so it has to stay in this one.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}
} // namespace workbench::actions

namespace {

using workbench::Pane;

// Binary mode keeps the line breaks as stored, so they can be compared exactly. A file that cannot
// be opened reads as empty.
std::string readSource(const std::string& name) {
    std::ifstream in(std::string(VARDIMO_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A control's rectangle in the client area of its window.
RECT clientRect(HWND control) {
    RECT bounds{};
    GetWindowRect(control, &bounds);
    // The RECT is passed as two points, its top left and bottom right corners. nullptr as the
    // source window means screen coordinates, which is what GetWindowRect gives.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

std::wstring caption(HWND control) {
    return text::windowText(control);
}

// ---- The table of user actions ----

class ActionTable : public testing::TestWithParam<workbench::actions::Row> {};

// Each row gets a driver of its own, so no text, files or queued answers carry over. ADD_FAILURE
// does not stop the test, so one run reports everything that went wrong in a row.
TEST_P(ActionTable, OnTheWindowsWindow) {
    WindowDriver driver;
    const workbench::actions::Outcome outcome = workbench::actions::run(GetParam(), driver);
    if (outcome.skipped) {
        GTEST_SKIP() << "the platform cannot set this row up (a symbolic link under wine)";
    }
    for (const std::string& failure : outcome.failures) {
        ADD_FAILURE() << failure;
    }
}

// GoogleTest needs a unique name of plain identifier characters for each parameter. The index is
// passed along with the row for this purpose.
std::string rowName(const testing::TestParamInfo<workbench::actions::Row>& info) {
    return workbench::actions::identifierOf(info.param, info.index);
}

INSTANTIATE_TEST_SUITE_P(Rows, ActionTable, testing::ValuesIn(workbench::actions::rows()), rowName);

// ---- Layout, captions, fonts ----

struct Placed {
    int id;
    // Left, top, width and height before scaling: Memo1 starts at 8 and is 473 wide, so it ends at
    // 481, 7 short of Memo2 at 488.
    design::Rect rect;
    const wchar_t* caption;
    bool sizesToText;
};

// The entries marked true are labels, which may grow to the right with their text. The others must
// match the design on all four sides.
const Placed mainDesign[] = {
    {control_id::Label2, {24, 16, 169, 24}, L"Original datablock", true},
    {control_id::Label1,
     {16, 40, 319, 13},
     L"Paste here the datablock source code, then press \"process\" button",
     true},
    {control_id::Button1, {352, 32, 105, 25}, L"process DB", false},
    {control_id::Label3, {512, 16, 195, 24}, L"Processed datablock", true},
    {control_id::Label4,
     {504, 40, 277, 13},
     L"press \"copy\" button to copy the whole text to the clipboard",
     true},
    {control_id::Button4, {832, 32, 105, 25}, L"copy to clipboard", false},
    {control_id::Memo1, {8, 72, 473, 449}, L"", false},
    {control_id::Memo2, {488, 72, 473, 449}, L"", false},
    {control_id::Button2, {32, 528, 75, 25}, L"clear text", false},
    {control_id::Button3, {864, 528, 75, 25}, L"clear text", false},
};

TEST(Layout, ControlsAtTheDesignsPlacesScaledByTheDpi) {
    WindowDriver driver;
    TfrmMain& window = driver.window();
    const int dpi = window.dpi();
    // The rectangles below are scaled by this value, so it is first checked against the DPI
    // measured for the window itself.
    EXPECT_EQ(dpi, design::dpiOf(window.handle()));
    for (const Placed& placed : mainDesign) {
        SCOPED_TRACE(text::utf8(placed.caption) + " #" + std::to_string(placed.id));
        HWND control = window.control(placed.id);
        // Stops the test here, because the later checks would mean nothing with a null handle.
        ASSERT_NE(control, nullptr);
        const RECT wanted = design::scale(placed.rect, dpi);
        const RECT got = clientRect(control);
        EXPECT_EQ(got.left, wanted.left);
        EXPECT_EQ(got.top, wanted.top);
        EXPECT_EQ(got.bottom, wanted.bottom);
        if (placed.sizesToText) {
            // Never narrower than designed, and wide enough for the whole text.
            EXPECT_GE(got.right, wanted.right);
            HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
            EXPECT_GE(got.right - got.left, design::textWidth(font, placed.caption));
        } else {
            EXPECT_EQ(got.right, wanted.right);
        }
        EXPECT_EQ(caption(control), placed.caption);
    }
    // The client area holds the whole design with its margin.
    RECT client{};
    GetClientRect(window.handle(), &client);
    // Memo2 ends at 488 + 473 = 961 and the lower buttons at 528 + 25 = 553; a margin of 8 makes
    // 969 and 561. The client rectangle starts at 0,0, so its right and bottom are its size.
    EXPECT_GE(client.right, design::scale(969, dpi));
    EXPECT_GE(client.bottom, design::scale(561, dpi));
    EXPECT_EQ(caption(window.handle()), L"QUENLOW Vardimo");
}

TEST(Layout, PanesScrollBothWaysWithoutWordWrap) {
    WindowDriver driver;
    for (Pane pane : {Pane::Source, Pane::Result}) {
        // Both panes are checked, the result pane too: it has to stay editable, with no
        // ES_READONLY.
        const auto style = GetWindowLongPtrW(driver.window().pane(pane).handle(), GWL_STYLE);
        EXPECT_TRUE(style & WS_HSCROLL);
        EXPECT_TRUE(style & WS_VSCROLL);
        EXPECT_TRUE(style & ES_MULTILINE);
        // The style of a multi-line EDIT that does not wrap (ES_AUTOHSCROLL), as the pane has it.
        EXPECT_TRUE(style & ES_AUTOHSCROLL);
        EXPECT_FALSE(style & ES_READONLY);
    }
    // A line far wider than the pane stays one line.
    driver.paste(Pane::Source, std::string(2000, 'x') + "\nend");
    // One break makes 2 lines. A pane that wrapped the 2000 characters would count more.
    EXPECT_EQ(SendMessageW(driver.window().pane(Pane::Source).handle(), EM_GETLINECOUNT, 0, 0), 2);
}

TEST(Fonts, DesignFacesOrTheirMetricTwinsAtTheirHeights) {
    WindowDriver driver;
    TfrmMain& window = driver.window();
    const int dpi = window.dpi();
    // `twin` is the face accepted when the design's own is not installed. `height` is unscaled,
    // like the layout table.
    struct Expected {
        HFONT font;
        std::wstring face, twin;
        int height;
        bool bold, fixed;
    };
    const Expected fonts[] = {
        {window.windowFont(), L"MS Sans Serif", L"Liberation Sans", 11, false, false},
        {window.headingFont(), L"MS Sans Serif", L"Liberation Sans", 19, true, false},
        {window.paneFont(), L"Courier New", L"Liberation Mono", 11, false, true},
    };
    HDC dc = GetDC(window.handle());
    for (const Expected& e : fonts) {
        SCOPED_TRACE(text::utf8(e.face));
        // The metric calls describe the font selected into the device context. The old one is kept
        // and put back, because a context must be released with its original font.
        HGDIOBJ old = SelectObject(dc, e.font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        SelectObject(dc, old);
        // Windows may also deliver "Microsoft Sans Serif" for the first face, so that name is
        // accepted for it alone.
        EXPECT_TRUE(face == e.face || face == e.twin ||
                    (e.face == L"MS Sans Serif" && std::wstring(face) == L"Microsoft Sans Serif"))
            << text::utf8(face);
        // A bitmap face (wine's and Windows' "MS Sans Serif") comes in a few sizes only and is
        // taken only when one is within a pixel; an outline face has the height asked for.
        const bool outline = (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0;
        // Cell height less internal leading is the height of the characters, the measure a font
        // created with a negative height is asked for.
        EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, design::scale(e.height, dpi),
                    outline ? 0 : 1)
            << "outline " << outline;
        EXPECT_EQ(metrics.tmWeight >= FW_BOLD, e.bold);
        // TMPF_FIXED_PITCH set means a variable pitch.
        EXPECT_EQ((metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, e.fixed);
    }
    ReleaseDC(window.handle(), dc);
    // The panes use the pane font, the buttons the window font, the headings theirs.
    EXPECT_EQ(
        reinterpret_cast<HFONT>(SendMessageW(window.pane(Pane::Source).handle(), WM_GETFONT, 0, 0)),
        window.paneFont());
    EXPECT_EQ(reinterpret_cast<HFONT>(
                  SendMessageW(window.control(control_id::Button1), WM_GETFONT, 0, 0)),
              window.windowFont());
    EXPECT_EQ(
        reinterpret_cast<HFONT>(SendMessageW(window.control(control_id::Label2), WM_GETFONT, 0, 0)),
        window.headingFont());
}

// ---- Keys ----

TEST(Keys, TabRunsThroughTheDesignsOrderAndTypesNoTab) {
    WindowDriver driver;
    SetFocus(driver.window().pane(Pane::Source).handle());
    std::vector<std::string> order{*driver.focus()};
    // There are six stops, so six presses give seven names, and the last must be the pane the
    // round began at.
    for (int i = 0; i < 6; ++i) {
        driver.press(VK_TAB);
        order.push_back(*driver.focus());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Memo1", "Memo2", "Button1", "Button3", "Button2",
                                               "Button4", "Memo1"}));
    // An empty pane shows that Tab moved the focus and was not typed as a character.
    EXPECT_EQ(driver.paneText(Pane::Source), "");
    // Shift+Tab goes back.
    BYTE state[256] = {};
    GetKeyboardState(state);
    // press(UINT) leaves the modifiers as they are, so Shift is set in the key state around the
    // call and released after it.
    state[VK_SHIFT] = 0x80;
    SetKeyboardState(state);
    driver.press(VK_TAB);
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
    EXPECT_EQ(*driver.focus(), "Button4");
}

TEST(Keys, ZoomChangesThePanesFontAndNormalSizeRestoresIt) {
    WindowDriver driver;
    TfrmMain& window = driver.window();
    // Asks for the font on each call, since zooming may replace it. lfHeight is negative for a
    // character height, so the sign is turned to make a bigger font give a bigger number.
    const auto height = [&] {
        LOGFONTW font{};
        GetObjectW(window.paneFont(), sizeof font, &font);
        return -font.lfHeight;
    };
    const LONG normal = height();
    SendMessageW(window.handle(), WM_COMMAND, control_id::ZoomIn1, 0);
    SendMessageW(window.handle(), WM_COMMAND, control_id::ZoomIn1, 0);
    EXPECT_GT(height(), normal);
    // The new font must also have reached the panes; a pane left with the old handle would fail
    // here.
    EXPECT_EQ(
        reinterpret_cast<HFONT>(SendMessageW(window.pane(Pane::Result).handle(), WM_GETFONT, 0, 0)),
        window.paneFont());
    SendMessageW(window.handle(), WM_COMMAND, control_id::ZoomNormal1, 0);
    EXPECT_EQ(height(), normal);
}

// ---- The panes' text ----

TEST(Panes, LargePasteIsKeptWhole) {
    // An EDIT cuts a paste at 30,000 characters unless its limit is lifted.
    WindowDriver driver;
    std::string big;
    // Grows to at least 200,000 characters, far beyond the EDIT's own limit. The space before each
    // break and the last line without one show that the ends of lines are kept too.
    for (int i = 0; big.size() < 200000; ++i) {
        big += "   Member" + std::to_string(i) + " := " + std::to_string(i) + "; \n";
    }
    big += "END_DATA_BLOCK";
    driver.paste(Pane::Source, big);
    EXPECT_EQ(driver.paneText(Pane::Source), big);
}

TEST(Panes, EveryLineBreakReachesTheControlAsCrLf) {
    // Windows' EDIT breaks lines only at CR LF; wine's also at a lone LF, so check the text.
    WindowDriver driver;
    // The doubled '\n' checks that an empty line gets a CR LF of its own.
    driver.window().setPaneText(Pane::Result, "a\nb\n\nc", workbench::Undo::Reset);
    EXPECT_EQ(text::windowText(driver.window().pane(Pane::Result).handle()), L"a\r\nb\r\n\r\nc");
    // Put on the clipboard directly, because driver.paste() would make every break CR LF first and
    // leave nothing to test. A lone LF, a lone CR and a CR LF must each end as one break.
    setClipboardText(L"one\ntwo\rthree\r\nfour");
    SetFocus(driver.window().pane(Pane::Source).handle());
    SendMessageW(driver.window().pane(Pane::Source).handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(text::windowText(driver.window().pane(Pane::Source).handle()),
              L"one\r\ntwo\r\nthree\r\nfour");
}

TEST(Panes, CtrlASelectsTheWholeTextCtrlZUndoesTypingStepByStepAndCtrlYRedoes) {
    WindowDriver driver;
    driver.paste(Pane::Source, "first\nsecond");
    HWND source = driver.window().pane(Pane::Source).handle();
    // Ctrl+A reaches an EDIT as the character 0x01; Ctrl+Z and Ctrl+Y below are 0x1A and 0x19.
    SendMessageW(source, WM_CHAR, 0x01, 1);
    // Starts from values the selection must not have, so a message that fills in nothing fails the
    // test.
    DWORD start = 1;
    DWORD end = 0;
    SendMessageW(source, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    // Positions count CR LF as two characters: "first", a break and "second" make 5 + 2 + 6 = 13.
    EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(source)));
    // Typing after the paste is a step of its own: the EDIT's own undo would take both.
    driver.type(Pane::Source, "!");
    SendMessageW(source, WM_CHAR, 0x1A, 1); // Ctrl+Z
    EXPECT_EQ(driver.paneText(Pane::Source), "first\nsecond");
    // The second undo takes back the paste, which leaves the pane as empty as it began.
    SendMessageW(source, WM_CHAR, 0x1A, 1);
    EXPECT_EQ(driver.paneText(Pane::Source), "");
    // Ctrl+Y redoes step by step; a new change forgets what was left to redo.
    SendMessageW(source, WM_CHAR, 0x19, 1);
    EXPECT_EQ(driver.paneText(Pane::Source), "first\nsecond");
    SendMessageW(source, WM_CHAR, 0x19, 1);
    EXPECT_EQ(driver.paneText(Pane::Source), "first\nsecond!");
    // Takes back the "!", which could now be redone. Typing "?" drops it, so the Ctrl+Y that
    // follows must change nothing.
    SendMessageW(source, WM_CHAR, 0x1A, 1);
    driver.type(Pane::Source, "?");
    SendMessageW(source, WM_CHAR, 0x19, 1);
    EXPECT_EQ(driver.paneText(Pane::Source), "first\nsecond?");
    // Ctrl+Shift+Z redoes as well: the same character as Ctrl+Z, with Shift held.
    SendMessageW(source, WM_CHAR, 0x1A, 1);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(source, WM_CHAR, 0x1A, 1);
    // Released before the check, so Shift does not stay held for whatever runs next on this
    // thread.
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(driver.paneText(Pane::Source), "first\nsecond?");
}

TEST(Panes, MarksFollowTheLinesTheUserInsertsAndDeletes) {
    WindowDriver driver;
    driver.paste(Pane::Source, "DATA_BLOCK DB 1\n  STRUCT\n   A : INT ;\n   B : INT ;\n"
                               "   C : INT ;\n  END_STRUCT ;\nBEGIN\n   A := 1;\n   B := 2;\n"
                               "   C := 3;\nEND_DATA_BLOCK\n");
    driver.command(workbench::actions::Command::Process);
    TextPane& result = driver.window().pane(Pane::Result);
    HWND pane = result.handle();
    ASSERT_EQ(result.marks(), (std::vector<std::size_t>{2, 3, 4}));
    // Turns a line number into the character position that EM_SETSEL needs. It asks the control
    // each time, because every edit moves the positions.
    const auto lineStart = [&](int line) { return SendMessageW(pane, EM_LINEINDEX, line, 0); };
    SetFocus(pane);

    SendMessageW(pane, EM_SETSEL, 0, 0);
    SendMessageW(pane, WM_CHAR, L'\r', 1); // a line above them all
    EXPECT_EQ(result.marks(), (std::vector<std::size_t>{3, 4, 5}));
    SendMessageW(pane, EM_SETSEL, lineStart(4), lineStart(5));
    SendMessageW(pane, WM_KEYDOWN, VK_DELETE, 1); // B's line, with its break
    EXPECT_EQ(result.marks(), (std::vector<std::size_t>{3, 4}));
    SendMessageW(pane, EM_SETSEL, lineStart(1), lineStart(1));
    SendMessageW(pane, WM_CHAR, L'\b', 1); // joins line 1 to line 0 above the marks
    EXPECT_EQ(result.marks(), (std::vector<std::size_t>{2, 3}));
    // Undone back to the result, every mark is right again.
    for (int i = 0; i < 3; ++i) {
        // Three undos for three edits: the backspace, the deletion and the Enter. B's mark must
        // come back although its line had been gone.
        SendMessageW(pane, WM_CHAR, 0x1A, 1);
    }
    EXPECT_EQ(result.marks(), (std::vector<std::size_t>{2, 3, 4}));
}

TEST(Panes, CopyPutsUnicodeTextWithCrLfOnTheClipboard) {
    WindowDriver driver;
    driver.paste(Pane::Source, readSource("examples/all_types.awl"));
    // Queued before Process, so a message raised while the command runs finds its answer waiting.
    driver.answerNext(workbench::Button::Ok);
    driver.command(workbench::actions::Command::Process);
    driver.command(workbench::actions::Command::Copy);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    // Copied while the clipboard is open and the memory locked. The handle belongs to the
    // clipboard, so it is unlocked but never freed here.
    const std::wstring held = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(held, text::toControl(readSource("datablock/testdata/all_types.processed.awl")));
    // With CR LF an empty line reads "\r\n\r\n", so two LFs side by side would mean a break that
    // lost its CR.
    EXPECT_EQ(held.find(L"\n\n"), std::wstring::npos);
}

// ---- Menu ----

TEST(Menu, ItemsAndCaptions) {
    WindowDriver driver;
    HMENU menu = GetMenu(driver.window().handle());
    ASSERT_NE(menu, nullptr);
    // The entries of the menu bar are looked up by position, so this also fixes Help as the fourth
    // menu.
    const auto top = [&](int index) {
        wchar_t name[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(index), name, 64, MF_BYPOSITION);
        return std::wstring(name);
    };
    EXPECT_EQ(top(0), L"&File");
    EXPECT_EQ(top(3), L"&Help");
    // Looked up by command ID, which finds an item in whichever submenu holds it. In the names '&'
    // marks the access key and '\t' sets off the shortcut text.
    const auto item = [&](int id) {
        wchar_t name[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(id), name, 128, MF_BYCOMMAND);
        return std::wstring(name);
    };
    EXPECT_EQ(item(control_id::exit1), L"e&xit");
    EXPECT_EQ(item(control_id::Helpnotes1), L"&Help\tF1");
    EXPECT_EQ(item(control_id::About2), L"&About");
    // The Help menu: Help, a separator, About.
    HMENU help = GetSubMenu(menu, 3);
    ASSERT_EQ(GetMenuItemCount(help), 3);
    EXPECT_EQ(GetMenuState(help, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
}

TEST(Menu, ExitEndsTheWindow) {
    WindowDriver driver;
    HWND handle = driver.window().handle();
    // The message is sent, not posted, so the window must be gone when the call returns.
    SendMessageW(handle, WM_COMMAND, control_id::exit1, 0);
    EXPECT_FALSE(IsWindow(handle));
    MSG quit;
    // Also takes the WM_QUIT off the queue, so later tests on this thread do not meet it.
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// ---- About box ----

TEST(AboutBox, OwnDialogWithItsLayoutAndTextsClosedByEnterOrEsc) {
    WindowDriver driver;
    TfrmAbout* about = driver.window().aboutBox();
    ASSERT_NE(about, nullptr);
    // The box is opened once for each key, which also shows that it can be opened again after
    // closing.
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        bool seen = false;
        // The checks run inside this hook because the WM_COMMAND below returns only after the box
        // has closed.
        about->onShown = [&](TfrmAbout& box) {
            seen = true;
            HWND dialog = box.handle();
            const int dpi = design::dpiOf(dialog);
            EXPECT_EQ(caption(dialog), L"About");
            RECT client{};
            GetClientRect(dialog, &client);
            EXPECT_EQ(client.right, design::scale(346, dpi));
            EXPECT_EQ(client.bottom, design::scale(287, dpi));
            // Without WS_THICKFRAME the box has no border to resize it by.
            EXPECT_FALSE(GetWindowLongPtrW(dialog, GWL_STYLE) & WS_THICKFRAME);
            EXPECT_EQ(caption(GetDlgItem(dialog, control_id::labProductName)), L"Vardimo v1.0.0");
            EXPECT_EQ(caption(GetDlgItem(dialog, control_id::AboutLabel1)), L"QUENLOW");
            EXPECT_EQ(caption(GetDlgItem(dialog, control_id::Version)),
                      L"for Siemens S7-300 / S7-400  PLCs");
            HWND ok = GetDlgItem(dialog, control_id::OKButton);
            const RECT wantedOk = design::scale({139, 256, 75, 25}, dpi);
            const RECT gotOk = clientRect(ok);
            EXPECT_EQ(gotOk.left, wantedOk.left);
            EXPECT_EQ(gotOk.top, wantedOk.top);
            EXPECT_EQ(gotOk.right, wantedOk.right);
            EXPECT_EQ(caption(ok), L"OK");
            // Labels on the panel count from its corner: Label1 at 12,16 of the panel at 4,4.
            const RECT label = clientRect(GetDlgItem(dialog, control_id::AboutLabel1));
            // Panel and label offsets add up: 4 + 12 = 16 across and 4 + 16 = 20 down.
            EXPECT_EQ(label.left, design::scale(16, dpi));
            EXPECT_EQ(label.top, design::scale(20, dpi));
            // The key as the dialog manager takes it.
            PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
            PostMessageW(GetFocus(), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
        };
        SendMessageW(driver.window().handle(), WM_COMMAND, control_id::About2, 0);
        // Without this a box that never appeared would pass, since the checks in the hook would
        // not have run.
        EXPECT_TRUE(seen);
        EXPECT_EQ(about->handle(), nullptr); // closed, the main window takes input again
        EXPECT_TRUE(IsWindowEnabled(driver.window().handle()));
    }
}

// ---- Help window ----

TEST(HelpWindow, ShowsTheGuideAsPlainTextInAFixedWidthFont) {
    WindowDriver driver;
    // With no document to open, the Help command has to show the guide in its own window.
    driver.setHelp(workbench::actions::HelpSetup::NoDocument);
    driver.command(workbench::actions::Command::Help);
    driver.pump();
    TfrmHelp* help = driver.window().helpWindow();
    ASSERT_TRUE(help != nullptr && help->visible());
    // Takes the first EDIT among the window's direct children.
    HWND guide = FindWindowExW(help->handle(), nullptr, L"EDIT", nullptr);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(guide, GWL_STYLE) & ES_READONLY);
    // The guide compiled into the program, as the converter makes it, line for line.
    const std::string shown = text::fromControl(text::windowText(guide));
    EXPECT_EQ(shown, workbench::guidePlainText(readSource("docs/vardimo.md")));
    // rfind with position 0 looks only at the very start, so a result of 0 means the text begins
    // with this title and its underline.
    EXPECT_EQ(shown.rfind("Vardimo user guide\n==================\n", 0), 0u);
    // Its tables stand in columns only in a font whose characters are all as wide.
    HDC dc = GetDC(guide);
    // The font is taken from the control itself, so the check covers what the guide is drawn with.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(guide, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(guide, dc);
    EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "a variable pitch";
}

// ---- Report window ----

TEST(ReportWindow, VirtualListOfTheWholeReportWithFilterSortAndCopy) {
    WindowDriver driver;
    driver.paste(Pane::Source, readSource("examples/conveyor.awl"));
    driver.command(workbench::actions::Command::Process);
    SendMessageW(driver.window().handle(), WM_COMMAND, control_id::Report1, 0);
    driver.pump();
    TfrmReport* report = driver.window().reportWindow();
    ASSERT_TRUE(report->visible());
    const workbench::ReportTable& table = driver.window().bench().report();
    ASSERT_GT(table.rowCount(), 2u);
    EXPECT_TRUE(GetWindowLongPtrW(report->list(), GWL_STYLE) & LVS_OWNERDATA);
    EXPECT_EQ(ListView_GetItemCount(report->list()), static_cast<int>(table.rowCount()));
    wchar_t cell[256] = {};
    ListView_GetItemText(report->list(), 0, workbench::ReportTable::BlockColumn, cell, 256);
    EXPECT_EQ(text::utf8(cell), table.cell(0, workbench::ReportTable::BlockColumn));

    const std::string wanted =
        table.cell(table.rowCount() - 1, workbench::ReportTable::MemberColumn);
    report->setFilter(wanted);
    EXPECT_EQ(report->shownRows(), table.filter(wanted));
    EXPECT_EQ(ListView_GetItemCount(report->list()), static_cast<int>(table.filter(wanted).size()));
    EXPECT_EQ(report->selectedText(), table.textOf(table.filter(wanted)));

    report->setFilter("");
    report->sortBy(workbench::ReportTable::LineColumn);
    report->sortBy(workbench::ReportTable::LineColumn); // descending
    std::vector<std::size_t> sorted = table.filter("");
    table.sort(sorted, workbench::ReportTable::LineColumn, false);
    EXPECT_EQ(report->shownRows(), sorted);

    // Choosing a row shows its line in the source pane.
    report->chooseRow(0);
    HWND source = driver.window().pane(Pane::Source).handle();
    DWORD start = 0;
    SendMessageW(source, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    EXPECT_EQ(static_cast<std::size_t>(SendMessageW(source, EM_LINEFROMCHAR, start, 0)) + 1,
              table.lineOf(sorted[0]));
    // Esc closes it.
    SetFocus(report->list());
    MSG escape{report->list(), WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
    EXPECT_TRUE(report->preTranslate(escape));
    EXPECT_FALSE(report->visible());
}

// ---- Settings ----

TEST(Settings, IniFileKeepsEachTypeAndAnyFileName) {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"vardimo-settings-" +
                              std::to_wstring(GetCurrentProcessId()) + L"\\Vardimo\\vardimo.ini";
    {
        // The inner block ends this store's life before a second one opens the same path, so the
        // values below come from the file and not from memory.
        IniSettingsStore store(path);
        // A key that was never stored has no value. This differs from the `false` stored next,
        // which has to come back as a value.
        EXPECT_FALSE(store.value("lineNumbers"));
        store.setValue("lineNumbers", false);
        // The escapes are UTF-8 bytes for letters outside ASCII. \x64 is a plain 'd': written as a
        // letter it would be read as one more hex digit of the escape before it.
        store.setValue("lastFolder", std::string("C:\\Anlagen\\\xC5\x81\xC3\xB3\x64\xC5\xBA"));
        store.setValue("recentFiles", std::vector<std::string>{
                                          "C:\\a.awl", "C:\\b \xE2\x82\xAC.awl", "C:\\c.awl"});
        // A shorter list replaces one of three entries, so the third must not survive in the file.
        store.setValue("recentFiles",
                       std::vector<std::string>{"C:\\b \xE2\x82\xAC.awl", "C:\\a.awl"});
    }
    IniSettingsStore again(path);
    EXPECT_EQ(again.value("lineNumbers"), workbench::SettingValue(false));
    EXPECT_EQ(again.value("lastFolder"),
              workbench::SettingValue(std::string("C:\\Anlagen\\\xC5\x81\xC3\xB3\x64\xC5\xBA")));
    EXPECT_EQ(again.value("recentFiles"), workbench::SettingValue(std::vector<std::string>{
                                              "C:\\b \xE2\x82\xAC.awl", "C:\\a.awl"}));
    EXPECT_FALSE(again.value("missing"));
    DeleteFileW(path.c_str());
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // COM is started on this thread before any window exists, in the single-threaded form that
    // shell functions and dialogs expect.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    // Registers the list view and header classes, without which the report window's list could not
    // be created.
    InitCommonControlsEx(&controls);
    // Takes GoogleTest's own options, such as a filter, out of the argument list before the tests
    // run.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
