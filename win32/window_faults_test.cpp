// What the Windows window must do beyond the table of user actions and that only the toolkit
// shows: the panes' margins through every zoom step, where the report and help windows open,
// the report's Copy button and its rows that show their lines, asking before the window
// closes over text in no file, Copy that keeps the user's place, the selection that shows
// only with the focus, undo by typed runs, every window at a new DPI, and clicks that queued up
// during a run.
#include "about_box.h"
#include "action_table.h"
#include "control_ids.h"
#include "design.h"
#include "help_window.h"
#include "report_window.h"
#include "text.h"
#include "window_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using workbench::Pane;

// A source of `members` members, every one assigned, as an export writes it.
std::string exportSource(int members) {
    std::string text = "DATA_BLOCK DB 1\n  STRUCT \t\n";
    for (int i = 0; i < members; ++i) {
        text += "   Member" + std::to_string(i) + " : INT ;\t//member " + std::to_string(i) + "\n";
    }
    text += "  END_STRUCT ;\t\nBEGIN\n";
    for (int i = 0; i < members; ++i) {
        text += "   Member" + std::to_string(i) + " := " + std::to_string(i) + ";\n";
    }
    return text + "END_DATA_BLOCK\n";
}

int fontHeight(HFONT font) {
    LOGFONTW logical{};
    GetObjectW(font, sizeof logical, &logical);
    return logical.lfHeight < 0 ? -logical.lfHeight : logical.lfHeight;
}

RECT windowRect(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    return bounds;
}

