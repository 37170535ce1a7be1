// One table of user actions, run against every view of the main window.
//
// A row is a short script of what a user does (paste, type, open, process, clear, copy, save
// answering the questions asked, undo, toggle the carry option, help) and the effects that
// must follow (the panes' texts, the marked lines, the summary, the title, the clipboard, the
// messages shown, the bytes saved). Each view implements a Driver that performs the steps
// through its own controls; run() plays a row on it and lists what differed.
//
// In the texts of a row, {NAME} stands for the path of the row's file NAME as messages show
// it, and a file to choose in a dialog is given by its NAME.
#pragma once

#include "view.h"

#include <cstddef>
#include <deque>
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

// A message box the user saw, and the button that closed it.
struct SeenMessage {
    std::string title;
    std::string text;
    Button answer = Button::Ok;
};

// What a driver answers for the user: the buttons and files lined up by answerNext() and
// chooseNext(), handed out in turn to the questions and file dialogs the row meets, and the
// message boxes seen. Each view's driver keeps one.
class Answers {
  public:
    void answerNext(Button button);
    void chooseNext(std::optional<std::string> path);

    // A message box with a single OK button.
    void told(const Message& message);
    // The button lined up next; a question that finds none gets its Esc button.
    Button ask(const Message& message);
    // The file lined up next; a dialog that finds none is cancelled.
    std::optional<std::string> choose();

    const std::vector<SeenMessage>& seen() const { return seen_; }
    // Questions and dialogs that found no answer waiting, and answers left over.
    std::size_t unanswered() const { return unanswered_; }
    std::size_t unused() const { return buttons_.size() + paths_.size(); }

  private:
    std::deque<Button> buttons_;
    std::deque<std::optional<std::string>> paths_;
    std::vector<SeenMessage> seen_;
    std::size_t unanswered_ = 0;
};

// How the help document is found on the desktop of a row.
enum class HelpSetup {
    DocumentAndViewer, // the guide is there and the desktop opens it
    NoDocument,        // the guide is in none of the folders searched
    NoViewer,          // the desktop knows no program for PDF files
    ViewerFails,       // the desktop fails to open the guide
};

// A view of the main window, driven as a user drives it.
class Driver {
  public:
    virtual ~Driver() = default;

    // The row's files, in a folder of the driver's own, made before the steps run.
    virtual void makeFile(const std::string& name, const std::string& bytes) = 0;
    // A symbolic link NAME to the file TARGET; false where the platform cannot make one (the
    // row is then skipped).
    virtual bool makeLink(const std::string& name, const std::string& target) = 0;
    // The bytes of a row's file now, or nothing when there is none.
    virtual std::optional<std::string> fileBytes(const std::string& name) = 0;
    // The path of a row's file as the window's dialogs return it, and as its messages show it.
    virtual std::string pathOf(const std::string& name) = 0;
    virtual std::string shownPathOf(const std::string& name) = 0;
    virtual void setHelp(HelpSetup setup) = 0;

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
    // Opens a file as dropping it on the window (or starting the program with it) does.
    virtual void drop(const std::string& path) = 0;
    // File > Recent files, the entry at the 0-based place.
    virtual void openRecent(std::size_t index) = 0;
    // The answers of the next questions and file dialogs, in turn. A question that finds no
    // answer waiting gets its Esc button, a dialog is cancelled; run() reports both.
    virtual void answerNext(Button button) = 0;
    virtual void chooseNext(std::optional<std::string> path) = 0;

    // The effects.
    virtual std::string paneText(Pane pane) = 0;
    virtual std::vector<std::size_t> markedLines(Pane pane) = 0;
    virtual std::string summary() = 0;
    virtual std::string title() = 0;
    virtual std::string clipboard() = 0;
    // The message boxes shown since the row began, in order.
    virtual std::vector<SeenMessage> messages() = 0;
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
};

// One step of a row.
struct Step {
    enum class Kind {
        File,
        Link,
        Help,
        Paste,
        Type,
        Undo,
        Command,
        Drop,
        Recent,
        Answer,
        Choose,
        Keyboard,
        Keys,    // text: the keys
        Heading, // index: the report column whose heading is clicked
    };
    Kind kind = Kind::Command;
    Pane pane = Pane::Source;
    std::string name; // File, Link, Drop, Choose: the row's file
    std::string text; // File: its bytes; Link: its target; Paste, Type: the text
    Command command = Command::Process;
    Button button = Button::Ok; // Answer
    HelpSetup help = HelpSetup::DocumentAndViewer;
    std::size_t index = 0; // Recent
    bool cancel = false;   // Choose: the dialog is cancelled
};

// One effect a row expects after its steps.
struct Effect {
    enum class Kind {
        PaneText,
        Marked,
        Summary,
        Title,
        Clipboard,
        Messages,
        File,
        NoFile,
        Documents,
        HelpNote,
        Focus,
        Processed, // the row's file `name` holds what the filter makes of the file `source`
        Report,    // text: the report window's text (see Driver::reportWindowText)
    };
    Kind kind = Kind::Summary;
    Pane pane = Pane::Result;
    std::string name;                   // File, NoFile: the row's file; Focus: the control
    std::string text;                   // PaneText, Summary, Title, Clipboard, File, HelpNote
    std::vector<std::size_t> lines;     // Marked (0-based)
    std::vector<SeenMessage> messages;  // Messages
    std::vector<std::string> documents; // Documents: row file names
    std::string source;                 // Processed: the file processed
    bool carryAll = false;              // Processed: with arrays and structures
};

struct Row {
    std::string name;
    std::vector<Step> steps;
    std::vector<Effect> effects;
};

// The table.
const std::vector<Row>& rows();

// What run() found.
struct Outcome {
    bool skipped = false;              // the platform cannot set the row up
    std::vector<std::string> failures; // one line per effect that differed
};

// Plays the row on the driver and compares the effects.
Outcome run(const Row& row, Driver& driver);

// The row's name as a test runner's identifier: its place, then its words joined in
// CamelCase ("3_CopyConfirmsTheResult").
std::string identifierOf(const Row& row, std::size_t place);

} // namespace workbench::actions
