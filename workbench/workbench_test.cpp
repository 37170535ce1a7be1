// What the table of user actions does not show: the settings, the recent list, the names
// the save dialog suggests, a result emptied by hand and the marks an edit of it took, a click
// on the summary, and the one error box of a failure.
#include "datablock.h"
#include "fake_window.h"
#include "guarded.h"
#include "settings.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace workbench {
namespace {

TEST(Settings, EachKeyHasItsDefaultAndAValueOfTheWrongTypeCountsAsMissing) {
    MemorySettingsStore store;
    Settings settings(store);
    EXPECT_TRUE(settings.get(settings::lineNumbers));
    EXPECT_FALSE(settings.get(settings::carryAll));
    EXPECT_EQ(settings.get(settings::lastFolder), "");
    EXPECT_TRUE(settings.get(settings::recentFiles).empty());

    settings.set(settings::carryAll, true);
    EXPECT_TRUE(settings.get(settings::carryAll));
    store.setValue(settings::lineNumbers.name, std::string("no"));
    EXPECT_TRUE(settings.get(settings::lineNumbers));
}

TEST(WindowDesign, TabGoesThroughEveryPaneAndButtonOnceAndNothingElse) {
    std::vector<std::string_view> reached;
    for (const design::Control& control : design::controls) {
        if (control.kind == design::Kind::Pane || control.kind == design::Kind::Button) {
            reached.push_back(control.name);
        }
    }
    std::vector<std::string_view> order(design::tabOrder.begin(), design::tabOrder.end());
    std::sort(reached.begin(), reached.end());
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, reached);
}

TEST(Workbench, RecentFilesKeepTheLastFiveOnceEachByAnyName) {
    testing::FakeDriver driver;
    for (int i = 1; i <= 6; ++i) {
        const std::string name = "DB" + std::to_string(i) + ".awl";
        driver.makeFile(name, "DATA_BLOCK DB " + std::to_string(i) + "\n");
        driver.drop(driver.pathOf(name));
    }
    driver.makeLink("link.awl", "DB3.awl");
    driver.drop(driver.pathOf("link.awl"));
    EXPECT_EQ(driver.view.recent,
              (std::vector<std::string>{driver.pathOf("link.awl"), driver.pathOf("DB6.awl"),
                                        driver.pathOf("DB5.awl"), driver.pathOf("DB4.awl"),
                                        driver.pathOf("DB2.awl")}));
    // Kept for the next start.
    testing::FakeView next;
    Workbench again(next, driver.desktop, driver.store);
    again.start();
    EXPECT_EQ(next.recent, driver.view.recent);

    // Settings written by hand, or by another version, with more than five: the menu shows
    // the first five.
    std::vector<std::string> many;
    for (int i = 1; i <= 7; ++i) {
        many.push_back(driver.pathOf("old" + std::to_string(i) + ".awl"));
    }
    Settings(driver.store).set(settings::recentFiles, many);
    testing::FakeView third;
    Workbench fromMany(third, driver.desktop, driver.store);
    fromMany.start();
    EXPECT_EQ(third.recent, std::vector<std::string>(many.begin(), many.begin() + 5));
    Settings(driver.store).set(settings::recentFiles, next.recent);

    // A file that is gone leaves the list when it is chosen.
    driver.desktop.files.erase(driver.pathOf("DB6.awl"));
    driver.openRecent(1);
    EXPECT_EQ(driver.view.recent.size(), 4u);
    EXPECT_EQ(driver.view.answers.seen().size(), 1u);

    // A place past the end of the list opens nothing and says nothing.
    driver.openRecent(driver.view.recent.size());
    EXPECT_EQ(driver.view.recent.size(), 4u);
    EXPECT_EQ(driver.view.answers.seen().size(), 1u);
    EXPECT_EQ(driver.paneText(Pane::Source), "DATA_BLOCK DB 3\n");
}

