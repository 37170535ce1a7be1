// "process DB" runs its work off the window's thread: meanwhile the window answers the
// messages other threads send it and paints, the user's clicks and keys wait till the run is
// over (a click on "process DB" among them starts no second run), and what the work throws
// is shown as any failure of a command is.
#include "control_ids.h"
#include "datablock.h"
#include "guarded.h"
#include "text.h"
#include "window_driver.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using workbench::Pane;

const std::string source = "DATA_BLOCK DB 1\n"
                           "  STRUCT \t\n"
                           "   Speed : INT ;\t//belt speed\n"
                           "   Ramp : TIME ;\n"
                           "  END_STRUCT ;\t\n"
                           "BEGIN\n"
                           "   Speed := 1450;\n"
                           "   Ramp := T#2S;\n"
                           "END_DATA_BLOCK\n";

void pressProcess(TfrmMain& window) {
    SendMessageW(window.handle(), WM_COMMAND, control_id::Button1, 0);
}

// Waits on the work's thread, for at most 5 s, till `done` says so.
template <typename Done> bool waitFor(Done done) {
    for (int wait = 0; wait < 500; ++wait) {
        if (done()) {
            return true;
        }
        Sleep(10);
    }
    return false;
}

TEST(RunOffTheWindowThread, TheWindowAnswersAndPaintsWhileTheUsersInputWaits) {
    WindowDriver driver;
    driver.paste(Pane::Source, source);
    TfrmMain& window = driver.window();
    HWND pane = window.pane(Pane::Source).handle();
    HWND process = window.control(control_id::Button1);
    SendMessageW(pane, EM_SETSEL, 0, 0);
    driver.pump();

    int works = 0;
    bool answered = false, painted = false;
    LRESULT lengthDuringRun = -1;
    window.startOfWork = [&] {
        ++works;
        if (works > 1) {
            return;
        }
        // Sent from this thread, a message is answered only by a window that reads them.
        DWORD_PTR title = 0;
        answered = SendMessageTimeoutW(window.handle(), WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000,
                                       &title) != 0 &&
                   title > 0;
        InvalidateRect(pane, nullptr, FALSE);
        painted = waitFor([&] { return GetUpdateRect(pane, nullptr, FALSE) == FALSE; });
        // The user types a key into the source and clicks "process DB" meanwhile.
        PostMessageW(pane, WM_CHAR, L'x', 1);
        RECT button{};
        GetClientRect(process, &button);
        const LPARAM centre = MAKELPARAM(button.right / 2, button.bottom / 2);
        PostMessageW(process, WM_LBUTTONDOWN, MK_LBUTTON, centre);
        PostMessageW(process, WM_LBUTTONUP, 0, centre);
        // Sent messages still come in after them; the input stays in the queue.
        DWORD_PTR length = 0;
        if (SendMessageTimeoutW(pane, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &length) != 0) {
            lengthDuringRun = static_cast<LRESULT>(length);
        }
    };
    pressProcess(window);
    driver.pump();
    window.startOfWork = nullptr;

    EXPECT_TRUE(answered) << "a message sent during the run was not answered";
    EXPECT_TRUE(painted) << "the window did not paint during the run";
    EXPECT_EQ(lengthDuringRun, static_cast<LRESULT>(text::toControl(source).size()))
        << "a key came in during the run, or the pane did not answer";
    EXPECT_EQ(driver.paneText(Pane::Source), "x" + source) << "the key was lost";
    EXPECT_EQ(works, 1) << "the click during the run started a second run";
    EXPECT_EQ(driver.paneText(Pane::Result), datablock::processText(source));
    EXPECT_EQ(driver.summary().rfind("Out of date", 0), 0u) << driver.summary();
}

TEST(RunOffTheWindowThread, AFailureInTheWorkIsShownAndTheWindowGoesOn) {
    struct Case {
        const char* name;
        void (*fail)();
        std::string shown;
    };
    const Case cases[] = {
        {"a failure that says nothing of itself", [] { throw 42; },
         std::string(workbench::unexpectedFailure)},
        {"a failure with its own text", [] { throw std::runtime_error("The disk is full."); },
         "The disk is full."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowDriver driver;
        driver.paste(Pane::Source, source);
        TfrmMain& window = driver.window();
        window.startOfWork = c.fail;
        pressProcess(window);
        driver.pump();
        ASSERT_EQ(driver.messages().size(), 1u);
        EXPECT_EQ(driver.messages()[0].text, c.shown);
        EXPECT_EQ(driver.paneText(Pane::Result), "") << "a failed run showed a result";

        // No run is left going on: the next press runs.
        window.startOfWork = nullptr;
        pressProcess(window);
        driver.pump();
        EXPECT_EQ(driver.messages().size(), 1u);
        EXPECT_EQ(driver.paneText(Pane::Result), datablock::processText(source));
    }
}

} // namespace
