// One table of user actions, run against every view of the main window.
//
// A row is a short script of what a user does (paste, type, open, process, clear, copy, save
// answering the questions asked, undo, toggle the carry option, help, the report window), each
// step with the effects that must follow it. After every step the runner reads back the whole
// state a user can see (see State) and compares it with the state before the step, changed by
// the effects the step names: whatever a step does not name must be as it was.
//
// Each view implements a Driver that performs the steps through its own controls and reads the
// state back from them.
//
// Paths in a row are the names of the row's files, relative to its folder ("out.awl",
// "help/vardimo.pdf"), "." for the folder itself and "~/..." under the desktop's home folder.
// In the texts of messages, the summary and the help window, {NAME} stands for the path of the
// row's file NAME as messages show it.
#pragma once

#include "report_table.h"
#include "settings.h"
#include "view.h"

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workbench::actions {

// A button or menu command of the window.
enum class Command {
    Process,     // "process DB"
    ClearSource, // left "clear text"
    ClearResult, // right "clear text"
    Copy,        // "copy to clipboard"
    Open,        // File > Open...
    Save,        // File > Save processed text as...
    Help,        // Help > Help
    ToggleCarry, // Options > Carry arrays and structures too
};

// A message box the user saw: its title, text, icon and buttons, and the button that closed
// it. `buttons` reads "Question: &Yes, &No; Enter No, Esc No" (see seenOf()).
struct SeenMessage {
    std::string title;
    std::string text;
    Button answer = Button::Ok;
    std::string buttons{};
};
SeenMessage seenOf(const Message& message, Button answer);

// A file dialog the user saw, and the file it started at: the folder of an open dialog, the
// suggested file of a save dialog.
struct SeenDialog {
    bool save = false;
    std::string start{};
};

// What a driver answers for the user: the buttons and files lined up by answerNext() and
// chooseNext(), handed out in turn to the questions and file dialogs the row meets, and the
// message boxes and dialogs seen. Each view's driver keeps one.
class Answers {
  public:
    void answerNext(Button button);
    void chooseNext(std::optional<std::string> path);

    // A message box with a single OK button.
    void told(const Message& message);
    // The button lined up next; a question that finds none gets its Esc button.
    Button ask(const Message& message);
    // The file lined up next; a dialog that finds none is cancelled.
    std::optional<std::string> choose(bool save, const std::string& start);

    const std::vector<SeenMessage>& seen() const { return seen_; }
    const std::vector<SeenDialog>& dialogs() const { return dialogs_; }
    // Questions and dialogs that found no answer waiting, and answers left over.
    std::size_t unanswered() const { return unanswered_; }
    std::size_t unused() const { return buttons_.size() + paths_.size(); }

  private:
    std::deque<Button> buttons_;
    std::deque<std::optional<std::string>> paths_;
    std::vector<SeenMessage> seen_;
    std::vector<SeenDialog> dialogs_;
    std::size_t unanswered_ = 0;
};

// How the help document is found on the desktop of a row.
enum class HelpSetup {
    DocumentAndViewer, // the guide is there and the desktop opens it
    NoDocument,        // the guide is in none of the folders searched
    NoViewer,          // the desktop knows no program for PDF files
    ViewerFails,       // the desktop fails to open the guide
};

// The settings as a user's next start of the window finds them: each key of the table with
// its value, lists joined by " | ", paths as the window stores them.
std::map<std::string, std::string> settingsOf(SettingsStore& store);
// Every row of the report, a line each ending in '\n', cells separated by tabs.
std::string rowsOf(const ReportTable& report);

// A view of the main window, driven as a user drives it.
class Driver {
  public:
    virtual ~Driver() = default;

    // The row's files, in a folder of the driver's own, made before the steps run.
    virtual void makeFile(const std::string& name, const std::string& bytes) = 0;
    // A symbolic link NAME to the file TARGET; false where the platform cannot make one (the
    // row is then skipped).
    virtual bool makeLink(const std::string& name, const std::string& target) = 0;
    virtual void removeFile(const std::string& name) = 0;
    // The bytes of a row's file now, or nothing when there is none.
    virtual std::optional<std::string> fileBytes(const std::string& name) = 0;
    // Every file of the row's folder and its subfolders by its name there, '/' between
    // folders, with its bytes (a link's are its target's).
    virtual std::map<std::string, std::string> files() = 0;
    // The row's folder and the desktop's home folder, as the window writes paths.
    virtual std::string folder() = 0;
    virtual std::string homeFolder() = 0;
    // The path of a row's file as the window's dialogs return it, and as its messages show it.
    virtual std::string pathOf(const std::string& name) = 0;
    virtual std::string shownPathOf(const std::string& name) = 0;
    virtual void setHelp(HelpSetup setup) = 0;
    // Puts text on the clipboard as another program does.
    virtual void putOnClipboard(const std::string& text) = 0;

    // The user's steps.
    virtual void paste(Pane pane, const std::string& text) = 0; // in place of the pane's text
    virtual void type(Pane pane, const std::string& text) = 0;  // at the end of the pane
    virtual void undo(Pane pane) = 0;
    virtual void command(Command command) = 0;
    // Presses the command's button by keyboard: Tab to it and Space. False from a view that
    // has no keyboard focus to drive (the row is then skipped).
    virtual bool pressByKeyboard(Command command) {
        (void)command;
        return false;
    }
    // Presses keys, written as "F1", "Escape", "Ctrl+W", in the window that came up last (the
    // report or help window while one is open, else the main window). False from a view
    // without a keyboard (the row is then skipped).
    virtual bool pressKeys(const std::string& keys) {
        (void)keys;
        return false;
    }
    // Clicks the heading of a column of the report window. False where there is none.
    virtual bool clickReportHeading(int column) {
        (void)column;
        return false;
    }
    // Types the text into the report window's filter, in place of what it held. False where
    // there is none.
    virtual bool filterReport(const std::string& text) {
        (void)text;
        return false;
    }
    // Ticks (or clears) the report window's "Changes only". False where there is none.
    virtual bool showChangesOnly(bool on) {
        (void)on;
        return false;
    }
    // Opens a file as dropping it on the window (or starting the program with it) does.
    virtual void drop(const std::string& path) = 0;
    // File > Recent files, the entry at the 0-based place.
    virtual void openRecent(std::size_t index) = 0;
    // Closes the window and starts it again on the same settings, as the user's next day
    // does. False from a view that cannot (the row is then skipped).
    virtual bool restart() { return false; }
    // The answers of the next questions and file dialogs, in turn. A question that finds no
    // answer waiting gets its Esc button, a dialog is cancelled; run() reports both.
    virtual void answerNext(Button button) = 0;
    virtual void chooseNext(std::optional<std::string> path) = 0;

    // The state.
    virtual std::string paneText(Pane pane) = 0;
    virtual std::vector<std::size_t> markedLines(Pane pane) = 0;
    // Those of the marked lines shaded apart, as values that change.
    virtual std::vector<std::size_t> changedLines(Pane pane) = 0;
    virtual std::string summary() = 0;
    // The summary's tooltip; nothing from a view whose tooltip the driver cannot read.
    virtual std::optional<std::string> summaryTip() { return std::nullopt; }
    virtual std::string title() = 0;
    virtual std::string clipboard() = 0;
    // File > Recent files as the menu lists them, paths as the window writes them.
    virtual std::vector<std::string> recentFiles() = 0;
    // The check mark of Options > Carry arrays and structures too.
    virtual bool carryChecked() = 0;
    virtual std::map<std::string, std::string> settings() = 0;
    // Every row of the report the window holds (what its report window shows when it is
    // opened, unfiltered, in text order), a line each, cells separated by tabs.
    virtual std::string reportRows() = 0;
    // The message boxes and file dialogs shown since the row began, in order.
    virtual std::vector<SeenMessage> messages() = 0;
    virtual std::vector<SeenDialog> dialogs() = 0;
    // Questions and dialogs that came without an answer waiting, and answers left over.
    virtual std::size_t unansweredQuestions() = 0;
    virtual std::size_t unusedAnswers() = 0;
    // The documents handed to the desktop's viewer, and the note of the help window (empty
    // while it is not shown).
    virtual std::vector<std::string> documentsOpened() = 0;
    virtual std::string helpWindowNote() = 0;
    // The report window's rows as it shows them, in its order: a heading line, then a line
    // per row, cells separated by tabs; empty while it is not open. Nothing from a view
    // without a report window.
    virtual std::optional<std::string> reportWindowText() { return std::nullopt; }
    // The object name of the control that has the focus; nothing from a view without focus.
    virtual std::optional<std::string> focus() = 0;
    // Whether the pane's whole text is selected; nothing from a view without a selection.
    virtual std::optional<bool> wholeTextSelected(Pane pane) {
        (void)pane;
        return std::nullopt;
    }
    // What the wait cursor did since the last call: "" when it was not shown, "shown" when it
    // came and went, "left shown" when it is still up, "taken away more often than shown"
    // when it was. Nothing from a view that does not record it.
    virtual std::optional<std::string> waitCursor() { return std::nullopt; }
    // The texts that undo brings back in the pane, the next one last; nothing from a view
    // whose undo history the driver cannot read.
    virtual std::optional<std::vector<std::string>> undoHistory(Pane pane) {
        (void)pane;
        return std::nullopt;
    }
};

// Everything of the window a user can see, and everything it leaves on the disk, read back
// through a driver. Paths are the row's names (see above).
struct State {
    std::string panes[2];
    std::vector<std::size_t> marks[2];
    std::vector<std::size_t> changed[2]; // among the marks, the lines whose value changes
    std::string summary;
    std::optional<std::string> summaryTip; // nothing from a view whose tip cannot be read
    std::string title;
    std::string clipboard;
    std::string reportRows;
    std::optional<std::string> reportWindow; // nothing from a view without one
    std::vector<std::string> recent;
    bool carryChecked = false;
    std::map<std::string, std::string> settings;
    std::vector<SeenMessage> messages;
    std::vector<SeenDialog> dialogs;
    std::map<std::string, std::string> files;
    std::vector<std::string> documents;
    std::string helpNote;
    // What the wait cursor did during the step; nothing from a view that does not record it.
    std::optional<std::string> waitCursor;
    // The texts undo brings back in each pane; nothing from a view that cannot tell them.
    std::optional<std::vector<std::string>> history[2];
};

// What the user does in one step.
struct Action {
    enum class Kind {
        // The row's setting up, before or between the user's steps: they change files only.
        File,
        Link,
        Remove,
        Help,
        Clipboard, // text: put on the clipboard by another program
        // The user's steps.
        Paste,
        Type,
        Undo,
        Command,
        Drop,
        Recent,
        Answer,
        Choose,
        Keyboard,
        Keys,        // text: the keys
        Heading,     // index: the report column whose heading is clicked
        Filter,      // text: typed into the report window's filter
        ChangesOnly, // on: the report window's "Changes only" ticked or cleared
        Restart,
    };
    Kind kind = Kind::Command;
    Pane pane = Pane::Source;
    std::string name{}; // File, Link, Remove, Drop, Choose: the row's file
    std::string text{}; // File: its bytes; Link: its target; Paste, Type, Keys, Filter
    Command command = Command::Process;
    Button button = Button::Ok; // Answer
    HelpSetup help = HelpSetup::DocumentAndViewer;
    std::size_t index = 0; // Recent, Heading
    bool cancel = false;   // Choose: the dialog is cancelled
    bool on = false;       // ChangesOnly
};

// One change a step makes to the state.
struct Effect {
    enum class Kind {
        PaneText,
        Marked,
        Summary,
        Title,
        Clipboard,
        Messages,   // the message boxes the step brought up, in order
        Dialogs,    // the file dialogs it brought up
        File,       // the row's file `name` now holds `text`
        NoFile,     // the row's file `name` is gone
        Processed,  // the row's file `name` now holds what the filter makes of `source`
        Documents,  // the documents it handed to the viewer: row file names
        HelpNote,   // the help window's note ("" when it closed)
        Report,     // the report window's text (see Driver::reportWindowText)
        ReportRows, // the report the window holds (see Driver::reportRows)
        Recent,     // File > Recent files, and the list kept in the settings
        Carry,      // the carry option's check mark, and its setting
        Setting,    // the setting `name` is `text`
        Busy,       // the wait cursor came up while the step worked, and went again
        Undoable,   // `pane`'s text before the step is the next one undo brings back
        NewHistory, // `pane` starts a new undo history: undo brings nothing back
        Focus,      // checked by itself: the state holds no focus
        Selected,   // checked by itself: the whole text of `pane` is selected
        Several,    // all of `parts`
    };
    Kind kind = Kind::Summary;
    Pane pane = Pane::Result;
    std::string name{};
    std::string text{};
    std::vector<std::size_t> lines{};    // Marked (0-based)
    std::vector<std::size_t> changed{};  // Marked: those of `lines` whose value changes
    std::vector<SeenMessage> messages{}; // Messages
    std::vector<SeenDialog> dialogs{};   // Dialogs
    std::vector<std::string> names{};    // Documents, Recent: row file names
    std::string source{};                // Processed: the file processed
    bool on = false;                     // Processed: with arrays and structures; Carry
    std::vector<Effect> parts{};         // Several
};

// A step of a row: what the user does, then what it changes.
struct Step {
    Action does;
    std::vector<Effect> then{};
};

struct Row {
    std::string name;
    std::vector<Step> steps;
};

// The table.
const std::vector<Row>& rows();

// What run() found.
struct Outcome {
    bool skipped = false;              // the platform cannot set the row up
    std::vector<std::string> failures; // one line per observable that differed after a step
};

// Plays the row on the driver, step by step, and compares the whole state after each.
Outcome run(const Row& row, Driver& driver);

// The row's name as a test runner's identifier: its place, then its words joined in
// CamelCase ("3_CopyConfirmsTheResult").
std::string identifierOf(const Row& row, std::size_t place);

} // namespace workbench::actions