// A run shows the wait cursor while it goes on, and takes it away when it is done, also
// when it had nothing to process; the window is never left busy.
TEST(Workbench, ARunIsBusyWhileItGoesOnAndNotAfter) {
    for (const char* source : {"DATA_BLOCK DB 1\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\nBEGIN\n"
                               "   A := 5;\nEND_DATA_BLOCK\n",
                               ""}) {
        SCOPED_TRACE(source);
        testing::FakeDriver driver;
        driver.paste(Pane::Source, source);
        driver.command(actions::Command::Process);
        EXPECT_EQ(driver.view.busyWhileResultSet, 1) << "the result comes while the run goes on";
        EXPECT_EQ(driver.view.busyDepth, 0);
        driver.command(actions::Command::ClearResult);
        EXPECT_EQ(driver.view.busyWhileResultSet, 0) << "clearing is no run";
        EXPECT_EQ(driver.view.busyDepth, 0);
    }
}

// A read or a write that fails by throwing reaches the command's guard, and takes the wait
// cursor away on its way: the window goes on with the arrow.
TEST(Workbench, AReadOrAWriteThatThrowsLeavesNoWaitCursor) {
    struct FailingDesktop : testing::FakeDesktop {
        bool failReads = false;
        bool failWrites = false;
        ReadResult readFile(const std::string& path) override {
            if (failReads) {
                throw std::runtime_error("The network share went away.");
            }
            return FakeDesktop::readFile(path);
        }
        WriteResult writeFileAtomically(const std::string& path,
                                        const std::string& bytes) override {
            if (failWrites) {
                throw std::bad_alloc();
            }
            return FakeDesktop::writeFileAtomically(path, bytes);
        }
    } desktop;
    testing::FakeView view;
    MemorySettingsStore store;
    Workbench bench(view, desktop, store);
    bench.start();
    std::vector<Message> shown;
    const auto show = [&](const Message& message) { shown.push_back(message); };
    const std::string path = std::string(testing::FakeDesktop::folder) + "/db.awl";
    desktop.files[path] = "DATA_BLOCK DB 1\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\nBEGIN\n"
                          "   A := 5;\nEND_DATA_BLOCK\n";

    desktop.failReads = true;
    runGuarded([&] { bench.openFile(path); }, show);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(view.busyDepth, 0) << "after the read";

    desktop.failReads = false;
    ASSERT_TRUE(bench.openFile(path));
    bench.process();
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "an edited result" : "the file's own result");
        if (edited) {
            view.pane(Pane::Result).text += "x";
            bench.paneEdited(Pane::Result);
        }
        desktop.failWrites = true;
        view.answers.chooseNext(std::string(testing::FakeDesktop::folder) + "/out.awl");
        runGuarded([&] { bench.save(); }, show);
        EXPECT_EQ(view.busyDepth, 0) << "after the write";
    }
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_FALSE(desktop.files.contains(std::string(testing::FakeDesktop::folder) + "/out.awl"));
}

TEST(Workbench, TheSaveDialogSuggestsTheSourceNameWithProcessedBeforeTheExtension) {
    const struct {
        std::string source;
        std::string suggested;
    } cases[] = {
        {"Conveyor.awl", "Conveyor.processed.awl"},
        {"Conveyor", "Conveyor.processed"},
        {"db.v2.AWL", "db.v2.processed.AWL"},
        {".hidden", ".hidden.processed"},
    };
    for (const auto& c : cases) {
        testing::FakeDriver driver;
        driver.makeFile(c.source, "DATA_BLOCK DB 1\n");
        driver.drop(driver.pathOf(c.source));
        driver.command(actions::Command::Process);
        driver.chooseNext(std::nullopt);
        driver.command(actions::Command::Save);
        ASSERT_EQ(driver.view.suggestions.size(), 1u);
        EXPECT_EQ(driver.view.suggestions[0], driver.pathOf(c.suggested));
    }
    // Pasted text: in the last folder a file was opened from, else at home.
    testing::FakeDriver driver;
    driver.paste(Pane::Source, "x");
    driver.command(actions::Command::Process);
    driver.chooseNext(std::nullopt);
    driver.command(actions::Command::Save);
    EXPECT_EQ(driver.view.suggestions.at(0), "/home/processed.awl");
}

