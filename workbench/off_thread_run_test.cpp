// "process DB" hands the transformation to the view to run off the window's thread: the view
// is read before that work and set after it, and nothing inside it calls the view, since a
// window runs it on a thread of its own where no window may be touched.
#include "fake_window.h"
#include "guarded.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace workbench {
namespace {

const std::string source = "DATA_BLOCK DB 1\n"
                           "  STRUCT\n"
                           "   Speed : INT := 1200;\n"
                           "  END_STRUCT ;\n"
                           "BEGIN\n"
                           "   Speed := 1450;\n"
                           "END_DATA_BLOCK\n";

// The fake window, with every call of the view written down in order; the work run off the
// window's thread shows as "work{" ... "}work".
class RecordingView : public testing::FakeView {
  public:
    mutable std::vector<std::string> calls;
    std::function<void()> insideWork; // what the work does first, in place of the thread

    std::string paneText(Pane p) const override {
        note("paneText", p);
        return FakeView::paneText(p);
    }
    std::optional<std::size_t> paneLength(Pane p) const override {
        note("paneLength", p);
        return FakeView::paneLength(p);
    }
    bool paneEmpty(Pane p) const override {
        note("paneEmpty", p);
        return FakeView::paneEmpty(p);
    }
    void setPaneText(Pane p, std::string_view text, Undo undo) override {
        note("setPaneText", p);
        FakeView::setPaneText(p, text, undo);
    }
    void markLines(Pane p, const LineMarks& marks) override {
        note("markLines", p);
        FakeView::markLines(p, marks);
    }
    void selectAll(Pane p) override {
        note("selectAll", p);
        FakeView::selectAll(p);
    }
    void setSummary(const std::string& text, const std::string& tip) override {
        calls.push_back("setSummary");
        FakeView::setSummary(text, tip);
    }
    void setTitle(const std::string& title) override {
        calls.push_back("setTitle");
        FakeView::setTitle(title);
    }
    void tell(const Message& message) override {
        calls.push_back("tell");
        FakeView::tell(message);
    }
    Button ask(const Message& message) override {
        calls.push_back("ask");
        return FakeView::ask(message);
    }
    void reportChanged(const SharedReportTable& report) override {
        calls.push_back("reportChanged");
        FakeView::reportChanged(report);
    }
    void busy(bool on) override {
        calls.push_back(on ? "busy" : "idle");
        FakeView::busy(on);
    }
    void deliverQueuedInput() override { calls.push_back("deliverQueuedInput"); }
    void runOffWindowThread(const std::function<void()>& work) override {
        calls.push_back("work{");
        if (insideWork) {
            insideWork();
        }
        work();
        calls.push_back("}work");
    }

  private:
    void note(const char* what, Pane p) const {
        calls.push_back(std::string(what) + (p == Pane::Source ? "(source)" : "(result)"));
    }
};

struct Bench {
    RecordingView view;
    testing::FakeDesktop desktop;
    MemorySettingsStore store;
    Workbench bench{view, desktop, store};
};

// The calls of one "process DB", from the wait cursor to the queued input.
std::vector<std::string> callsOfARun(Bench& b) {
    b.view.calls.clear();
    b.bench.process();
    return b.view.calls;
}

TEST(OffThreadRun, TheViewIsReadBeforeTheWorkAndSetAfterIt) {
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "an unedited file" : "a pasted source");
        Bench b;
        if (fromFile) {
            b.desktop.files["/rows/DB1.awl"] = source;
            ASSERT_TRUE(b.bench.openFile("/rows/DB1.awl"));
        } else {
            b.view.panes[0].text = source;
            b.bench.paneEdited(Pane::Source);
        }
        const std::vector<std::string> calls = callsOfARun(b);

        ASSERT_EQ(std::count(calls.begin(), calls.end(), "work{"), 1);
        const auto begins = std::find(calls.begin(), calls.end(), "work{");
        ASSERT_NE(begins + 1, calls.end());
        EXPECT_EQ(*(begins + 1), "}work") << "the view was called inside the work";
        const auto at = [&](const std::string& call) {
            return std::find(calls.begin(), calls.end(), call);
        };
        EXPECT_LT(at("busy"), begins);
        // A pasted source is read from its pane; an unedited file from its own bytes.
        EXPECT_EQ(at("paneText(source)") < begins, !fromFile);
        EXPECT_EQ(at("paneText(source)") == calls.end(), fromFile);
        // What the run shows comes after the work (the last run's marks, report and summary
        // go before it).
        for (const char* after : {"setPaneText(result)", "markLines(result)", "reportChanged",
                                  "setSummary", "idle", "deliverQueuedInput"}) {
            EXPECT_NE(std::find(begins + 1, calls.end(), after), calls.end()) << after;
        }
        EXPECT_GT(at("setPaneText(result)"), begins + 1);
        EXPECT_NE(b.view.pane(Pane::Result).text.find("Speed : INT := 1450;"), std::string::npos)
            << b.view.pane(Pane::Result).text;
    }
}

TEST(OffThreadRun, AFailureInsideTheWorkReachesTheGuardAndTheWindowGoesOn) {
    Bench b;
    b.view.panes[0].text = source;
    b.bench.paneEdited(Pane::Source);
    std::vector<Message> shown;
    const auto show = [&](const Message& message) { shown.push_back(message); };

    b.view.insideWork = [] { throw 42; };
    runGuarded([&] { b.bench.process(); }, show);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, unexpectedFailure);
    EXPECT_EQ(b.view.busyDepth, 0) << "the wait cursor stayed";
    EXPECT_TRUE(b.view.pane(Pane::Result).text.empty()) << "a failed run showed a result";

    // The run is over: the next one goes through.
    b.view.insideWork = nullptr;
    runGuarded([&] { b.bench.process(); }, show);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_NE(b.view.pane(Pane::Result).text.find(":= 1450;"), std::string::npos);
}

} // namespace
} // namespace workbench