RECT inParent(HWND control) {
    RECT bounds = windowRect(control);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool overlap(const RECT& a, const RECT& b) {
    RECT common{};
    return IntersectRect(&common, &a, &b) != 0;
}

// ---- Zoom ----

TEST(Layout, ZoomKeepsTheTextRightOfTheLineNumbersAtEveryStep) {
    // WM_SETFONT sets an EDIT's margins back to the font's: the text would run under the
    // numbers wherever a step leaves the margin's width as it was.
    WindowDriver driver;
    driver.paste(Pane::Source, exportSource(40));
    driver.command(workbench::actions::Command::Process);
    TfrmMain& window = driver.window();
    const auto check = [&](const std::string& step) {
        for (const Pane which : {Pane::Source, Pane::Result}) {
            SCOPED_TRACE(step + (which == Pane::Source ? ", source pane" : ", result pane"));
            HWND edit = window.pane(which).handle();
            HDC dc = GetDC(edit);
            HGDIOBJ old = SelectObject(dc, window.paneFont());
            SIZE digit{};
            GetTextExtentPoint32W(dc, L"0", 1, &digit);
            SelectObject(dc, old);
            ReleaseDC(edit, dc);
            // Three digits at least, and a digit's room beside them.
            const auto left = static_cast<int>(LOWORD(SendMessageW(edit, EM_GETMARGINS, 0, 0)));
            EXPECT_GT(left, 4 * digit.cx);
        }
    };
    check("normal size");
    for (int step = 1; step <= 6; ++step) {
        SendMessageW(window.handle(), WM_COMMAND, control_id::ZoomIn1, 0);
        check("zoom in " + std::to_string(step));
    }
    for (int step = 1; step <= 12; ++step) {
        SendMessageW(window.handle(), WM_COMMAND, control_id::ZoomOut1, 0);
        check("zoom out " + std::to_string(step));
    }
    SendMessageW(window.handle(), WM_COMMAND, control_id::ZoomNormal1, 0);
    check("normal size again");
}

// ---- Where the report and help windows open ----

TEST(Layout, ReportAndHelpOpenBesideTheMainWindowInsideTheWorkArea) {
    enum class Place { AsDesigned, AtTheRightEdge };
    for (const Place place : {Place::AsDesigned, Place::AtTheRightEdge}) {
        for (const bool help : {false, true}) {
            SCOPED_TRACE(std::string(help ? "help" : "report") +
                         (place == Place::AsDesigned ? ", main window as designed"
                                                     : ", main window at the right edge"));
            WindowDriver driver;
            TfrmMain& window = driver.window();
            const RECT work = design::workAreaOf(window.handle());
            if (place == Place::AtTheRightEdge) {
                const RECT main = windowRect(window.handle());
                SetWindowPos(window.handle(), nullptr, work.right - (main.right - main.left),
                             main.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            }
            const RECT main = windowRect(window.handle());
            HWND opened = nullptr;
            if (help) {
                window.showHelpWindow("a note");
                opened = window.helpWindow()->handle();
            } else {
                driver.paste(Pane::Source, exportSource(5));
                driver.command(workbench::actions::Command::Process);
                SendMessageW(window.handle(), WM_COMMAND, control_id::Report1, 0);
                opened = window.reportWindow()->windowHandle();
            }
            driver.pump();
            ASSERT_NE(opened, nullptr);
            const RECT got = windowRect(opened);
            EXPECT_TRUE(inside(got, work));
            const LONG room = std::max(work.right - main.right, main.left - work.left);
            if (room >= design::scale(480, window.dpi())) {
                EXPECT_FALSE(overlap(got, main)) << "room beside it, yet over the main window";
            } else {
                // On the side with the more room, over as little of the main window as can be.
                const bool right = work.right - main.right >= main.left - work.left;
                EXPECT_EQ(right ? got.right : got.left, right ? work.right : work.left);
            }
            EXPECT_EQ(got.top,
                      std::clamp(main.top, work.top, work.bottom - (got.bottom - got.top)));
        }
    }
}

// ---- The report's Copy and its rows ----

TEST(ReportWindow, CopyButtonCopiesTheRowsShownAndChoosingARowShowsItsLine) {
    WindowDriver driver;
    driver.paste(Pane::Source, "DATA_BLOCK DB 1\n  STRUCT \t\n   Tab : ARRAY [0 .. 9 ] OF INT "
                               ";\t\n  END_STRUCT ;\t\nBEGIN\n   Tab[0] := 1;\n   Tab[1] := 2;\n"
                               "   Tab[2] := 3;\nEND_DATA_BLOCK\n");
    driver.command(workbench::actions::Command::Process);
    SendMessageW(driver.window().handle(), WM_COMMAND, control_id::Report1, 0);
    driver.pump();
    TfrmReport* report = driver.window().reportWindow();
    const workbench::ReportTable& table = driver.window().bench().report();
    ASSERT_EQ(table.rowCount(), 4u); // the block and its three kept elements
    HWND copy = report->copyButton();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(text::windowText(copy), L"Copy");
    EXPECT_TRUE(IsWindowVisible(copy));
    const RECT list = inParent(report->list());
    const RECT button = inParent(copy);
    EXPECT_GE(button.top, list.bottom) << "the button under the list";

    // Nothing chosen: every row shown.
    report->setFilter("tab[");
    SendMessageW(copy, BM_CLICK, 0, 0);
    EXPECT_EQ(clipboardText(), table.textOf(table.filter("tab[")));

    // A click on a row shows its line; the report keeps the focus.
    SetFocus(report->list());
    RECT item{};
    ListView_GetItemRect(report->list(), 1, &item, LVIR_LABEL);
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    PostMessageW(report->list(), WM_LBUTTONUP, 0, at); // ends the list's drag detection
    SendMessageW(report->list(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    driver.pump();
    TextPane& source = driver.window().pane(Pane::Source);
    const std::size_t line = table.lineOf(report->shownRows()[1]);
    ASSERT_TRUE(source.chosenLine().has_value());
    EXPECT_EQ(*source.chosenLine() + 1, line);
    EXPECT_EQ(GetAncestor(GetFocus(), GA_ROOT), report->windowHandle());
    // With the selected row, Copy takes that row only.
    SendMessageW(copy, BM_CLICK, 0, 0);
    EXPECT_EQ(clipboardText(), table.textOf({report->shownRows()[1]}));

    // The arrow key goes to the next row, and shows its line too.
    SetFocus(report->list());
    SendMessageW(report->list(), WM_KEYDOWN, VK_DOWN, 1);
    driver.pump();
    EXPECT_EQ(*source.chosenLine() + 1, table.lineOf(report->shownRows()[2]));
    // Typing in the pane takes the tint away: it belonged to the text as it was.
    driver.type(Pane::Source, "x");
    EXPECT_FALSE(source.chosenLine().has_value());
}

// ---- Closing ----

TEST(ReportWindow, ChosenRowsStayChosenWhereAFilterOrAnOrderMovesThem) {
    WindowDriver driver;
    driver.paste(Pane::Source,
                 "DATA_BLOCK DB 1\n  STRUCT \t\n   Tab : ARRAY [0 .. 9 ] OF INT "
                 ";\t\n  END_STRUCT ;\t\nBEGIN\n   Tab[0] := 1;\n   Tab[1] := 2;\n"
                 "   Tab[2] := 3;\n   Tab[3] := 4;\n   Tab[4] := 5;\nEND_DATA_BLOCK\n");
    driver.command(workbench::actions::Command::Process);
    SendMessageW(driver.window().handle(), WM_COMMAND, control_id::Report1, 0);
    driver.pump();
    TfrmReport* report = driver.window().reportWindow();
    const workbench::ReportTable& table = driver.window().bench().report();
    ASSERT_EQ(table.rowCount(), 6u); // the block, then Tab[0] .. Tab[4]
    HWND list = report->list();
    const auto copied = [&] {
        SendMessageW(report->copyButton(), BM_CLICK, 0, 0);
        return clipboardText();
    };
    const auto focusedRow = [&] {
        const int item = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
        return item < 0 ? table.rowCount() : report->shownRows().at(static_cast<std::size_t>(item));
    };

    // Tab[1] and Tab[3] chosen, Tab[3] the current row; then the user types in the source.
    ListView_SetItemState(list, 2, LVIS_SELECTED, LVIS_SELECTED);
    ListView_SetItemState(list, 4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    driver.pump();
    TextPane& source = driver.window().pane(Pane::Source);
    ASSERT_TRUE(source.chosenLine().has_value());
    EXPECT_EQ(*source.chosenLine() + 1, table.lineOf(4));
    driver.type(Pane::Source, "x");
    EXPECT_EQ(copied(), table.textOf({2, 4}));

    // A filter that hides the block's row moves both up a place; they stay chosen.
    report->setFilter("tab[");
    ASSERT_EQ(ListView_GetItemCount(list), 5);
    EXPECT_EQ(copied(), table.textOf({2, 4}));
    // ... and the highest line first turns them round.
    report->sortBy(workbench::ReportTable::LineColumn);
    report->sortBy(workbench::ReportTable::LineColumn);
    EXPECT_EQ(report->shownRows().front(), 5u);
    EXPECT_EQ(copied(), table.textOf({4, 2}));
    EXPECT_EQ(focusedRow(), 4u);
    // Putting the current row back is no choice of the user's: the source shows no line.
    EXPECT_FALSE(source.chosenLine().has_value());

    // A row the filter hides is let go; one it shows again does not come back chosen.
    report->setFilter("TAB[3");
    EXPECT_EQ(copied(), table.textOf({4}));
    report->setFilter("");
    ASSERT_EQ(ListView_GetItemCount(list), 6);
    EXPECT_EQ(copied(), table.textOf({4}));
    EXPECT_EQ(focusedRow(), 4u);
    EXPECT_FALSE(source.chosenLine().has_value());
}

TEST(Closing, OverTextInNoFileAsksAndNoKeepsTheWindow) {
    WindowDriver driver;
    driver.paste(Pane::Source, exportSource(3));
    HWND window = driver.window().handle();
    driver.answerNext(workbench::Button::No);
    SendMessageW(window, WM_CLOSE, 0, 0);
    driver.pump();
    ASSERT_EQ(driver.messages().size(), 1u);
    EXPECT_EQ(driver.messages()[0].title, workbench::texts::closeTitle);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(driver.paneText(Pane::Source), exportSource(3));
    // File > exit asks the same; Yes closes.
    driver.answerNext(workbench::Button::Yes);
    SendMessageW(window, WM_COMMAND, control_id::exit1, 0);
    EXPECT_EQ(driver.messages().size(), 2u);
    EXPECT_EQ(driver.messages()[1].title, workbench::texts::closeTitle);
    EXPECT_FALSE(IsWindow(window));
}

TEST(Closing, WithNothingToLoseClosesWithoutAWord) {
    WindowDriver driver;
    HWND window = driver.window().handle();
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(driver.messages().empty());
    EXPECT_FALSE(IsWindow(window));
}

// ---- A run ----

TEST(Run, ClicksQueuedDuringARunStartNoSecondRun) {
    WindowDriver driver;
    driver.paste(Pane::Source, exportSource(3));
    TfrmMain& window = driver.window();
    HWND source = window.pane(Pane::Source).handle();
    HWND process = window.control(control_id::Button1);
    SendMessageW(source, EM_SETSEL, 0, 0);
    // What the user does while the run takes its time waits in the queue: a key typed into
    // the source, then a click on "process DB".
    PostMessageW(source, WM_CHAR, L'x', 0);
    RECT button{};
    GetClientRect(process, &button);
    const LPARAM centre = MAKELPARAM(button.right / 2, button.bottom / 2);
    PostMessageW(process, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    PostMessageW(process, WM_LBUTTONUP, 0, centre);
    SendMessageW(window.handle(), WM_COMMAND, control_id::Button1, 0);
    driver.pump();

    EXPECT_EQ(driver.paneText(Pane::Source), "x" + exportSource(3)) << "the key was lost";
    EXPECT_EQ(driver.paneText(Pane::Result).find('x'), std::string::npos)
        << "a second run followed";
    EXPECT_EQ(driver.summary().rfind("Out of date", 0), 0u) << driver.summary();
}

// ---- The panes ----

TEST(Panes, CopyKeepsTheUsersPlace) {
    WindowDriver driver;
    driver.paste(Pane::Source, exportSource(400));
    driver.command(workbench::actions::Command::Process);
    HWND result = driver.window().pane(Pane::Result).handle();
    SendMessageW(result, EM_LINESCROLL, 0, 300);
    const auto first = SendMessageW(result, EM_GETFIRSTVISIBLELINE, 0, 0);
    ASSERT_GT(first, 200);
    driver.command(workbench::actions::Command::Copy);
    EXPECT_EQ(SendMessageW(result, EM_GETFIRSTVISIBLELINE, 0, 0), first);
    // The whole text is selected, as copied.
    DWORD start = 1;
    DWORD end = 0;
    SendMessageW(result, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(result)));
    EXPECT_EQ(clipboardText(), driver.paneText(Pane::Result));
}

// How many pixels of the pane's text area are drawn in the selection's colour.
int selectionPixels(HWND edit) {
    RECT client{};
    GetClientRect(edit, &client);
    HDC screen = GetDC(edit);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageW(edit, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory),
                 PRF_CLIENT | PRF_ERASEBKGND);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    int count = 0;
    for (int y = 0; y < client.bottom; y += 2) {
        for (int x = 0; x < client.right; x += 2) {
            count += GetPixel(memory, x, y) == highlight ? 1 : 0;
        }
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(edit, screen);
    return count;
}

TEST(Panes, TheSelectionShowsOnlyWhileThePaneHasTheFocus) {
    WindowDriver driver;
    driver.paste(Pane::Source, exportSource(20));
    driver.command(workbench::actions::Command::Process);
    for (const Pane which : {Pane::Source, Pane::Result}) {
        SCOPED_TRACE(which == Pane::Source ? "source pane" : "result pane");
        HWND edit = driver.window().pane(which).handle();
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, 0, -1);
        driver.pump();
        EXPECT_GT(selectionPixels(edit), 0) << "the selection does not show at all";
        SetFocus(driver.window().control(control_id::Button1));
        driver.pump();
        EXPECT_EQ(selectionPixels(edit), 0);
    }
}

// Types `text` key by key, as the keyboard sends it: WM_KEYDOWN, then the WM_CHAR that
// TranslateMessage makes of it.
void typeKeys(WindowDriver& driver, HWND edit, const std::string& text) {
    for (const char c : text) {
        driver.press(edit, static_cast<UINT>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c), false,
                     false);
    }
}

TEST(Panes, UndoTakesBackATypedRunUpToAPauseOrACaretMove) {
    WindowDriver driver;
    driver.paste(Pane::Source, "line");
    HWND edit = driver.window().pane(Pane::Source).handle();
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 4, 4);
    typeKeys(driver, edit, " abc");
    ASSERT_EQ(driver.paneText(Pane::Source), "line abc");
    // A move of the caret ends the run.
    driver.press(edit, VK_LEFT, false, false);
    typeKeys(driver, edit, "de");
    ASSERT_EQ(driver.paneText(Pane::Source), "line abdec");
    // So does a pause.
    Sleep(1200);
    typeKeys(driver, edit, "fg");
    ASSERT_EQ(driver.paneText(Pane::Source), "line abdefgc");
    const char* steps[] = {"line abdec", "line abc", "line", ""};
    for (const char* wanted : steps) {
        driver.press(edit, 'Z', true, false);
        EXPECT_EQ(driver.paneText(Pane::Source), wanted);
    }
}

// ---- A new DPI ----

void sendDpi(HWND window, int dpi, const RECT& outer) {
    RECT suggested = outer;
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// The window's outer rectangle for its client area scaled from `from` to `to`.
RECT scaledOuter(HWND window, int from, int to, bool menu) {
    RECT client{};
    GetClientRect(window, &client);
    const RECT at = windowRect(window);
    RECT wanted{0, 0, MulDiv(client.right, to, from), MulDiv(client.bottom, to, from)};
    wanted =
        design::outerRect(wanted, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), menu,
                          static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), to);
    return RECT{at.left, at.top, at.left + wanted.right - wanted.left,
                at.top + wanted.bottom - wanted.top};
}

TEST(Dpi, EveryWindowFollowsWmDpiChanged) {
    WindowDriver driver;
    TfrmMain& main = driver.window();
    driver.paste(Pane::Source, exportSource(5));
    driver.command(workbench::actions::Command::Process);
    SendMessageW(main.handle(), WM_COMMAND, control_id::Report1, 0);
    main.showHelpWindow("a note");
    driver.pump();
    TfrmReport& report = *main.reportWindow();
    TfrmHelp& help = *main.helpWindow();
    int reportWas = report.dpi();
    int helpWas = help.dpi();
    for (const int dpi : {144, 192, 96}) {
        SCOPED_TRACE(std::to_string(dpi) + " DPI");
        // The room the design's controls need with their margin, in the frame at that DPI.
        const RECT designOuter = design::outerRect(
            RECT{0, 0, design::scale(961 + 8, dpi), design::scale(553 + 8, dpi)},
            static_cast<DWORD>(GetWindowLongPtrW(main.handle(), GWL_STYLE)), true,
            static_cast<DWORD>(GetWindowLongPtrW(main.handle(), GWL_EXSTYLE)), dpi);
        const RECT at = windowRect(main.handle());
        sendDpi(main.handle(), dpi,
                RECT{at.left, at.top, at.left + designOuter.right - designOuter.left,
                     at.top + designOuter.bottom - designOuter.top});
        EXPECT_EQ(main.dpi(), dpi);
        EXPECT_EQ(fontHeight(main.windowFont()), design::scale(11, dpi));
        EXPECT_EQ(fontHeight(main.paneFont()), design::scale(11, dpi));
        EXPECT_EQ(reinterpret_cast<HFONT>(
                      SendMessageW(main.control(control_id::Button1), WM_GETFONT, 0, 0)),
                  main.windowFont());
        const RECT button = inParent(main.control(control_id::Button1));
        const RECT wanted = design::scale({352, 32, 105, 25}, dpi);
        EXPECT_EQ(button.left, wanted.left);
        EXPECT_EQ(button.top, wanted.top);
        EXPECT_EQ(button.right, wanted.right);
        EXPECT_EQ(button.bottom, wanted.bottom);
        // The window takes the size it was given, where the screen can hold it (a test's
        // screen of 1600 x 1000 cannot at 192 DPI).
        const RECT got = windowRect(main.handle());
        if (designOuter.right - designOuter.left <= GetSystemMetrics(SM_CXMAXTRACK) &&
            designOuter.bottom - designOuter.top <= GetSystemMetrics(SM_CYMAXTRACK)) {
            EXPECT_EQ(got.right - got.left, designOuter.right - designOuter.left);
            EXPECT_EQ(got.bottom - got.top, designOuter.bottom - designOuter.top);
        }

        sendDpi(report.windowHandle(), dpi,
                scaledOuter(report.windowHandle(), reportWas, dpi, false));
        EXPECT_EQ(report.dpi(), dpi);
        EXPECT_EQ(ListView_GetColumnWidth(report.list(), workbench::ReportTable::LineColumn),
                  design::scale(60, dpi));
        EXPECT_EQ(
            fontHeight(reinterpret_cast<HFONT>(SendMessageW(report.list(), WM_GETFONT, 0, 0))),
            design::scale(11, dpi));
        const RECT copy = inParent(report.copyButton());
        EXPECT_EQ(copy.bottom - copy.top, design::scale(25, dpi));
        RECT reportClient{};
        GetClientRect(report.windowHandle(), &reportClient);
        EXPECT_EQ(copy.bottom, reportClient.bottom - design::scale(8, dpi));
        reportWas = dpi;

        sendDpi(help.handle(), dpi, scaledOuter(help.handle(), helpWas, dpi, false));
        EXPECT_EQ(help.dpi(), dpi);
        EXPECT_EQ(
            fontHeight(reinterpret_cast<HFONT>(SendMessageW(help.guideBox(), WM_GETFONT, 0, 0))),
            design::scale(13, dpi));
        EXPECT_EQ(inParent(help.guideBox()).left, design::scale(8, dpi));
        helpWas = dpi;
    }

    // The About box, while it is shown.
    std::vector<std::string> failures;
    main.aboutBox()->onShown = [&](TfrmAbout& box) {
        HWND dialog = box.handle();
        int from = box.currentDpi();
        for (const int dpi : {144, 192, 96}) {
            sendDpi(dialog, dpi, scaledOuter(dialog, from, dpi, false));
            from = dpi;
            const std::string at = std::to_string(dpi) + " DPI: ";
            // Its client area at the design size, in a frame as drawn at that DPI (wine draws
            // the frame at the system's DPI whatever the message says, so the client area
            // itself is not what is checked).
            const RECT outer =
                design::outerRect(RECT{0, 0, design::scale(346, dpi), design::scale(287, dpi)},
                                  static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), false,
                                  static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)), dpi);
            const RECT got = windowRect(dialog);
            if (got.right - got.left != outer.right - outer.left ||
                got.bottom - got.top != outer.bottom - outer.top) {
                failures.push_back(at + "outer size " + std::to_string(got.right - got.left) + "x" +
                                   std::to_string(got.bottom - got.top));
            }
            const RECT ok = inParent(GetDlgItem(dialog, control_id::OKButton));
            const RECT wanted = design::scale({139, 256, 75, 25}, dpi);
            if (ok.left != wanted.left || ok.top != wanted.top || ok.right != wanted.right ||
                ok.bottom != wanted.bottom) {
                failures.push_back(at + "the OK button not at its design place");
            }
            HFONT heading = reinterpret_cast<HFONT>(
                SendMessageW(GetDlgItem(dialog, control_id::AboutLabel1), WM_GETFONT, 0, 0));
            if (fontHeight(heading) != design::scale(19, dpi)) {
                failures.push_back(at + "the heading's font " +
                                   std::to_string(fontHeight(heading)));
            }
        }
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    };
    main.aboutBox()->showModal();
    for (const std::string& failure : failures) {
        ADD_FAILURE() << failure;
    }
}

} // namespace