// Sources as exports come: CR LF and Windows-1252, no line break at the end, lone CRs inside
// a comment, UTF-8 with its byte order mark, and arrays that only the carry option fills.
const struct SavedFileCase {
    std::string name;
    std::string bytes;
} savedFileCases[] = {
    {"crlf.awl", "DATA_BLOCK DB 7\r\n  STRUCT\r\n   Speed : INT := 10; \t//F\xF6rderband\r\n"
                 "   Ramp : TIME := T#1S;\r\n  END_STRUCT ;\r\nBEGIN\r\n   Speed := 1450;\r\n"
                 "   Ramp := T#2S;\r\nEND_DATA_BLOCK"},
    {"lonecr.awl", "DATA_BLOCK DB 3\n  STRUCT\n   A : INT ; // one\rtwo\n  END_STRUCT ;\n"
                   "BEGIN\n   A := -7;\nEND_DATA_BLOCK\n"},
    {"bom.awl",
     "\xEF\xBB\xBF"
     "DATA_BLOCK DB 9\n  STRUCT\n   T : STRING [8] := 'a';\n"
     "   V : ARRAY [1 .. 2] OF INT ;\n  END_STRUCT ;\nBEGIN\n   T := 'gr\xC3\xBC\xC3\x9F';\n"
     "   V[1] := 4;\n   V[2] := 5;\nEND_DATA_BLOCK\n"},
};

std::string filterOutput(const std::string& bytes, bool carryAll) {
    datablock::Options options;
    options.carryArraysAndStructures = carryAll;
    return datablock::processText(bytes, nullptr, options);
}

TEST(Workbench, SavingAnUneditedResultWritesTheFiltersOutputOfTheFileByteForByte) {
    // The result keeps no copy of the output: Save makes it again from the file's bytes, with
    // the carry option the run used, whatever the option says by then.
    for (const SavedFileCase& c : savedFileCases) {
        for (const bool carryAll : {false, true}) {
            SCOPED_TRACE(c.name + (carryAll ? " carrying all" : ""));
            testing::FakeDriver driver;
            driver.makeFile(c.name, c.bytes);
            driver.drop(driver.pathOf(c.name));
            driver.bench->setCarryAll(carryAll);
            driver.command(actions::Command::Process);
            driver.bench->setCarryAll(!carryAll);
            driver.answerNext(Button::GoOn);
            driver.chooseNext(driver.pathOf("out.awl"));
            driver.command(actions::Command::Save);
            const std::string expected = filterOutput(c.bytes, carryAll);
            ASSERT_NE(expected, c.bytes) << "a source the filter leaves as it is shows nothing";
            EXPECT_EQ(driver.fileBytes("out.awl"), expected);
            EXPECT_EQ(driver.unansweredQuestions(), 0u);
            EXPECT_EQ(driver.unusedAnswers(), 0u);
        }
    }
}

TEST(Workbench, AFileOpenedAfterTheRunLeavesWhatItsResultSaves) {
    // Opening a file clears the result, and undo brings it back: it is still the first file's
    // result, made again from that file's bytes, not from the file open now. An edit of it
    // keeps the first file's line endings, encoding and lone carriage returns.
    const std::string second = "DATA_BLOCK DB 8\n  STRUCT\n   B : INT ;\n  END_STRUCT ;\n"
                               "BEGIN\n   B := 99;\nEND_DATA_BLOCK\n";
    const struct {
        const SavedFileCase& first;
        std::string typedLineEnding;
    } cases[] = {{savedFileCases[0], "\r\n"}, {savedFileCases[1], "\n"}};
    for (const auto& [first, ending] : cases) {
        for (const bool edited : {false, true}) {
            SCOPED_TRACE(first.name + (edited ? " edited" : " unedited"));
            testing::FakeDriver driver;
            driver.makeFile(first.name, first.bytes);
            driver.makeFile("other.awl", second);
            driver.drop(driver.pathOf(first.name));
            driver.command(actions::Command::Process);
            const std::string summary = driver.summary();
            driver.drop(driver.pathOf("other.awl"));
            ASSERT_EQ(driver.paneText(Pane::Result), "");
            driver.undo(Pane::Result);
            ASSERT_NE(driver.paneText(Pane::Result), "");
            if (edited) {
                driver.type(Pane::Result, "\n// B\xC3\xA4r");
            }
            driver.answerNext(Button::GoOn); // the source is another file's now
            driver.chooseNext(driver.pathOf("out.awl"));
            driver.command(actions::Command::Save);
            EXPECT_EQ(driver.unansweredQuestions(), 0u);
            EXPECT_EQ(driver.unusedAnswers(), 0u);
            EXPECT_EQ(driver.fileBytes("out.awl"),
                      filterOutput(first.bytes, false) + (edited ? ending + "// B\xE4r" : ""));
        }
    }
}

