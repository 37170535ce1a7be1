// Long texts in the Windows window's panes: a paste of tens of megabytes goes in whole within
// the one message that asks for it, the window painting meanwhile but taking no other message
// (a message waiting before it still waits after it), and undo, redo and a run take it whole.
// How long it takes is measured by the window benchmark, not here.
#include "action_table.h"
#include "background_work.h"
#include "datablock.h"
#include "text.h"
#include "window_driver.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using workbench::Pane;

// An export-shaped block of `members` members, every one assigned; some 70 bytes a member.
std::string longSource(int members) {
    std::string text = "DATA_BLOCK DB 7\n  STRUCT \t\n";
    for (int i = 0; i < members; ++i) {
        text += "   Value" + std::to_string(i) + " : DINT ;\t//long source member\n";
    }
    text += "  END_STRUCT ;\t\nBEGIN\n";
    for (int i = 0; i < members; ++i) {
        text += "   Value" + std::to_string(i) + " := " + std::to_string(i * 7) + ";\n";
    }
    return text + "END_DATA_BLOCK\n";
}

bool messageWaiting(HWND window, UINT message) {
    MSG waiting;
    return PeekMessageW(&waiting, window, message, message, PM_NOREMOVE) != 0;
}

TEST(LongText, FortyMegabytesGoInWithinOneMessageAndUndoRedoAndARunTakeThemWhole) {
    WindowDriver driver;
    TfrmMain& window = driver.window();
    const int members = 600000;
    const std::string source = longSource(members);
    ASSERT_GT(source.size(), std::size_t{40} << 20);
    HWND edit = window.pane(Pane::Source).handle();
    SetFocus(edit);
    driver.pump();
    setClipboardText(text::toControl(source));
    // A message that waits before the paste waits after it: nothing got in between.
    constexpr UINT probe = WM_APP + 7;
    PostMessageW(window.handle(), probe, 0, 0);
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_TRUE(messageWaiting(window.handle(), probe)) << "a message came in during the paste";
    driver.pump();
    EXPECT_EQ(driver.paneText(Pane::Source), source);
    EXPECT_EQ(static_cast<std::size_t>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0)),
              text::toControl(source).size());
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0),
              static_cast<LRESULT>(2 * members + 6)); // the text ends with a line break
    // The caret after the paste, in view: the last line, an empty one.
    EXPECT_EQ(window.pane(Pane::Source).buffer().caret(), source.size());
    const auto first = static_cast<std::size_t>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    EXPECT_EQ(first + window.pane(Pane::Source).visibleLines(),
              static_cast<std::size_t>(2 * members + 6));

    // The workbench heard of it: a run takes all of it.
    driver.command(workbench::actions::Command::Process);
    EXPECT_NE(driver.summary().find(std::to_string(members) + " values applied"), std::string::npos)
        << driver.summary();
    EXPECT_EQ(driver.markedLines(Pane::Result).size(), static_cast<std::size_t>(members));
    EXPECT_EQ(window.pane(Pane::Result).text(), datablock::processText(source));

    // Undo takes the whole paste back, redo brings it whole.
    SendMessageW(edit, WM_CHAR, 0x1A, 1);
    EXPECT_EQ(driver.paneText(Pane::Source), "");
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessageW(edit, WM_CHAR, 0x19, 1);
    EXPECT_EQ(driver.paneText(Pane::Source), source);
    EXPECT_EQ(driver.summary().rfind("Out of date", 0), std::string::npos)
        << "the source is again what the result was made of: " << driver.summary();

    // The result cleared by its button, and back by undo with its marks.
    driver.command(workbench::actions::Command::ClearResult);
    EXPECT_EQ(driver.paneText(Pane::Result), "");
    driver.undo(Pane::Result);
    EXPECT_EQ(window.pane(Pane::Result).text(), datablock::processText(source));
    EXPECT_EQ(driver.markedLines(Pane::Result).size(), static_cast<std::size_t>(members));
}

TEST(LongText, WorkInTheBackgroundLetsTheWindowPaintAndKeepsEverythingElseWaiting) {
    WindowDriver driver;
    TfrmMain& window = driver.window();
    HWND pane = window.pane(Pane::Source).handle();
    driver.pump();
    constexpr UINT probe = WM_APP + 8;
    PostMessageW(window.handle(), probe, 0, 0);
    PostMessageW(pane, WM_CHAR, L'x', 1);
    InvalidateRect(pane, nullptr, FALSE);
    // The work waits for the pane to be painted; without the paints it gives up after 5 s.
    bool painted = false;
    background_work::run([&] {
        for (int wait = 0; wait < 500 && !painted; ++wait) {
            painted = GetUpdateRect(pane, nullptr, FALSE) == FALSE;
            Sleep(10);
        }
    });
    EXPECT_TRUE(painted) << "the window did not paint while the work ran";
    EXPECT_TRUE(messageWaiting(window.handle(), probe));
    EXPECT_EQ(driver.paneText(Pane::Source), "") << "a key came in during the work";
    driver.pump();
    EXPECT_EQ(driver.paneText(Pane::Source), "x") << "the key waiting was lost";
    // What the work throws comes out where it was run.
    EXPECT_THROW(background_work::run([] { throw std::runtime_error("out of memory"); }),
                 std::runtime_error);
}

} // namespace
