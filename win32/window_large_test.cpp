// Long texts in the Windows window's panes: they go in by pieces with the window reading its
// messages between them, the progress told as they go, and a paste or a run's result that
// the user cancels leaves nothing half done.
#include "action_table.h"
#include "control_ids.h"
#include "datablock.h"
#include "text.h"
#include "window_driver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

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

struct Step {
    std::size_t done;
    std::size_t total;
    bool cancellable;
    bool enabled; // the main window took input at that step
};

TEST(LongText, APasteGoesInByPiecesWithTheWindowReadingItsMessages) {
    WindowDriver driver;
    TfrmMain& window = driver.window();
    const std::string source = longSource(6000);
    const std::wstring wide = text::toControl(source);
    ASSERT_GT(wide.size(), 4 * TextPane::pieceUnits);
    std::vector<Step> steps;
    // A message waiting for the window before the paste is read while it goes in.
    bool timerSeen = false;
    SetTimer(window.handle(), 77, 0, [](HWND, UINT, UINT_PTR, DWORD) {});
    window.onProgressShown = [&](TextPane&, std::size_t done, std::size_t total, bool cancellable) {
        steps.push_back({done, total, cancellable, IsWindowEnabled(window.handle()) != 0});
        MSG waiting;
        timerSeen =
            timerSeen || !PeekMessageW(&waiting, window.handle(), WM_TIMER, WM_TIMER, PM_NOREMOVE);
        KillTimer(window.handle(), 77);
    };
    driver.paste(Pane::Source, source);
    EXPECT_EQ(driver.paneText(Pane::Source), source);
    ASSERT_GE(steps.size(), 4u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(steps[i].total, wide.size());
        // The last step tells the end, where there is nothing left to cancel.
        EXPECT_EQ(steps[i].cancellable, i + 1 < steps.size());
        EXPECT_FALSE(steps[i].enabled) << "input taken while the text goes in";
        if (i > 0) {
            EXPECT_GT(steps[i].done, steps[i - 1].done);
        }
    }
    EXPECT_EQ(steps.back().done, wide.size());
    EXPECT_TRUE(timerSeen);
    EXPECT_TRUE(IsWindowEnabled(window.handle()));
    EXPECT_EQ(GetFocus(), window.pane(Pane::Source).handle()) << "the focus did not come back";
    EXPECT_FALSE(IsWindowVisible(window.progress())) << "the progress bar stays";
    // The workbench heard of the paste once it was whole: a run takes all of it.
    driver.command(workbench::actions::Command::Process);
    EXPECT_NE(driver.summary().find("6000 values applied"), std::string::npos) << driver.summary();
    // Undo takes the whole paste back, and redo brings it whole.
    HWND edit = window.pane(Pane::Source).handle();
    SendMessageW(edit, WM_CHAR, 0x1A, 1);
    EXPECT_EQ(driver.paneText(Pane::Source), "");
    SendMessageW(edit, WM_CHAR, 0x19, 1);
    EXPECT_EQ(driver.paneText(Pane::Source), source);
}

TEST(LongText, ACancelledPasteLeavesTheTextAsItWas) {
    WindowDriver driver;
    TfrmMain& window = driver.window();
    driver.paste(Pane::Source, "before\nselected part\nafter\n");
    HWND edit = window.pane(Pane::Source).handle();
    const std::wstring all = text::windowText(edit);
    const auto from = static_cast<WPARAM>(all.find(L"selected"));
    const auto to = static_cast<LPARAM>(from + std::wstring(L"selected part").size());
    SendMessageW(edit, EM_SETSEL, from, to);
    int steps = 0;
    window.onProgressShown = [&](TextPane& pane, std::size_t done, std::size_t total, bool) {
        if (done < total && ++steps == 2) {
            pane.cancelFill();
        }
    };
    setClipboardText(text::toControl(longSource(6000)));
    SendMessageW(edit, WM_PASTE, 0, 0);
    driver.pump();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(driver.paneText(Pane::Source), "before\nselected part\nafter\n");
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, from);
    EXPECT_EQ(static_cast<LPARAM>(end), to);
    EXPECT_TRUE(IsWindowEnabled(window.handle()));
    // No step of the undo history for it: undo takes back the paste before.
    SendMessageW(edit, WM_CHAR, 0x1A, 1);
    EXPECT_EQ(driver.paneText(Pane::Source), "");
}

TEST(LongText, ACancelledResultLeavesThePaneEmptyAndUndoBringsItBack) {
    WindowDriver driver;
    TfrmMain& window = driver.window();
    const std::string source = longSource(6000);
    driver.paste(Pane::Source, source);
    bool cancelOffered = false;
    window.onProgressShown = [&](TextPane& pane, std::size_t done, std::size_t total,
                                 bool cancellable) {
        if (&pane == &window.pane(Pane::Result) && done < total) {
            cancelOffered = cancelOffered || cancellable;
            pane.cancelFill();
        }
    };
    driver.command(workbench::actions::Command::Process);
    driver.pump();
    EXPECT_TRUE(cancelOffered);
    EXPECT_EQ(driver.paneText(Pane::Result), "");
    EXPECT_EQ(driver.summary(), "") << "a summary of a result that is not there";
    EXPECT_TRUE(driver.markedLines(Pane::Result).empty());
    EXPECT_EQ(driver.paneText(Pane::Source), source);
    // As after "clear text": undo brings the whole result back, its marks and summary too.
    window.onProgressShown = nullptr;
    driver.undo(Pane::Result);
    EXPECT_EQ(driver.paneText(Pane::Result), datablock::processText(source));
    EXPECT_NE(driver.summary().find("6000 values applied"), std::string::npos) << driver.summary();
    EXPECT_EQ(driver.markedLines(Pane::Result).size(), 6000u);
}

} // namespace