TEST(Workbench, AnEditedResultOfAFileWithLoneCarriageReturnsSavesThemAsCarriageReturns) {
    // The pane shows a lone CR by its sign, which Windows-1252 cannot hold: on Save it is the
    // CR again, not a character that stops the file from being written.
    const SavedFileCase& lone = savedFileCases[1];
    testing::FakeDriver driver;
    driver.makeFile(lone.name, lone.bytes);
    driver.drop(driver.pathOf(lone.name));
    driver.command(actions::Command::Process);
    ASSERT_NE(driver.paneText(Pane::Result).find(loneCarriageReturnSign), std::string::npos);
    driver.type(Pane::Result, "x");
    driver.chooseNext(driver.pathOf("out.awl"));
    driver.command(actions::Command::Save);
    EXPECT_EQ(driver.unansweredQuestions(), 0u);
    EXPECT_EQ(driver.fileBytes("out.awl"), filterOutput(lone.bytes, false) + "x");
}

TEST(Workbench, AResultEmptiedByHandIsClearedAndUndoBringsItBackWithItsMarks) {
    // Deleting the whole result, or redoing "clear text" after undoing it, is a clear:
    // nothing is left to save or copy, and no marks stay on lines that are gone.
    testing::FakeDriver driver;
    driver.paste(Pane::Source, "DATA_BLOCK DB 1\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\n"
                               "BEGIN\n   A := 5;\nEND_DATA_BLOCK\n");
    driver.command(actions::Command::Process);
    const std::string result = driver.view.pane(Pane::Result).text;
    const std::string summary = driver.view.summaryText;
    ASSERT_EQ(driver.view.pane(Pane::Result).marked, (std::vector<std::size_t>{2}));
    ASSERT_NE(summary, "");

    driver.paste(Pane::Result, "");
    EXPECT_TRUE(driver.view.pane(Pane::Result).marked.empty());
    EXPECT_EQ(driver.view.summaryText, "");
    driver.command(actions::Command::Copy);
    EXPECT_EQ(driver.view.clipboard, "");

    driver.undo(Pane::Result);
    EXPECT_EQ(driver.view.pane(Pane::Result).text, result);
    EXPECT_EQ(driver.view.pane(Pane::Result).marked, (std::vector<std::size_t>{2}));
    EXPECT_EQ(driver.view.summaryText, summary);
}

TEST(Workbench, UndoingAnEditOfTheResultBringsBackEveryMark) {
    // A window's marks follow the lines the user inserts and deletes, and a deleted line's
    // mark goes with it; once undo has taken the pane back to the result, all its marks are
    // right again.
    testing::FakeDriver driver;
    driver.paste(Pane::Source, "DATA_BLOCK DB 1\n  STRUCT\n   A : INT ;\n   B : INT ;\n"
                               "  END_STRUCT ;\nBEGIN\n   A := 5;\n   B := 6;\nEND_DATA_BLOCK\n");
    driver.command(actions::Command::Process);
    const std::string result = driver.view.pane(Pane::Result).text;
    ASSERT_EQ(driver.view.pane(Pane::Result).marked, (std::vector<std::size_t>{2, 3}));

    const std::size_t lineB = result.find("   B :");
    ASSERT_NE(lineB, std::string::npos);
    driver.paste(Pane::Result,
                 result.substr(0, lineB) + result.substr(result.find('\n', lineB) + 1));
    driver.view.pane(Pane::Result).marked = {2}; // as the window left them
    driver.undo(Pane::Result);
    EXPECT_EQ(driver.view.pane(Pane::Result).text, result);
    EXPECT_EQ(driver.view.pane(Pane::Result).marked, (std::vector<std::size_t>{2, 3}));
}

TEST(Workbench, AClickOnTheSummaryOpensTheReportOnlyWhileARunIsShown) {
    testing::FakeDriver driver;
    driver.paste(Pane::Source, "DATA_BLOCK DB 1\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\n"
                               "BEGIN\n   A := 5;\nEND_DATA_BLOCK\n");
    driver.bench->summaryClicked();
    EXPECT_EQ(driver.view.reportsShown, 0) << "before any run";

    driver.command(actions::Command::Process);
    driver.bench->summaryClicked();
    EXPECT_EQ(driver.view.reportsShown, 1);

    driver.command(actions::Command::ClearResult);
    driver.bench->summaryClicked();
    EXPECT_EQ(driver.view.reportsShown, 1) << "after the result was cleared";
}

// A view carries out the commands that the workbench leaves to it, and only those.
TEST(Workbench, RunCarriesOutItsOwnCommandsAndLeavesTheViewsToTheView) {
    using design::Command;
    const struct {
        Command command;
        bool workbenchs;
    } cases[] = {
        {Command::Process, true}, {Command::ClearSource, true}, {Command::ClearResult, true},
        {Command::Copy, true},    {Command::Open, true},        {Command::Save, true},
        {Command::Help, true},    {Command::CarryAll, true},    {Command::None, true},
        {Command::Exit, false},   {Command::Report, false},     {Command::LineNumbers, false},
        {Command::ZoomIn, false}, {Command::ZoomOut, false},    {Command::ZoomNormal, false},
        {Command::About, false},
    };
    for (const auto& each : cases) {
        testing::FakeDriver driver;
        driver.paste(Pane::Source, "// source\n");
        EXPECT_EQ(driver.bench->run(each.command), each.workbenchs)
            << static_cast<int>(each.command);
    }
    testing::FakeDriver driver;
    driver.paste(Pane::Source, "// source\n");
    driver.bench->run(Command::ClearSource);
    EXPECT_EQ(driver.paneText(Pane::Source), "");
}

// The view tells a pane's length without reading its text; the workbench reads a pane only
// when an edit may have made it equal to a text it knows, which a 40 MB pane makes slow.
TEST(Workbench, APaneIsReadOnlyWhenItsLengthIsThatOfATextItIsComparedWith) {
    struct CountingView : testing::FakeView {
        mutable int reads = 0;
        std::string paneText(Pane pane) const override {
            ++reads;
            return FakeView::paneText(pane);
        }
        bool paneEmpty(Pane pane) const override { return this->pane(pane).text.empty(); }
    };
    CountingView view;
    testing::FakeDesktop desktop;
    MemorySettingsStore store;
    Workbench bench(view, desktop, store);
    bench.start();
    const auto edit = [&](Pane pane, std::string text) {
        view.pane(pane).text = std::move(text);
        bench.paneEdited(pane);
    };
    const std::string source = "DATA_BLOCK DB 1\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\n"
                               "BEGIN\n   A := 5;\nEND_DATA_BLOCK\n";
    edit(Pane::Source, source);
    bench.process();
    const std::string result = view.pane(Pane::Result).text;
    ASSERT_NE(result, source);
    view.reads = 0;

    edit(Pane::Result, result + "x");
    edit(Pane::Source, source + "x");
    EXPECT_EQ(view.reads, 0) << "lengths that differ tell the texts apart";
    EXPECT_TRUE(bench.stale());

    edit(Pane::Result, result);
    edit(Pane::Source, source);
    EXPECT_EQ(view.reads, 2) << "equal lengths: each pane read once";
    EXPECT_FALSE(bench.stale());
    EXPECT_EQ(view.pane(Pane::Result).marked, (std::vector<std::size_t>{2}));

    // Of the same length, but another text.
    std::string other = source;
    other[other.find('5')] = '6';
    edit(Pane::Source, other);
    EXPECT_TRUE(bench.stale());
}

TEST(Workbench, AFailureThatSaysNothingOfItselfIsShownWithOneText) {
    std::vector<Message> shown;
    const auto show = [&](const Message& message) { shown.push_back(message); };
    runGuarded([] { throw std::runtime_error("The disk is full."); }, show);
    runGuarded([] { throw 42; }, show);
    runGuarded([] {}, show);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "The disk is full.");
    EXPECT_EQ(shown[1].text, unexpectedFailure);
    for (const Message& message : shown) {
        EXPECT_EQ(message.icon, Icon::Critical);
        EXPECT_TRUE(message.choices.empty());
    }
}

} // namespace
// Notes, as a run reads the source pane, whether the table of the run before is still held
// anywhere: by the workbench, by a result cleared before, or by the view.
class RunWatchingView : public testing::FakeView {
  public:
    std::weak_ptr<const ReportTable> last;
    mutable std::vector<bool> lastHeldAtRead;

    std::string paneText(Pane pane) const override {
        if (pane == Pane::Source) {
            lastHeldAtRead.push_back(!last.expired());
        }
        return FakeView::paneText(pane);
    }
};

TEST(Workbench, ARunSharesItsReportWithTheViewAndLetsTheLastOneGoBeforeItReads) {
    // The report of a large text holds several times the text: the view shares the
    // workbench's table, and a run lets the last run's go, and a cleared one kept for undo,
    // before it makes its own, whatever the view held.
    testing::FakeDesktop desktop;
    RunWatchingView view;
    MemorySettingsStore store;
    Workbench bench(view, desktop, store);
    bench.start();
    view.pane(Pane::Source).text = "DATA_BLOCK DB 1\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\n"
                                   "BEGIN\n   A := 5;\nEND_DATA_BLOCK\n";
    for (const bool clearFirst : {false, true}) {
        SCOPED_TRACE(clearFirst ? "the last result cleared" : "the last result shown");
        bench.run(design::Command::Process);
        ASSERT_EQ(view.report, bench.sharedReport());
        ASSERT_EQ(bench.report().rowCount(), 2u); // the block and its value
        const std::string rows = view.reportRows;
        view.last = bench.sharedReport();
        if (clearFirst) {
            bench.run(design::Command::ClearResult);
            ASSERT_FALSE(view.last.expired()); // kept, for undo to bring back
        }
        view.lastHeldAtRead.clear();
        bench.run(design::Command::Process);
        EXPECT_EQ(view.lastHeldAtRead, (std::vector<bool>{false}));
        EXPECT_EQ(view.report, bench.sharedReport());
        EXPECT_EQ(view.reportRows, rows);
        EXPECT_EQ(view.pane(Pane::Result).marked, (std::vector<std::size_t>{2}));
        EXPECT_NE(view.summaryText, "");
    }
}

TEST(Workbench, LinesWhoseValueChangesAreMarkedApartAndTheSummaryCountsThem) {
    // A, D and the array (carried) change; B takes the value it has, written otherwise; C's
    // text is the same, though it cannot be read. Each block counts its own.
    testing::FakeDriver driver;
    driver.command(actions::Command::ToggleCarry);
    driver.paste(Pane::Source, "DATA_BLOCK DB 1\n  STRUCT\n   A : INT ;\n   B : REAL := 1.5;\n"
                               "   C : TIME := T#x;\n   T : ARRAY [1..2] OF INT := 1, 2;\n"
                               "  END_STRUCT ;\nBEGIN\n   A := 5;\n   B := 1.500000e+000;\n"
                               "   C := T#x;\n   T[1] := 1;\n   T[2] := 3;\nEND_DATA_BLOCK\n"
                               "DATA_BLOCK DB 2\n  STRUCT\n   D : BOOL ;\n  END_STRUCT ;\n"
                               "BEGIN\n   D := TRUE;\nEND_DATA_BLOCK\n");
    driver.command(actions::Command::Process);
    const auto& result = driver.view.pane(Pane::Result);
    EXPECT_EQ(result.marked, (std::vector<std::size_t>{2, 3, 4, 5, 16}));
    EXPECT_EQ(result.changed, (std::vector<std::size_t>{2, 5, 16}));
    EXPECT_EQ(driver.view.summaryText,
              "Arrays and structures carried too. 2 data blocks: 5 values applied, 3 change");

    // Undo after a clear brings the second shade back with the marks.
    driver.command(actions::Command::ClearResult);
    EXPECT_TRUE(result.changed.empty());
    driver.undo(Pane::Result);
    EXPECT_EQ(result.changed, (std::vector<std::size_t>{2, 5, 16}));
}

TEST(Workbench, ASummaryWithNoValueThatChangesSaysSo) {
    testing::FakeDriver driver;
    driver.paste(Pane::Source, "DATA_BLOCK DB 1\n  STRUCT\n   A : INT := 16#10;\n  END_STRUCT ;\n"
                               "BEGIN\n   A := 16;\nEND_DATA_BLOCK\n");
    driver.command(actions::Command::Process);
    EXPECT_EQ(driver.view.summaryText, "DB 1: 1 value applied, none changes");
    EXPECT_EQ(driver.view.pane(Pane::Result).marked, (std::vector<std::size_t>{2}));
    EXPECT_TRUE(driver.view.pane(Pane::Result).changed.empty());
}

} // namespace workbench
