// The rows of the table of user actions: each step of a row with what it changes.
#include "action_table.h"
#include "datablock.h"
#include "report_table.h"

namespace workbench::actions {

namespace {

// What a user does.
Action fileStep(std::string name, std::string bytes) {
    // The bytes are the file's exact content, so a row spells out CR LF, a byte order mark or a
    // single Windows-1252 byte itself. Content with a NUL in it must come as a std::string built
    // with its length, as the picture.awl row does with 16, because a plain literal would end at
    // the first NUL. Here and in the helpers below, designated initialisers must follow the order
    // in which Action declares its members; a member left out keeps its default.
    return {.kind = Action::Kind::File, .name = std::move(name), .text = std::move(bytes)};
}
Action linkStep(std::string name, std::string target) {
    return {.kind = Action::Kind::Link, .name = std::move(name), .text = std::move(target)};
}
// Used between the user's steps to change the disk behind the window's back: the row on a recent
// file that is gone opens conveyor.awl, then mixer.awl, removes the first and picks it from the
// menu.
Action removeStep(std::string name) {
    return {.kind = Action::Kind::Remove, .name = std::move(name)};
}
// Must stand before the step that asks for help, by menu or by F1, since it decides which of the
// four outcomes of HelpSetup that step meets. A file step is not needed for the guide; the rows
// name it as "help/vardimo.pdf".
Action helpStep(HelpSetup setup) {
    return {.kind = Action::Kind::Help, .help = setup};
}
// Gives a later copy something to overwrite. In the row that copies an empty result, the copy step
// names no clipboard effect, so this text must still be there afterwards.
Action clipboardHolds(std::string text) {
    return {.kind = Action::Kind::Clipboard, .text = std::move(text)};
}
// Replaces what the pane held. The rows do not repeat the new pane text as an effect after a paste
// or after typing; they name what follows from it, such as summaryIs(staleSummary) when a
// processed source is replaced.
Action paste(Pane pane, std::string text) {
    return {.kind = Action::Kind::Paste, .pane = pane, .text = std::move(text)};
}
// Adds at the end of the pane, so where the text ends matters: after a text that ends in a line
// break, "x" becomes a new last line without a break of its own, and a saved file then ends in "x"
// with no CR LF behind it.
Action type(Pane pane, std::string text) {
    return {.kind = Action::Kind::Type, .pane = pane, .text = std::move(text)};
}
// Unlike a paste, an undo has its resulting text named by the row. An undo with an empty effect
// list claims that nothing happens, as in the row that undoes right after opening a file.
Action undo(Pane pane) {
    return {.kind = Action::Kind::Undo, .pane = pane};
}
// Open and Save may bring up a file dialog, and Copy, Save and Open may ask a question. The
// answers to these have to be lined up by choose(), cancelDialog() or answer() in steps before the
// click, because the click runs through to its end within one step.
Action click(Command command) {
    return {.kind = Action::Kind::Command, .command = command};
}
// Names the same Command as click() but reaches the button with Tab and Space, so the row can also
// check where the focus is afterwards. A driver without keyboard focus answers false and the row
// is skipped.
Action keyboard(Command command) {
    return {.kind = Action::Kind::Keyboard, .command = command};
}
// The keys go to the window that came up last, so their meaning depends on the steps before:
// "Escape" after "F1" closes the help window, and "Ctrl+W" after "F6" closes the report rather
// than the main window.
Action keys(std::string keys) {
    return {.kind = Action::Kind::Keys, .text = std::move(keys)};
}
// The column shares the `index` member with recent(), hence the cast from int to std::size_t. Pass
// one of ReportTable's column constants; a negative number would turn into a huge index. The
// report window has to be open, so the rows press F6 first.
Action heading(int column) {
    return {.kind = Action::Kind::Heading, .index = static_cast<std::size_t>(column)};
}
// Takes the place of the filter's earlier text instead of adding to it, so filterTyped("") is how
// a row shows the hidden rows again. It works together with changesOnly(): a report row has to
// pass both to be shown.
Action filterTyped(std::string text) {
    return {.kind = Action::Kind::Filter, .text = std::move(text)};
}
// States the wanted position of the tick and does not flip it, so repeating the step with the same
// value asks for no change. The tick outlives a run of "process DB": the next report comes up
// filtered as well.
Action changesOnly(bool on) {
    return {.kind = Action::Kind::ChangesOnly, .on = on};
}
// Takes the file's name in the row's folder. The file need not exist: the row on a file that
// cannot be read drops "missing.awl" without making it. A drop that meets unsaved text in the
// source pane asks first, so an answer has to be waiting.
Action drop(std::string name) {
    return {.kind = Action::Kind::Drop, .name = std::move(name)};
}
Action recent(std::size_t index) {
    return {.kind = Action::Kind::Recent, .index = index};
}
// The rows expect an empty source pane and the bare window title afterwards. They name no effect
// for the recent files, the carry option or the last folder, which claims that these come through
// the restart unchanged.
Action restart() {
    return {.kind = Action::Kind::Restart};
}
// Lines up one button for a later question. Buttons and files wait in two separate queues, so only
// the order within each kind matters: the row that answers No to replacing out.awl queues out.awl,
// No, other.awl, and the single Save after them takes the files in turn and the button between
// them. An answer that no question takes is counted as left over.
Action answer(Button button) {
    return {.kind = Action::Kind::Answer, .button = button};
}
// Lines up one file for a later dialog. A save that refuses the first choice opens its dialog
// again, so such a row queues two files, for example link.awl and then out.awl, before its one
// Save step.
Action choose(std::string name) {
    return {.kind = Action::Kind::Choose, .name = std::move(name)};
}
// The flag is what tells a cancelled dialog from a chosen file; the name stays empty. A dialog
// with nothing waiting is cancelled too, but counts as unanswered, so a row that means to cancel
// has to say so with this step.
Action cancelDialog() {
    return {.kind = Action::Kind::Choose, .cancel = true};
}

// ... and what it changes.
Effect paneIs(Pane pane, std::string text) {
    // The text is the whole content of the pane, not a part to look for, with LF line ends and in
    // UTF-8 whatever the opened file uses.
    return {.kind = Effect::Kind::PaneText, .pane = pane, .text = std::move(text)};
}
// The lines that took a value, and those of them whose value changes (in a second shade).
Effect markedAre(std::vector<std::size_t> lines, std::vector<std::size_t> changed) {
    return {.kind = Effect::Kind::Marked, .lines = std::move(lines), .changed = std::move(changed)};
}
// ... every one of them a value that changes.
Effect markedAre(const std::vector<std::size_t>& lines) {
    // Two copies of the same list go to the overload above. markedAre({}) therefore means no marks
    // at all, while markedAre({2, 3}, {}) means two marked lines of which none changes its value.
    return markedAre(lines, lines);
}
// The summary is compared as a whole, with any sentences in front of the counts. Where they meet
// in the rows, the order is: out of date, "Saved as", arrays and structures carried, then the
// counts. An empty text stands for a summary that says nothing.
Effect summaryIs(std::string text) {
    return {.kind = Effect::Kind::Summary, .text = std::move(text)};
}
// Covers the file name, encoding, line endings and the word "edited" in one string, so a step that
// changes any one of them has to give the complete new title.
Effect titleIs(std::string text) {
    return {.kind = Effect::Kind::Title, .text = std::move(text)};
}
// Named where a copy goes through. A row whose copy is cancelled or finds an empty result leaves
// it out, which makes the runner check that the clipboard still holds its earlier text.
Effect clipboardIs(std::string text) {
    return {.kind = Effect::Kind::Clipboard, .text = std::move(text)};
}
// Lists the boxes of this one step in the order they came up, not those since the row began. A
// copy that first asks about an old result gives two: the question with the button that answered
// it, then the confirmation.
Effect messagesAre(std::vector<SeenMessage> messages) {
    return {.kind = Effect::Kind::Messages, .messages = std::move(messages)};
}
// Holds one entry for each time a dialog was shown. A save whose first choice is refused has two,
// and the second starts at the refused name: saveAt("conveyor.processed.awl"), then
// saveAt("link.awl").
Effect dialogsAre(std::vector<SeenDialog> dialogs) {
    return {.kind = Effect::Kind::Dialogs, .dialogs = std::move(dialogs)};
}
// The bytes are compared as they are on the disk, so this is the effect for saved text that was
// edited in a pane: the expected string holds the file's own encoding and line endings, such as
// \xFC and \r\n for a line typed with a two-byte character and \n.
Effect fileHolds(std::string name, std::string bytes) {
    return {.kind = Effect::Kind::File, .name = std::move(name), .text = std::move(bytes)};
}
// The expected bytes are worked out from the row's file `source` by the filter, not written in the
// row. That fits a result saved unedited; edited text needs fileHolds(). `carryAll` has to match
// the carry option in force when the result was made, as in the mixer.awl row that switches the
// option on and passes true.
Effect holdsProcessed(std::string name, std::string source, bool carryAll = false) {
    return {.kind = Effect::Kind::Processed,
            .name = std::move(name),
            .source = std::move(source),
            .on = carryAll};
}
// Counts a document as soon as it is handed to the viewer. The row with a failing viewer therefore
// expects both the document here and a note in the help window.
Effect documentsAre(std::vector<std::string> names) {
    return {.kind = Effect::Kind::Documents, .names = std::move(names)};
}
// A text means the help window is up with that note; an empty one means it has closed. When the
// desktop's viewer takes the guide, the row leaves this effect out, so the note has to stay empty.
Effect helpNoteIs(std::string text) {
    return {.kind = Effect::Kind::HelpNote, .text = std::move(text)};
}
// What the open report window shows: the heading line, then the rows left by its filters in its
// sort order. Empty once it closes. A run of "process DB" with the window open has to name this as
// well as reportIs().
Effect reportShows(std::string text) {
    return {.kind = Effect::Kind::Report, .text = std::move(text)};
}
// The report the window holds, without a heading and untouched by sorting or filters. It exists
// whether or not the report window is open, so each run that gives a new report names it. The text
// is empty after a run that finds no data block.
Effect reportIs(std::string rows) {
    return {.kind = Effect::Kind::ReportRows, .text = std::move(rows)};
}
// The complete list, latest first, which also stands for the list kept in the settings. Opening a
// file that is in the list already moves it: {b.awl, a.awl} becomes {a.awl, b.awl} when a.awl is
// opened again.
Effect recentAre(std::vector<std::string> names) {
    return {.kind = Effect::Kind::Recent, .names = std::move(names)};
}
// One effect for both the check mark and the stored setting, so a toggle that changes only one of
// them fails the row.
Effect carryIs(bool on) {
    return {.kind = Effect::Kind::Carry, .on = on};
}
// The setting's name comes from the settings table, so the rows follow a change of the key. "." is
// the row's own folder and "plant" a subfolder of it. The next open dialog starts in this folder,
// also after a restart.
Effect lastFolderIs(std::string folder) {
    return {.kind = Effect::Kind::Setting,
            .name = std::string(settings::lastFolder.name),
            .text = std::move(folder)};
}
// The control's object name goes into `name`, not `text`. Focus is no part of State, so it is
// looked at only where a step asks for it; a step that leaves this out says nothing about where
// the focus went.
Effect focusIs(std::string control) {
    return {.kind = Effect::Kind::Focus, .name = std::move(control)};
}
// Like the focus, the selection is checked only where it is named. The row that copies an
// unedited, current result asks for it; the other copy rows make no claim about the selection.
Effect wholeResultSelected() {
    return {.kind = Effect::Kind::Selected, .pane = Pane::Result};
}
// Lets a helper that returns one Effect stand for a group, so a step can be written as {runs(),
// processesPasted()} with the shared parts kept in one place.
Effect all(std::vector<Effect> parts) {
    return {.kind = Effect::Kind::Several, .parts = std::move(parts)};
}
// The step shows the wait cursor while it reads, decodes, processes or writes a text.
Effect busyShown() {
    // Rows name it for opening a file even when the file turns out unreadable or the user then
    // answers No, because the file is read before that. A save refused for a character its
    // encoding cannot hold leaves it out, and so does one whose question about an old result is
    // cancelled; a save that reaches its dialog names it even if nothing is written.
    return {.kind = Effect::Kind::Busy};
}
// Undo in the pane brings back the text it had before the step.
Effect undoable(Pane pane) {
    // Needs no text of its own: what undo has to bring back is the pane's text in the state before
    // the step. The row usually proves it again with an undo step that names the same text.
    return {.kind = Effect::Kind::Undoable, .pane = pane};
}
// The pane's undo history starts anew: undo brings back nothing from before the step.
Effect newHistory(Pane pane) {
    // The counterpart of undoable(): clearing a pane can be undone, while opening a file and
    // running "process DB" start afresh. It is the reason why the question before opening a file
    // says that the text cannot be brought back.
    return {.kind = Effect::Kind::NewHistory, .pane = pane};
}
// A run of "process DB": it works under the wait cursor, and its result starts the result
// pane's undo history.
Effect runs() {
    // Says nothing about the result itself, so it also fits a run that makes the same text again:
    // the row that processes twice names runs() and a summary without the "Saved as" sentence, and
    // the pane, marks and report must stay as they were.
    return all({busyShown(), newHistory(Pane::Result)});
}

// `folder` is "~" until a file has been opened, and afterwards the folder of the last one. A
// cancelled dialog is recorded all the same, so its step still names this.
SeenDialog openAt(std::string folder) {
    return {.save = false, .start = std::move(folder)};
}
// `file` is the suggestion the dialog opens with. For a result made from conveyor.awl it is
// "conveyor.processed.awl" beside the source; for pasted or typed text it is "~/processed.awl";
// when the dialog comes back, it is the name just refused.
SeenDialog saveAt(std::string file) {
    return {.save = true, .start = std::move(file)};
}

// The message boxes, with their icons and buttons.
SeenMessage informs(std::string title, std::string text) {
    // The last string holds the icon as well as the button, so a box that changes from information
    // to warning fails a row even when its words stay the same.
    return {std::move(title), std::move(text), Button::Ok, "Information: OK"};
}
// Differs from informs() in the icon alone. The rows use it where something asked for could not be
// done: a file not read or written, a character the encoding lacks, or a save onto the result's
// own source.
SeenMessage warns(std::string title, std::string text) {
    return {std::move(title), std::move(text), Button::Ok, "Warning: OK"};
}
// Both Enter and Esc stand for No, so a key pressed without reading neither overwrites a file nor
// throws text away. `answer` is the button the row lined up, and it has to agree with the answer()
// step before it.
SeenMessage yesNo(std::string title, std::string text, Button answer) {
    return {std::move(title), std::move(text), answer, "Question: &Yes, &No; Enter No, Esc No"};
}

// This and the next name are what the rows pass to paste(), type(), undo() and paneIs(). They are
// declared below holdsProcessed(), which has a parameter called `source` too.
constexpr Pane source = Pane::Source;
constexpr Pane result = Pane::Result;
// More than a caption: staleBox() and staleOptionBox() compare their title with this string to
// choose between "&Save anyway" and "&Copy anyway". A box for a save has to be built with this
// constant, or it expects the wrong button.
const std::string saveTitle = "Save processed text as";

// A data block as a pane holds it, before and after "process DB".
const std::string pasted = "DATA_BLOCK DB 1\n"
                           "  STRUCT\n"
                           "   Speed : INT ;\t//belt\n"
                           "   Ramp : TIME ;\n"
                           "   Tab : ARRAY [1..2] OF INT ;\n"
                           "  END_STRUCT ;\n"
                           "BEGIN\n"
                           "   Speed := 1450;\n"
                           "   Ramp := T#2S;\n"
                           "   Tab[1] := 3;\n"
                           "   Tab[2] := 4;\n"
                           "END_DATA_BLOCK\n";
// The filter writes each value into the declaration and leaves the assignments below BEGIN alone.
// "Speed : INT ;" becomes "Speed : INT := 1450; " with the tab and the comment kept behind it, and
// Ramp's line ends in a space. No line is added or removed, so marks and report lines fit both
// texts. Tab is an array and stays as it was while the carry option is off.
const std::string processed = "DATA_BLOCK DB 1\n"
                              "  STRUCT\n"
                              "   Speed : INT := 1450; \t//belt\n"
                              "   Ramp : TIME := T#2S; \n"
                              "   Tab : ARRAY [1..2] OF INT ;\n"
                              "  END_STRUCT ;\n"
                              "BEGIN\n"
                              "   Speed := 1450;\n"
                              "   Ramp := T#2S;\n"
                              "   Tab[1] := 3;\n"
                              "   Tab[2] := 4;\n"
                              "END_DATA_BLOCK\n";
// Differs from `processed` in one line: the values of Tab[1] and Tab[2] are gathered into "Tab :
// ARRAY [1..2] OF INT := 3, 4; ". That is why runs with the carry option mark the lines {2, 3, 4}
// instead of {2, 3}.
const std::string processedCarryingAll = "DATA_BLOCK DB 1\n"
                                         "  STRUCT\n"
                                         "   Speed : INT := 1450; \t//belt\n"
                                         "   Ramp : TIME := T#2S; \n"
                                         "   Tab : ARRAY [1..2] OF INT := 3, 4; \n"
                                         "  END_STRUCT ;\n"
                                         "BEGIN\n"
                                         "   Speed := 1450;\n"
                                         "   Ramp := T#2S;\n"
                                         "   Tab[1] := 3;\n"
                                         "   Tab[2] := 4;\n"
                                         "END_DATA_BLOCK\n";
// Speed and Ramp are the two values applied, and both change because neither had a value declared;
// Tab[1] and Tab[2] are the two kept. The part from the seventh character on is also the outcome
// in the block's report row, so "DB 1: " has to stay six characters long for substr(6).
const std::string summary = "DB 1: 2 values applied, 2 change; 2 assignments kept as declared "
                            "(2 array elements)";
// The text in front is put before a summary that otherwise stays word for word, which is how an
// undo back to the processed source can return to `summary`.
const std::string staleSummary =
    "Out of date, the source has changed since \"process DB\": " + summary;
// For a source that is unchanged while the carry option differs from the one the result was made
// with. Toggling the option back gives `summary` again without a new run.
const std::string staleOptionSummary =
    "Out of date, made with the other setting of \"Carry arrays and structures too\": " + summary;
// Three values now, as the whole array counts as one beside Speed and Ramp. The report's block row
// takes this text from position 41: 35 characters for the first sentence with its space and 6 for
// "DB 1: ", which leaves "3 values applied, 3 change". Changing the first sentence means changing
// that number.
const std::string carriedSummary =
    "Arrays and structures carried too. DB 1: 3 values applied, 3 change";

// The rows of a report: a block's, a value applied and an assignment kept as declared.
std::string blockRowOf(int line, const std::string& block, const std::string& outcome) {
    // Six cells, as in the heading: after the line and the block come four tabs in a row, which
    // leave Member, Before and After empty. `outcome` is the block's summary without its name.
    return std::to_string(line) + "\t" + block + "\t\t\t\t" + outcome + "\n";
}
// `line` is the line of the assignment below BEGIN, counted from 1, not that of the declaration
// that is rewritten. `before` reads "none (0)" for a member declared without a value, with the
// default of its type in brackets, and otherwise the declared value as written. Pass "same value"
// as the outcome when both are equal.
std::string appliedRow(int line, const std::string& block, const std::string& member,
                       const std::string& before, const std::string& after,
                       const std::string& outcome = "changes") {
    // The default outcome "changes" is also what the report window's "Changes only" goes by in the
    // rows: a row with "same value" disappears under it.
    return std::to_string(line) + "\t" + block + "\t" + member + "\t" + before + "\t" + after +
           "\t" + outcome + "\n";
}
// `target` is the left side of the assignment as written, such as "Tab[1]", and stands in the
// Member column. The report gives one row for each kept assignment, while the summary only counts
// them by reason.
std::string keptRow(int line, const std::string& block, const std::string& target,
                    const std::string& reason) {
    // Before and After stay empty because nothing was written into the declaration. The reason
    // stands inside the brackets of the outcome, so a filter for "(ARRAY" finds these rows and not
    // the block's own, which has "(2 array".
    return std::to_string(line) + "\t" + block + "\t" + target + "\t\t\tkept as declared (" +
           reason + ")\n";
}

// The report of `pasted`, its block starting on line `first`.
std::string pastedRows(int first = 1) {
    return blockRowOf(first, "DB 1", summary.substr(6)) +
           appliedRow(first + 7, "DB 1", "Speed", "none (0)", "1450") +
           appliedRow(first + 8, "DB 1", "Ramp", "none (T#0MS)", "T#2S") +
           keptRow(first + 9, "DB 1", "Tab[1]", "array element") +
           keptRow(first + 10, "DB 1", "Tab[2]", "array element");
}
// ... with arrays and structures carried: the array, then each element that changes.
const std::string carriedRows = blockRowOf(1, "DB 1", carriedSummary.substr(41)) +
                                appliedRow(5, "DB 1", "Tab", "none", "3, 4") +
                                appliedRow(8, "DB 1", "Speed", "none (0)", "1450") +
                                appliedRow(9, "DB 1", "Ramp", "none (T#0MS)", "T#2S") +
                                appliedRow(10, "DB 1", "Tab[1]", "none (0)", "3") +
                                appliedRow(11, "DB 1", "Tab[2]", "none (0)", "4");
// Six titles for the six cells of a row. The heading line stays when a filter hides everything, so
// a report with no matching row is this line alone, not an empty text.
const std::string reportHeading = "Line\tBlock\tMember\tBefore\tAfter\tWhat happened\n";
// From here to keptTab2 the rows of the `pasted` report stand one by one, for the steps that
// expect them filtered or in another order. They repeat what pastedRows() builds with `first` at 1
// and have to stay equal to it.
const std::string blockRow = blockRowOf(1, "DB 1", summary.substr(6));
// The part after the type is empty in the declaration, hence "none (0)" for an INT. A filter for
// "speed" leaves this row alone under the heading.
const std::string appliedSpeed = appliedRow(8, "DB 1", "Speed", "none (0)", "1450");
// The default of a TIME is written in its own notation, T#0MS. With "Changes only" ticked, this
// row and the one for Speed are what is left of the report.
const std::string appliedRamp = appliedRow(9, "DB 1", "Ramp", "none (T#0MS)", "T#2S");
// Shares its outcome text with the next row, so a sort by outcome or a filter for the array reason
// cannot tell the two apart, and they have to stay in text order.
const std::string keptTab1 = keptRow(10, "DB 1", "Tab[1]", "array element");
// The last row of the report, and so the first one after a second click on the Line heading.
// "TAB[2" finds it and not Tab[1].
const std::string keptTab2 = keptRow(11, "DB 1", "Tab[2]", "array element");
// What the window shows when it is opened: all rows in text order. It has to be defined after the
// heading and after `summary`, which pastedRows() reads, since constants in a file are initialised
// from top to bottom.
const std::string reportText = reportHeading + pastedRows();

// "process DB" on `pasted`.
Effect processesPasted() {
    // Leaves out runs(), so the same effects also describe an undo that brings a cleared result
    // back, where no run takes place. The row that edits the source in between adds
    // summaryIs(staleSummary) behind it, which takes the place of the summary given here.
    return all(
        {paneIs(result, processed), markedAre({2, 3}), summaryIs(summary), reportIs(pastedRows())});
}
// The result, its marks, summary and report gone, undoably.
Effect resultGoes() {
    // The four visible parts go together because marks, summary and report describe the text that
    // has gone. Also used when opening another file clears an old result. For a result typed by
    // hand there are no marks or summary to lose, so that row names just the empty pane and
    // undoable().
    return all({paneIs(result, ""), markedAre({}), summaryIs(""), reportIs(""), undoable(result)});
}

// The same block as files: STEP 7's Windows-1252 with CR LF, a comment beyond ASCII.
const std::string conveyorFile = "DATA_BLOCK DB 7\r\n"
                                 "  STRUCT\r\n"
                                 "   Speed : INT ;\t//F\xF6rderband\r\n"
                                 "   Ramp : TIME ;\r\n"
                                 "  END_STRUCT ;\r\n"
                                 "BEGIN\r\n"
                                 "   Speed := 1450;\r\n"
                                 "   Ramp := T#2S;\r\n"
                                 "END_DATA_BLOCK\r\n";
// The pane's form of the file: LF instead of CR LF, and the byte \xF6 turned into the UTF-8 form
// of the same letter. Saving has to turn both back.
const std::string conveyorText = "DATA_BLOCK DB 7\n  STRUCT\n   Speed : INT ;\t//Förderband\n"
                                 "   Ramp : TIME ;\n  END_STRUCT ;\nBEGIN\n   Speed := 1450;\n"
                                 "   Ramp := T#2S;\nEND_DATA_BLOCK\n";
const std::string conveyorProcessed =
    "DATA_BLOCK DB 7\n  STRUCT\n   Speed : INT := 1450; \t//Förderband\n"
    "   Ramp : TIME := T#2S; \n  END_STRUCT ;\nBEGIN\n   Speed := 1450;\n"
    "   Ramp := T#2S;\nEND_DATA_BLOCK\n";
// Nothing is kept here, so the part behind the semicolon is missing altogether. "DB 7: " is again
// six characters, which the block's report row relies on.
const std::string conveyorSummary = "DB 7: 2 values applied, 2 change";
// Appears after an edit of the source, and also after another file has been opened and the old
// result brought back by undo, since the source pane then holds a different text.
const std::string staleConveyorSummary =
    "Out of date, the source has changed since \"process DB\": " + conveyorSummary;
const std::string conveyorRows = blockRowOf(1, "DB 7", conveyorSummary.substr(6)) +
                                 appliedRow(7, "DB 7", "Speed", "none (0)", "1450") +
                                 appliedRow(8, "DB 7", "Ramp", "none (T#0MS)", "T#2S");
// ... and a TIA Portal export: UTF-8 with a byte order mark and LF.
const std::string mixerFile = "\xEF\xBB\xBF"
                              "DATA_BLOCK \"Mixer\"\n"
                              "  VAR\n"
                              "   Level : REAL ;\t//F\xC3\xBCllstand\n"
                              "  END_VAR\n"
                              "BEGIN\n"
                              "   Level := 2.5;\n"
                              "END_DATA_BLOCK\n";
// The byte order mark does not appear in the pane, although the file starts with it; it lives on
// in the title and is written again on saving.
const std::string mixerText = "DATA_BLOCK \"Mixer\"\n  VAR\n   Level : REAL ;\t//Füllstand\n"
                              "  END_VAR\nBEGIN\n   Level := 2.5;\nEND_DATA_BLOCK\n";
// A VAR section is handled like a STRUCT: the value goes between the type and the comment, "Level
// : REAL := 2.5; ". One line is rewritten, so the mark is {2}.
const std::string mixerProcessed = "DATA_BLOCK \"Mixer\"\n  VAR\n   Level : REAL := 2.5; "
                                   "\t//Füllstand\n  END_VAR\nBEGIN\n   Level := 2.5;\n"
                                   "END_DATA_BLOCK\n";
// One value gives the singular forms "1 value" and "1 changes", where two give "2 values" and "2
// change". The quotes around the block's name belong to the summary.
const std::string mixerSummary = "\"Mixer\": 1 value applied, 1 changes";
// The outcome is written out instead of being cut from mixerSummary, as the name with its quotes,
// colon and space is nine characters long and substr(6) would leave a piece of it. The default of
// a REAL reads 0.0. The row that carries arrays too expects the same report, since this block has
// none.
const std::string mixerRows = blockRowOf(1, "\"Mixer\"", "1 value applied, 1 changes") +
                              appliedRow(6, "\"Mixer\"", "Level", "none (0.0)", "2.5");
// Shows the file's name without its folder: the row that opens plant/conveyor.awl expects this
// very title. The encoding and the line endings are the ones a save will use.
const std::string conveyorTitle = "QUENLOW Vardimo - conveyor.awl (Windows-1252, CRLF)";
// The mark "edited" joins the list in the brackets and follows the text, not the keystrokes: an
// undo back to the file's text returns to conveyorTitle, and another file then opens without a
// question.
const std::string conveyorEditedTitle =
    "QUENLOW Vardimo - conveyor.awl (Windows-1252, CRLF, edited)";
// The byte order mark is part of the encoding's name, because a file saved from this source gets
// one as well.
const std::string mixerTitle = "QUENLOW Vardimo - mixer.awl (UTF-8 with BOM, LF)";
// Appears after typing into the source pane. Opening another file from here asks first, and the
// question speaks of "your edits of mixer.awl".
const std::string mixerEditedTitle = "QUENLOW Vardimo - mixer.awl (UTF-8 with BOM, LF, edited)";

// A file opened: its text in the source pane, its name in the title, first of the recent
// files, its folder the one the next dialog starts in.
Effect opens(std::string text, std::string title, std::vector<std::string> recentFiles) {
    // Holds for a file lying directly in the row's folder, since the last folder is fixed at ".";
    // the row with plant/conveyor.awl writes its effects out instead. The wait cursor, any
    // question and a result that goes are not included and have to be named beside it.
    return all({paneIs(source, std::move(text)), titleIs(std::move(title)),
                recentAre(std::move(recentFiles)), lastFolderIs("."), newHistory(source)});
}
// Used after a run and after an undo that brings the result back. In the latter case the "Saved
// as" sentence stays away even if the result had been saved before it was cleared.
Effect processesConveyor() {
    return all({paneIs(result, conveyorProcessed), markedAre({2, 3}), summaryIs(conveyorSummary),
                reportIs(conveyorRows)});
}

// Comes last in a step's messages, after any question about an old result.
SeenMessage copiedBox() {
    // "Plain" is a box without an icon, unlike the one for an empty result, which informs()
    // describes. The text is the same whether the result is current, edited by hand or copied
    // although out of date.
    return {"clipboard", "Processed text has been copied to the clipboard.", Button::Ok,
            "Plain: OK"};
}
// Comes up for Copy and for Save when the source has changed since the run. `answer` decides what
// the row expects next: ProcessFirst runs "process DB" and goes on with the new result, GoOn takes
// the old one, Cancel leaves everything as it was.
SeenMessage staleBox(const std::string& title, Button answer) {
    // Enter and Esc are given as names of Button values, ProcessFirst and Cancel, not as captions.
    // The std::string around the first piece is needed because two plain literals cannot be joined
    // with +.
    return {title,
            "The processed text is out of date: the source has changed since \"process "
            "DB\".\n\nProcess the source now, or go on with the text as it is?",
            answer,
            std::string("Question: &Process now, ") +
                (title == saveTitle ? "&Save anyway" : "&Copy anyway") +
                ", Cancel; Enter ProcessFirst, Esc Cancel"};
}
// Asked when the chosen file exists and is not the result's own source. After No the save dialog
// comes back and starts at the name just declined; after Yes the file is written.
SeenMessage replaceBox(const std::string& name, Button answer) {
    // The braces make the runner put in the path as messages show it, so a row does not depend on
    // where the driver keeps its folder.
    return yesNo(saveTitle, "{" + name + "} already exists.\nDo you want to replace it?", answer);
}
// Comes before any question about replacing: a row that chooses the existing conveyor.awl sees
// this box alone. It compares files and not names, since a link to the source is refused too, and
// the box then shows the link's name as it was chosen.
SeenMessage ownSourceBox(const std::string& name) {
    // There is no way to go on from this box, so after it the dialog opens again, and the row
    // needs another file or a cancel waiting.
    return warns(saveTitle, "The processed text is not saved over its own source\n    {" + name +
                                "}\nChoose another name.");
}
// `what` is the text that would be lost, either "your edits of" a file or "the text pasted or
// typed"; `name` is the file about to be opened, not the one already there. An unedited file and
// an emptied pane bring up no such question.
SeenMessage editsBox(const std::string& what, const std::string& name, Button answer) {
    // The line breaks and the four spaces before the path are part of the expected text. No is
    // also the answer to Enter and Esc, so the text in the pane stays unless Yes is chosen.
    return yesNo("Open",
                 "The source pane holds text that is in no file: " + what + ".\n\nOpen\n    {" +
                     name + "}\nin its place? The text cannot be brought back.",
                 answer);
}
// The same three buttons as staleBox() with another reason: the source is unchanged, but the carry
// option is not what it was. "Process now" then runs with the option as it is set now, so with the
// option switched on the copy holds "Tab : ARRAY [1..2] OF INT := 3, 4; ".
SeenMessage staleOptionBox(const std::string& title, Button answer) {
    // Which caption the second button carries again depends on the title being saveTitle.
    return {title,
            "The processed text is out of date: it was made with the other setting of \"Carry "
            "arrays and structures too\".\n\nProcess the source now, or go on with the text as "
            "it is?",
            answer,
            std::string("Question: &Process now, ") +
                (title == saveTitle ? "&Save anyway" : "&Copy anyway") +
                ", Cancel; Enter ProcessFirst, Esc Cancel"};
}
// Comes instead of the file dialog, so a step that expects it names no dialog and no wait cursor.
// The rows meet it at the very start and after another file has been opened over a processed one.
SeenMessage nothingToSave() {
    return informs(saveTitle, "There is no processed text to save. Press \"process DB\" first.");
}

// A block whose kept assignments are not in the order of their targets.
const std::string unsortedBlock = "DATA_BLOCK DB 2\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\n"
                                  "BEGIN\n   A := 1;\n   Zeta := 2;\n   Alpha := 3;\n"
                                  "END_DATA_BLOCK\n";
const std::string unsortedProcessed = "DATA_BLOCK DB 2\n  STRUCT\n   A : INT := 1; \n"
                                      "  END_STRUCT ;\nBEGIN\n   A := 1;\n   Zeta := 2;\n"
                                      "   Alpha := 3;\nEND_DATA_BLOCK\n";
// One value, A, is applied and two are kept. The part after "DB 2: " is used again for the block
// in DB 3, which has the same counts.
const std::string unsortedSummary =
    "DB 2: 1 value applied, 1 changes; 2 assignments kept as declared (2 without declaration)";
// Its Member cell is empty, which sorts before any name; that is why the block's row stays on top
// when the Member heading is clicked.
const std::string unsortedBlockRow = blockRowOf(1, "DB 2", unsortedSummary.substr(6));
const std::string appliedA = appliedRow(6, "DB 2", "A", "none (0)", "1");
// The report gives the reason in this long form, while the summary shortens it to "without
// declaration". Both have to be kept in step with the program's wording.
const std::string noDeclaration = "no top-level declaration of that name";
const std::string keptZeta = keptRow(7, "DB 2", "Zeta", noDeclaration);
const std::string keptAlpha = keptRow(8, "DB 2", "Alpha", noDeclaration);
// The report is listed in text order here. Sorting the report window afterwards changes
// reportShows() and leaves this one alone.
Effect processesUnsorted() {
    return all({paneIs(result, unsortedProcessed), markedAre({2}), summaryIs(unsortedSummary),
                reportIs(unsortedBlockRow + appliedA + keptZeta + keptAlpha)});
}

// A block whose kept assignments stand on lines 9 and 10: as numbers 9 comes first, as text
// "10" would.
const std::string lateBlock = "DATA_BLOCK DB 3\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\n"
                              "BEGIN\n   A := 1;\n   // a\n   // b\n   Zeta := 2;\n"
                              "   Alpha := 3;\nEND_DATA_BLOCK\n";
const std::string lateProcessed = "DATA_BLOCK DB 3\n  STRUCT\n   A : INT := 1; \n"
                                  "  END_STRUCT ;\nBEGIN\n   A := 1;\n   // a\n   // b\n"
                                  "   Zeta := 2;\n   Alpha := 3;\nEND_DATA_BLOCK\n";
// Borrows the counts from the DB 2 block, one value applied and two without declaration, so the
// two blocks have to keep the same counts.
const std::string lateBlockRow = blockRowOf(1, "DB 3", unsortedSummary.substr(6));
const std::string lateA = appliedRow(6, "DB 3", "A", "none (0)", "1");
// Has the same outcome as lateAlpha. A click on "What happened" puts the block's "1 value..."
// first, then "changes", then this pair, which has to stay in its earlier order with Zeta ahead.
const std::string lateZeta = keptRow(9, "DB 3", "Zeta", noDeclaration);
// The single row with a two-digit line number, and so the one whose place shows whether lines are
// compared as numbers. It comes first when the order is reversed.
const std::string lateAlpha = keptRow(10, "DB 3", "Alpha", noDeclaration);
// Builds the summary from the shared counts with this block's own name in front. The row with an
// open report window uses it as the second run, whose rows have to replace those of `pasted`
// without the window being opened again.
Effect processesLate() {
    return all({paneIs(result, lateProcessed), markedAre({2}),
                summaryIs("DB 3: " + unsortedSummary.substr(6)),
                reportIs(lateBlockRow + lateA + lateZeta + lateAlpha)});
}

// A short file of each kind of line endings.
const std::string mixedEndingsFile = "// first\r\n// second\n";
// With no line break to go by, the title says "no line break" where it would name the endings. The
// text has no final break in the pane either.
const std::string oneLineFile = "// no line break";
// Mostly CR LF, so that a line typed ends in CR LF, with an LF line among them.
const std::string mixedEndingsResultFile = "// one\r\n// two\n// three\r\n// four\r\n";
// The pane shows the four lines alike, so the odd LF after the second one cannot be seen there.
// When the result is saved, each line has to get its own ending back, and a line typed into the
// source gets CR LF.
const std::string mixedEndingsResultText = "// one\n// two\n// three\n// four\n";
// The same in UTF-8, a character beyond ASCII on its LF line.
const std::string mixedEndingsUtf8File = "// one\r\n// zwei \xC3\xA4\n// three\r\n// four\r\n";
// Besides the endings, this text checks that lines are matched up correctly when one of them holds
// a character of more than one byte. The expected file is the original with the typed "x" behind
// it.
const std::string mixedEndingsUtf8Text = "// one\n// zwei \xC3\xA4\n// three\n// four\n";

// Every character Windows-1252 holds beyond ASCII, as the file's bytes and as the pane shows
// them in UTF-8.
const std::string signs1252 = "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93"
                              "\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F\xA0\xA1\xA2\xA3\xA4"
                              "\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF\xB0\xB1\xB2\xB3\xB4"
                              "\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF\xC0\xC1\xC2\xC3\xC4"
                              "\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD0\xD1\xD2\xD3\xD4"
                              "\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF\xE0\xE1\xE2\xE3\xE4"
                              "\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF0\xF1\xF2\xF3\xF4"
                              "\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF";
// The same characters in the same order as signs1252. The row opens a file of the single bytes,
// expects this text in the pane, edits the source and expects the single bytes back on saving, so
// both tables have to be changed together. The literals are cut at a fixed width: a character may
// begin at the end of one piece and go on in the next.
const std::string signsUtf8 = "\xE2\x82\xAC\xE2\x80\x9A\xC6\x92\xE2\x80\x9E\xE2\x80\xA6\xE2\x80"
                              "\xA0\xE2\x80\xA1\xCB\x86\xE2\x80\xB0\xC5\xA0\xE2\x80\xB9\xC5\x92"
                              "\xC5\xBD\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xE2\x80"
                              "\xA2\xE2\x80\x93\xE2\x80\x94\xCB\x9C\xE2\x84\xA2\xC5\xA1\xE2\x80"
                              "\xBA\xC5\x93\xC5\xBE\xC5\xB8\xC2\xA0\xC2\xA1\xC2\xA2\xC2\xA3\xC2"
                              "\xA4\xC2\xA5\xC2\xA6\xC2\xA7\xC2\xA8\xC2\xA9\xC2\xAA\xC2\xAB\xC2"
                              "\xAC\xC2\xAD\xC2\xAE\xC2\xAF\xC2\xB0\xC2\xB1\xC2\xB2\xC2\xB3\xC2"
                              "\xB4\xC2\xB5\xC2\xB6\xC2\xB7\xC2\xB8\xC2\xB9\xC2\xBA\xC2\xBB\xC2"
                              "\xBC\xC2\xBD\xC2\xBE\xC2\xBF\xC3\x80\xC3\x81\xC3\x82\xC3\x83\xC3"
                              "\x84\xC3\x85\xC3\x86\xC3\x87\xC3\x88\xC3\x89\xC3\x8A\xC3\x8B\xC3"
                              "\x8C\xC3\x8D\xC3\x8E\xC3\x8F\xC3\x90\xC3\x91\xC3\x92\xC3\x93\xC3"
                              "\x94\xC3\x95\xC3\x96\xC3\x97\xC3\x98\xC3\x99\xC3\x9A\xC3\x9B\xC3"
                              "\x9C\xC3\x9D\xC3\x9E\xC3\x9F\xC3\xA0\xC3\xA1\xC3\xA2\xC3\xA3\xC3"
                              "\xA4\xC3\xA5\xC3\xA6\xC3\xA7\xC3\xA8\xC3\xA9\xC3\xAA\xC3\xAB\xC3"
                              "\xAC\xC3\xAD\xC3\xAE\xC3\xAF\xC3\xB0\xC3\xB1\xC3\xB2\xC3\xB3\xC3"
                              "\xB4\xC3\xB5\xC3\xB6\xC3\xB7\xC3\xB8\xC3\xB9\xC3\xBA\xC3\xBB\xC3"
                              "\xBC\xC3\xBD\xC3\xBE\xC3\xBF";

// A block whose kept assignment names a member in letters beyond ASCII, in upper case.
const std::string upperName = "\"\xC5\xB8\xC5\xA0\xC5\x92\xC5\xBD\xC3\x80\xC3\x9E\"";
const std::string upperBlock = "DATA_BLOCK DB 4\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\n"
                               "BEGIN\n   A := 1;\n   " +
                               upperName + " := 2;\n   Other := 3;\nEND_DATA_BLOCK\n";
// A's declaration is the one line that changes, and the quoted name passes through the run letter
// for letter.
const std::string upperProcessed = "DATA_BLOCK DB 4\n  STRUCT\n   A : INT := 1; \n  END_STRUCT ;\n"
                                   "BEGIN\n   A := 1;\n   " +
                                   upperName + " := 2;\n   Other := 3;\nEND_DATA_BLOCK\n";
// The quoted name counts as one kept assignment like any other, which makes two with Other.
const std::string upperSummary =
    "DB 4: 1 value applied, 1 changes; 2 assignments kept as declared (2 without declaration)";
// Holds no part of the quoted name, so the filter typed in the row has to hide it.
const std::string upperBlockRow = blockRowOf(1, "DB 4", upperSummary.substr(6));
// An applied row for the filter to hide: the text typed occurs in none of its cells.
const std::string upperA = appliedRow(6, "DB 4", "A", "none (0)", "1");
// The one row that has to remain. The filter is typed in lower case and without the quotes, so it
// matches only if both sides are folded to one case for letters beyond ASCII too.
const std::string keptUpper = keptRow(7, "DB 4", upperName, noDeclaration);
// Kept for the same reason as the row above and different from it in line and name, so it shows
// that the filter went by the name and not by the outcome.
const std::string keptOther = keptRow(8, "DB 4", "Other", noDeclaration);

// A block with a value that changes, one that its declaration holds already, written
// otherwise, and an assignment kept.
const std::string mixedBlock = "DATA_BLOCK DB 5\n  STRUCT\n   Speed : INT := 1200;\n"
                               "   Mask : WORD := W#16#00FF;\n   Tab : ARRAY [1..2] OF INT ;\n"
                               "  END_STRUCT ;\nBEGIN\n   Speed := 1450;\n   Mask := 16#ff;\n"
                               "   Tab[1] := 3;\nEND_DATA_BLOCK\n";
// Mask is rewritten from W#16#00FF to 16#ff although both are 255, so its line is marked as having
// taken a value but not as changed. Used as a source in another row, this text gives itself back:
// its declarations already hold the assigned values.
const std::string mixedProcessed = "DATA_BLOCK DB 5\n  STRUCT\n   Speed : INT := 1450; \n"
                                   "   Mask : WORD := 16#ff; \n   Tab : ARRAY [1..2] OF INT ;\n"
                                   "  END_STRUCT ;\nBEGIN\n   Speed := 1450;\n   Mask := 16#ff;\n"
                                   "   Tab[1] := 3;\nEND_DATA_BLOCK\n";
// Two values are applied but one changes, which is the difference between writing a value and
// altering it. One kept assignment gives the singular "1 assignment" and "1 array element".
const std::string mixedSummary =
    "DB 5: 2 values applied, 1 changes; 1 assignment kept as declared (1 array element)";
// Not a value that changes itself, so "Changes only" hides it along with the kept assignment, even
// though its text speaks of changes.
const std::string mixedBlockRow = blockRowOf(1, "DB 5", mixedSummary.substr(6));
// Before shows the declared 1200 without "none", since this member had a value of its own. It is
// the one row left when "Changes only" is ticked.
const std::string mixedSpeed = appliedRow(8, "DB 5", "Speed", "1200", "1450");
// Both cells keep the notation of the source; the outcome compares the values behind them. With
// "Changes only" ticked a filter for "MASK" shows nothing but the heading, and clearing the tick
// brings this row up.
const std::string mixedMask = appliedRow(9, "DB 5", "Mask", "W#16#00FF", "16#ff", "same value");
const std::string mixedTab = keptRow(10, "DB 5", "Tab[1]", "array element");
// In text order. The rows on "Changes only" expect exactly this again once the tick and the filter
// are both taken away.
const std::string mixedRows = mixedBlockRow + mixedSpeed + mixedMask + mixedTab;
Effect processesMixed() {
    return all({paneIs(result, mixedProcessed), markedAre({2, 3}, {2}), summaryIs(mixedSummary),
                reportIs(mixedRows)});
}

// {help} stands for a folder, not a file, since the note lists where the guide was looked for. The
// same note is expected whether help was asked for by the menu or by F1.
const std::string notFoundNote = "The help document \"vardimo.pdf\" was not found, so the guide "
                                 "is shown here. Looked in:\n    {help}";

// Each row starts from a fresh window and is a list of steps, each an action with its effects. A
// step without effects is still a check: beyond what its action itself brings about, nothing may
// differ. So a new row has to name everything that follows from a step, and to line up answers and
// files before the step that meets the questions. Effects are claims about the state after the
// step, not a sequence in time. A row's place in the list is part of its test identifier, so one
// put in the middle renumbers those behind it.
std::vector<Row> makeRows() {
    // Ends in a space because it goes in front of another sentence: savedAs + conveyorSummary
    // reads "Saved as out.awl. DB 7: 2 values applied, 2 change". In an out-of-date summary it
    // comes after the out-of-date sentence. The sentence goes when the result is edited, processed
    // again or cleared. A row that saves under another name writes its own.
    const std::string savedAs = "Saved as out.awl. ";
    return {
        {.name = "pasted block is processed, its rewritten lines marked and summed up",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}}}},
        {.name = "process DB replaces the last result",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {paste(source, "no block here\n"), {summaryIs(staleSummary)}},
                   {click(Command::Process),
                    {runs(), paneIs(result, "no block here\n"), markedAre({}),
                     summaryIs("No data block found"), reportIs("")}}}},
        {.name = "text beyond ASCII comes back unchanged",
         .steps = {{paste(source,
                          "// Förderband \xE2\x82\xAC \xC2\xA0 \xF0\x9F\x98\x80\n" + pasted)},
                   {click(Command::Process),
                    {runs(),
                     paneIs(result,
                            "// Förderband \xE2\x82\xAC \xC2\xA0 \xF0\x9F\x98\x80\n" + processed),
                     markedAre({3, 4}), summaryIs(summary), reportIs(pastedRows(2))}}}},
        {.name = "left clear text empties the source pane only",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {click(Command::ClearSource),
                    {paneIs(source, ""), undoable(source), summaryIs(staleSummary)}}}},
        {.name = "right clear text empties the result pane, its marks and the summary",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {click(Command::ClearResult), {resultGoes()}}}},
        {.name = "undo brings back the source that left clear text emptied",
         .steps = {{paste(source, pasted)},
                   {click(Command::ClearSource), {paneIs(source, ""), undoable(source)}},
                   {undo(source), {paneIs(source, pasted)}}}},
        {.name = "undo after right clear text brings back the marks and the summary with the text",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {click(Command::ClearResult), {resultGoes()}},
                   {undo(result), {processesPasted()}}}},
        {.name = "copy puts the result on the clipboard and confirms",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {click(Command::Copy),
                    {clipboardIs(processed), messagesAre({copiedBox()}), wholeResultSelected()}}}},
        {.name = "copy with an empty result leaves the clipboard alone and says so",
         .steps = {{clipboardHolds("the user's own text")},
                   {click(Command::Copy),
                    {messagesAre({informs("clipboard", "There is no processed text to copy. The "
                                                       "clipboard was left as it was.")})}}}},
        {.name = "an edit of the source marks the summary out of date",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {type(source, "// checked\n"), {summaryIs(staleSummary)}}}},
        {.name = "undoing back to the processed source clears the out-of-date mark",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {type(source, "x"), {summaryIs(staleSummary)}},
                   {undo(source), {paneIs(source, pasted), summaryIs(summary)}}}},
        {.name = "copying an out-of-date result asks first; cancel copies nothing",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {type(source, "x"), {summaryIs(staleSummary)}},
                   {answer(Button::Cancel)},
                   {click(Command::Copy), {messagesAre({staleBox("clipboard", Button::Cancel)})}}}},
        {.name = "copying an out-of-date result: process now copies the new result",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {paste(source, "no block here\n"), {summaryIs(staleSummary)}},
                   {answer(Button::ProcessFirst)},
                   {click(Command::Copy),
                    {runs(), paneIs(result, "no block here\n"), markedAre({}), reportIs(""),
                     clipboardIs("no block here\n"), summaryIs("No data block found"),
                     messagesAre({staleBox("clipboard", Button::ProcessFirst), copiedBox()})}}}},
        {.name = "copying an out-of-date result: go on copies it as it is",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {type(source, "x"), {summaryIs(staleSummary)}},
                   {answer(Button::GoOn)},
                   {click(Command::Copy),
                    {clipboardIs(processed),
                     messagesAre({staleBox("clipboard", Button::GoOn), copiedBox()})}}}},
        {.name = "a run with arrays and structures carried says so",
         .steps = {{click(Command::ToggleCarry), {carryIs(true)}},
                   {paste(source, pasted)},
                   {click(Command::Process),
                    {runs(), paneIs(result, processedCarryingAll), markedAre({2, 3, 4}),
                     summaryIs(carriedSummary), reportIs(carriedRows)}}}},
        {.name = "toggling the carry option says the result was made with the other setting",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {click(Command::ToggleCarry), {carryIs(true), summaryIs(staleOptionSummary)}}}},
        {.name = "toggling the carry option back makes the result current again",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {click(Command::ToggleCarry), {carryIs(true), summaryIs(staleOptionSummary)}},
                   {click(Command::ToggleCarry), {carryIs(false), summaryIs(summary)}}}},
        {.name = "every sentence of the summary starts with a capital",
         .steps = {{click(Command::ToggleCarry), {carryIs(true)}},
                   {paste(source, "   \n")},
                   {click(Command::Process),
                    {runs(), paneIs(result, "   \n"),
                     summaryIs("Arrays and structures carried too. The text is empty")}}}},
        {.name = "an opened file shows its name, encoding and line endings in the title",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {choose("conveyor.awl")},
                   {click(Command::Open),
                    {busyShown(), dialogsAre({openAt("~")}),
                     opens(conveyorText, conveyorTitle, {"conveyor.awl"})}}}},
        {.name = "an edit of the opened file shows in the title",
         .steps = {{fileStep("mixer.awl", mixerFile)},
                   {drop("mixer.awl"), {busyShown(), opens(mixerText, mixerTitle, {"mixer.awl"})}},
                   {type(source, "x"), {titleIs(mixerEditedTitle)}}}},
        {.name = "a saved result holds the filter's output byte for byte",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {click(Command::Process), {runs(), processesConveyor()}},
                   {choose("out.awl")},
                   {click(Command::Save),
                    {busyShown(), dialogsAre({saveAt("conveyor.processed.awl")}),
                     holdsProcessed("out.awl", "conveyor.awl"),
                     summaryIs(savedAs + conveyorSummary)}}}},
        {.name = "a saved result of a UTF-8 file with byte order mark is the filter's output",
         .steps = {{fileStep("mixer.awl", mixerFile)},
                   {drop("mixer.awl"), {busyShown(), opens(mixerText, mixerTitle, {"mixer.awl"})}},
                   {click(Command::ToggleCarry), {carryIs(true)}},
                   {click(Command::Process),
                    {runs(), paneIs(result, mixerProcessed), markedAre({2}),
                     summaryIs("Arrays and structures carried too. " + mixerSummary),
                     reportIs(mixerRows)}},
                   {choose("out.awl")},
                   {click(Command::Save),
                    {busyShown(), dialogsAre({saveAt("mixer.processed.awl")}),
                     holdsProcessed("out.awl", "mixer.awl", true),
                     summaryIs(savedAs + "Arrays and structures carried too. " + mixerSummary)}}}},
        {.name = "an edited source is saved in its file's encoding and line endings",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {type(source, "// gepr\xC3\xBC"
                                 "ft\n"),
                    {titleIs(conveyorEditedTitle)}},
                   {click(Command::Process),
                    {runs(),
                     paneIs(result, conveyorProcessed + "// gepr\xC3\xBC"
                                                        "ft\n"),
                     markedAre({2, 3}), summaryIs(conveyorSummary), reportIs(conveyorRows)}},
                   {choose("out.awl")},
                   {click(Command::Save),
                    {busyShown(), dialogsAre({saveAt("conveyor.processed.awl")}),
                     summaryIs(savedAs + conveyorSummary),
                     fileHolds("out.awl", "DATA_BLOCK DB 7\r\n  STRUCT\r\n   Speed : INT := 1450; "
                                          "\t//F\xF6rderband\r\n   Ramp : TIME := T#2S; \r\n  "
                                          "END_STRUCT ;\r\nBEGIN\r\n   Speed := 1450;\r\n   "
                                          "Ramp := T#2S;\r\nEND_DATA_BLOCK\r\n// gepr\xFC"
                                          "ft\r\n")}}}},
        {.name = "a character the file's encoding cannot hold is refused with its line and column",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {click(Command::Process), {runs(), processesConveyor()}},
                   {type(result, "// \xCE\xA9")},
                   {click(Command::Save),
                    {messagesAre({warns(saveTitle,
                                        "The processed text holds the character \"\xCE\xA9\" "
                                        "(U+03A9) at line 10, column 4, which Windows-1252 cannot "
                                        "hold.\n\nNothing was saved. Replace the character in the "
                                        "result pane, or in the source pane and press \"process "
                                        "DB\" again.")})}}}},
        {.name = "a character a pasted text's Windows-1252 cannot hold is named by its place on "
                 "the first line",
         .steps = {{paste(source, "// \xCE\xA9\n" + pasted)},
                   {click(Command::Process),
                    {runs(), paneIs(result, "// \xCE\xA9\n" + processed), markedAre({3, 4}),
                     summaryIs(summary), reportIs(pastedRows(2))}},
                   {click(Command::Save),
                    {messagesAre({warns(saveTitle,
                                        "The processed text holds the character \"\xCE\xA9\" "
                                        "(U+03A9) at line 1, column 4, which Windows-1252 cannot "
                                        "hold.\n\nNothing was saved. Replace the character in the "
                                        "result pane, or in the source pane and press \"process "
                                        "DB\" again.")})}}}},
        {.name = "saving with nothing processed says so",
         .steps = {{click(Command::Save), {messagesAre({nothingToSave()})}}}},
        {.name =
             "opening another file clears the old result, so it is not saved under the new name",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {fileStep("mixer.awl", mixerFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {click(Command::Process), {runs(), processesConveyor()}},
                   {drop("mixer.awl"),
                    {busyShown(), opens(mixerText, mixerTitle, {"mixer.awl", "conveyor.awl"}),
                     resultGoes()}},
                   {click(Command::Save), {messagesAre({nothingToSave()})}}}},
        {.name = "undo after opening another file brings the old result back, out of date",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {fileStep("mixer.awl", mixerFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {click(Command::Process), {runs(), processesConveyor()}},
                   {drop("mixer.awl"),
                    {busyShown(), opens(mixerText, mixerTitle, {"mixer.awl", "conveyor.awl"}),
                     resultGoes()}},
                   {undo(result),
                    {paneIs(result, conveyorProcessed), markedAre({2, 3}), reportIs(conveyorRows),
                     summaryIs("Out of date, the source has changed since \"process DB\": " +
                               conveyorSummary)}}}},
        {.name = "a result brought back after another file opened is saved as its own file's text, "
                 "named after it and never over it",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {fileStep("mixer.awl", mixerFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {click(Command::Process), {runs(), processesConveyor()}},
                   {drop("mixer.awl"),
                    {busyShown(), opens(mixerText, mixerTitle, {"mixer.awl", "conveyor.awl"}),
                     resultGoes()}},
                   {undo(result),
                    {paneIs(result, conveyorProcessed), markedAre({2, 3}), reportIs(conveyorRows),
                     summaryIs(staleConveyorSummary)}},
                   {type(result, "// \xC3\xA4\nx")},
                   {answer(Button::GoOn)},
                   {choose("conveyor.awl")},
                   {choose("out.awl")},
                   {click(Command::Save),
                    {busyShown(),
                     messagesAre({staleBox(saveTitle, Button::GoOn), ownSourceBox("conveyor.awl")}),
                     dialogsAre({saveAt("conveyor.processed.awl"), saveAt("conveyor.awl")}),
                     summaryIs("Out of date, the source has changed since \"process DB\": " +
                               savedAs + conveyorSummary),
                     fileHolds("out.awl",
                               datablock::processText(conveyorFile) + "// \xE4\r\nx")}}}},
        {.name = "saving an out-of-date result asks first; process now saves the current one",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {click(Command::Process), {runs(), processesConveyor()}},
                   {type(source, "// x\n"),
                    {titleIs(conveyorEditedTitle),
                     summaryIs("Out of date, the source has changed since \"process DB\": " +
                               conveyorSummary)}},
                   {answer(Button::ProcessFirst)},
                   {choose("out.awl")},
                   {click(Command::Save),
                    {busyShown(), messagesAre({staleBox(saveTitle, Button::ProcessFirst)}),
                     paneIs(result, conveyorProcessed + "// x\n"),
                     summaryIs(savedAs + conveyorSummary),
                     dialogsAre({saveAt("conveyor.processed.awl")}),
                     fileHolds("out.awl", datablock::processText(conveyorFile + "// x\r\n"))}}}},
        {.name = "saving an out-of-date result: cancel saves nothing",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {click(Command::Process), {runs(), processesConveyor()}},
                   {type(source, "// x\n"),
                    {titleIs(conveyorEditedTitle),
                     summaryIs("Out of date, the source has changed since \"process DB\": " +
                               conveyorSummary)}},
                   {answer(Button::Cancel)},
                   {click(Command::Save), {messagesAre({staleBox(saveTitle, Button::Cancel)})}}}},
        {.name = "saving onto a link to the source is refused, and the dialog comes back",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {linkStep("link.awl", "conveyor.awl")},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {click(Command::Process), {runs(), processesConveyor()}},
                   {choose("link.awl")},
                   {choose("out.awl")},
                   {click(Command::Save),
                    {busyShown(), messagesAre({ownSourceBox("link.awl")}),
                     dialogsAre({saveAt("conveyor.processed.awl"), saveAt("link.awl")}),
                     holdsProcessed("out.awl", "conveyor.awl"),
                     summaryIs(savedAs + conveyorSummary)}}}},
        {.name = "saving onto the source by its own name is refused; cancel then saves nothing",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {click(Command::Process), {runs(), processesConveyor()}},
                   {choose("conveyor.awl")},
                   {cancelDialog()},
                   {click(Command::Save),
                    {busyShown(), messagesAre({ownSourceBox("conveyor.awl")}),
                     dialogsAre({saveAt("conveyor.processed.awl"), saveAt("conveyor.awl")})}}}},
        {.name = "No to replace brings the dialog back",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {fileStep("out.awl", "keep me")},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {click(Command::Process), {runs(), processesConveyor()}},
                   {choose("out.awl")},
                   {answer(Button::No)},
                   {choose("other.awl")},
                   {click(Command::Save),
                    {busyShown(), messagesAre({replaceBox("out.awl", Button::No)}),
                     dialogsAre({saveAt("conveyor.processed.awl"), saveAt("out.awl")}),
                     holdsProcessed("other.awl", "conveyor.awl"),
                     summaryIs("Saved as other.awl. " + conveyorSummary)}}}},
        {.name = "Yes to replace writes the file",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {fileStep("out.awl", "old")},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {click(Command::Process), {runs(), processesConveyor()}},
                   {choose("out.awl")},
                   {answer(Button::Yes)},
                   {click(Command::Save),
                    {busyShown(), messagesAre({replaceBox("out.awl", Button::Yes)}),
                     dialogsAre({saveAt("conveyor.processed.awl")}),
                     holdsProcessed("out.awl", "conveyor.awl"),
                     summaryIs(savedAs + conveyorSummary)}}}},
        {.name = "opening a file over edits asks first; No keeps the edits",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {fileStep("mixer.awl", mixerFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {type(source, "// mine"), {titleIs(conveyorEditedTitle)}},
                   {answer(Button::No)},
                   {drop("mixer.awl"),
                    {busyShown(), messagesAre({editsBox("your edits of conveyor.awl", "mixer.awl",
                                                        Button::No)})}}}},
        {.name = "opening a file over pasted text asks first; Yes opens it",
         .steps = {{fileStep("mixer.awl", mixerFile)},
                   {paste(source, pasted)},
                   {answer(Button::Yes)},
                   {drop("mixer.awl"),
                    {busyShown(), opens(mixerText, mixerTitle, {"mixer.awl"}),
                     messagesAre(
                         {editsBox("the text pasted or typed", "mixer.awl", Button::Yes)})}}}},
        {.name = "opening a recent file over edits asks first",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {fileStep("mixer.awl", mixerFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {drop("mixer.awl"),
                    {busyShown(), opens(mixerText, mixerTitle, {"mixer.awl", "conveyor.awl"})}},
                   {type(source, "x"), {titleIs(mixerEditedTitle)}},
                   {answer(Button::Yes)},
                   {recent(1),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl", "mixer.awl"}),
                     messagesAre(
                         {editsBox("your edits of mixer.awl", "conveyor.awl", Button::Yes)})}}}},
        {.name = "an unedited file opens without a question, the recent list brings it back",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {fileStep("mixer.awl", mixerFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {drop("mixer.awl"),
                    {busyShown(), opens(mixerText, mixerTitle, {"mixer.awl", "conveyor.awl"})}},
                   {recent(1),
                    {busyShown(),
                     opens(conveyorText, conveyorTitle, {"conveyor.awl", "mixer.awl"})}}}},
        {.name = "a file that is not text asks before it is loaded",
         .steps = {{fileStep("picture.awl", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16))},
                   {answer(Button::No)},
                   {drop("picture.awl"),
                    {busyShown(), messagesAre({yesNo(
                                      "Open",
                                      "The file\n    {picture.awl}\ndoes not look like a data "
                                      "block source: it holds NUL bytes or other control "
                                      "characters.\n\nOpen it anyway?",
                                      Button::No)})}}}},
        {.name = "a file that cannot be read says why",
         .steps = {{drop("missing.awl"),
                    {busyShown(),
                     messagesAre(
                         {warns("Open", "The file\n    {missing.awl}\ncannot be read: *")})}}}},
        {.name = "process DB by keyboard keeps the focus on the button",
         .steps = {{paste(source, pasted)},
                   {keyboard(Command::Process), {runs(), processesPasted(), focusIs("Button1")}}}},
        {.name = "F1 opens help",
         .steps = {{helpStep(HelpSetup::NoDocument)}, {keys("F1"), {helpNoteIs(notFoundNote)}}}},
        {.name = "Escape closes the help window",
         .steps = {{helpStep(HelpSetup::NoDocument)},
                   {keys("F1"), {helpNoteIs(notFoundNote)}},
                   {keys("Escape"), {helpNoteIs("")}}}},
        {.name = "F6 opens the report, Ctrl+W closes it",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {keys("F6"), {reportShows(reportText)}},
                   {keys("Ctrl+W"), {reportShows("")}}}},
        {.name = "the report lists every block and every assignment kept as declared",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {keys("F6"), {reportShows(reportText)}}}},
        {.name = "clicking a report heading sorts by that column",
         .steps =
             {{paste(source, unsortedBlock)},
              {click(Command::Process), {runs(), processesUnsorted()}},
              {keys("F6"),
               {reportShows(reportHeading + unsortedBlockRow + appliedA + keptZeta + keptAlpha)}},
              {heading(ReportTable::MemberColumn),
               {reportShows(reportHeading + unsortedBlockRow + appliedA + keptAlpha + keptZeta)}}}},
        {.name = "a second click on the heading sorts the other way round",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {keys("F6"), {reportShows(reportText)}},
                   {heading(ReportTable::LineColumn), {reportShows(reportText)}},
                   {heading(ReportTable::LineColumn),
                    {reportShows(reportHeading + keptTab2 + keptTab1 + appliedRamp + appliedSpeed +
                                 blockRow)}}}},
        {.name = "a click on another heading sorts by it lowest first, whatever the order was",
         .steps =
             {{paste(source, unsortedBlock)},
              {click(Command::Process), {runs(), processesUnsorted()}},
              {keys("F6"),
               {reportShows(reportHeading + unsortedBlockRow + appliedA + keptZeta + keptAlpha)}},
              {heading(ReportTable::LineColumn),
               {reportShows(reportHeading + unsortedBlockRow + appliedA + keptZeta + keptAlpha)}},
              {heading(ReportTable::LineColumn),
               {reportShows(reportHeading + keptAlpha + keptZeta + appliedA + unsortedBlockRow)}},
              {heading(ReportTable::MemberColumn),
               {reportShows(reportHeading + unsortedBlockRow + appliedA + keptAlpha + keptZeta)}}}},
        {.name = "a line whose value changes is marked apart from one that keeps its value",
         .steps = {{paste(source, mixedBlock)},
                   {click(Command::Process), {runs(), processesMixed()}}}},
        {.name = "the summary counts the values that change, none when the block holds them",
         .steps = {{paste(source, mixedProcessed)},
                   {click(Command::Process),
                    {runs(), paneIs(result, mixedProcessed), markedAre({2, 3}, {}),
                     summaryIs("DB 5: 2 values applied, none changes; 1 assignment kept as "
                               "declared (1 array element)"),
                     reportIs(blockRowOf(1, "DB 5",
                                         "2 values applied, none changes; 1 assignment kept as "
                                         "declared (1 array element)") +
                              appliedRow(8, "DB 5", "Speed", "1450", "1450", "same value") +
                              appliedRow(9, "DB 5", "Mask", "16#ff", "16#ff", "same value") +
                              mixedTab)}}}},
        {.name = "undo after clear text brings back the second shade with the marks",
         .steps = {{paste(source, mixedBlock)},
                   {click(Command::Process), {runs(), processesMixed()}},
                   {click(Command::ClearResult), {resultGoes()}},
                   {undo(result), {processesMixed()}}}},
        {.name = "changes only shows the values that change, the filter among them",
         .steps = {{paste(source, mixedBlock)},
                   {click(Command::Process), {runs(), processesMixed()}},
                   {keys("F6"), {reportShows(reportHeading + mixedRows)}},
                   {changesOnly(true), {reportShows(reportHeading + mixedSpeed)}},
                   {filterTyped("MASK"), {reportShows(reportHeading)}},
                   {changesOnly(false), {reportShows(reportHeading + mixedMask)}},
                   {filterTyped(""), {reportShows(reportHeading + mixedRows)}}}},
        {.name = "changes only stays ticked for the next run's report",
         .steps = {{paste(source, mixedBlock)},
                   {click(Command::Process), {runs(), processesMixed()}},
                   {keys("F6"), {reportShows(reportHeading + mixedRows)}},
                   {changesOnly(true), {reportShows(reportHeading + mixedSpeed)}},
                   {paste(source, pasted),
                    {summaryIs("Out of date, the source has changed since "
                               "\"process DB\": " +
                               mixedSummary)}},
                   {click(Command::Process),
                    {runs(), processesPasted(),
                     reportShows(reportHeading + appliedSpeed + appliedRamp)}}}},
        {.name = "a filtered report shows the next run's rows, of more rows, by the same filter",
         .steps = {{paste(source, mixedBlock)},
                   {click(Command::Process), {runs(), processesMixed()}},
                   {keys("F6"), {reportShows(reportHeading + mixedRows)}},
                   {filterTyped("speed"), {reportShows(reportHeading + mixedSpeed)}},
                   {paste(source, pasted),
                    {summaryIs("Out of date, the source has changed since "
                               "\"process DB\": " +
                               mixedSummary)}},
                   {click(Command::Process),
                    {runs(), processesPasted(), reportShows(reportHeading + appliedSpeed)}}}},
        // The rules of the workbench, one row each.
        {.name = "copy takes the result pane as the user edited it",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {type(result, "// mine")},
                   {click(Command::Copy),
                    {clipboardIs(processed + "// mine"), messagesAre({copiedBox()})}}}},
        {.name = "copying a result made with the other carry setting says so; go on copies it",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {click(Command::ToggleCarry), {carryIs(true), summaryIs(staleOptionSummary)}},
                   {answer(Button::GoOn)},
                   {click(Command::Copy),
                    {clipboardIs(processed),
                     messagesAre({staleOptionBox("clipboard", Button::GoOn), copiedBox()})}}}},
        {.name = "process now runs again with the carry option as it is set now",
         .steps =
             {{paste(source, pasted)},
              {click(Command::Process), {runs(), processesPasted()}},
              {click(Command::ToggleCarry), {carryIs(true), summaryIs(staleOptionSummary)}},
              {answer(Button::ProcessFirst)},
              {click(Command::Copy),
               {runs(), paneIs(result, processedCarryingAll), markedAre({2, 3, 4}),
                summaryIs(carriedSummary), reportIs(carriedRows), clipboardIs(processedCarryingAll),
                messagesAre({staleOptionBox("clipboard", Button::ProcessFirst), copiedBox()})}}}},
        {.name = "saving a result made with the other carry setting asks; cancel saves nothing",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {click(Command::ToggleCarry), {carryIs(true), summaryIs(staleOptionSummary)}},
                   {answer(Button::Cancel)},
                   {click(Command::Save),
                    {messagesAre({staleOptionBox(saveTitle, Button::Cancel)})}}}},
        {.name = "a pasted text is saved in Windows-1252 with CR LF",
         .steps = {{paste(source, "// F\xC3\xB6rderband\n" + pasted)},
                   {click(Command::Process),
                    {runs(), paneIs(result, "// F\xC3\xB6rderband\n" + processed),
                     markedAre({3, 4}), summaryIs(summary), reportIs(pastedRows(2))}},
                   {choose("out.awl")},
                   {click(Command::Save),
                    {busyShown(), dialogsAre({saveAt("~/processed.awl")}),
                     summaryIs(savedAs + summary),
                     fileHolds("out.awl",
                               "// F\xF6rderband\r\nDATA_BLOCK DB 1\r\n  STRUCT\r\n   Speed : INT "
                               ":= 1450; \t//belt\r\n   Ramp : TIME := T#2S; \r\n   Tab : ARRAY "
                               "[1..2] OF INT ;\r\n  END_STRUCT ;\r\nBEGIN\r\n   Speed := "
                               "1450;\r\n   Ramp := T#2S;\r\n   Tab[1] := 3;\r\n   Tab[2] := "
                               "4;\r\nEND_DATA_BLOCK\r\n")}}}},
        {.name = "an edited result is saved as the pane shows it, in its file's encoding",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {click(Command::Process), {runs(), processesConveyor()}},
                   {type(result, "// gepr\xC3\xBC"
                                 "ft")},
                   {choose("out.awl")},
                   {click(Command::Save),
                    {busyShown(), dialogsAre({saveAt("conveyor.processed.awl")}),
                     summaryIs(savedAs + conveyorSummary),
                     fileHolds("out.awl", datablock::processText(conveyorFile) + "// gepr\xFC"
                                                                                 "ft")}}}},
        // The saved lines take their endings from the result as it was made, which is not
        // kept whole but read again from the file or from its run.
        {.name = "an edited result of a UTF-8 file with mixed line endings keeps each line's "
                 "ending",
         .steps = {{fileStep("mixed.awl", mixedEndingsUtf8File)},
                   {drop("mixed.awl"),
                    {busyShown(),
                     opens(mixedEndingsUtf8Text, "QUENLOW Vardimo - mixed.awl (UTF-8, CRLF and LF)",
                           {"mixed.awl"})}},
                   {click(Command::Process),
                    {runs(), paneIs(result, mixedEndingsUtf8Text),
                     summaryIs("No data block found")}},
                   {type(result, "x")},
                   {choose("out.awl")},
                   {click(Command::Save),
                    {busyShown(), dialogsAre({saveAt("mixed.processed.awl")}),
                     summaryIs("Saved as out.awl. No data block found"),
                     fileHolds("out.awl", mixedEndingsUtf8File + "x")}}}},
        {.name = "an edited result of an edited file with mixed line endings keeps each line's "
                 "ending",
         .steps = {{fileStep("mixed.awl", mixedEndingsResultFile)},
                   {drop("mixed.awl"),
                    {busyShown(), opens(mixedEndingsResultText,
                                        "QUENLOW Vardimo - mixed.awl (Windows-1252, CRLF and LF)",
                                        {"mixed.awl"})}},
                   {type(source, "// typed\n"),
                    {titleIs("QUENLOW Vardimo - mixed.awl (Windows-1252, CRLF and LF, edited)")}},
                   {click(Command::Process),
                    {runs(), paneIs(result, mixedEndingsResultText + "// typed\n"),
                     summaryIs("No data block found")}},
                   {type(result, "x")},
                   {choose("out.awl")},
                   {click(Command::Save),
                    {busyShown(), dialogsAre({saveAt("mixed.processed.awl")}),
                     summaryIs("Saved as out.awl. No data block found"),
                     fileHolds("out.awl", mixedEndingsResultFile + "// typed\r\nx")}}}},
        // Only a file that holds lone carriage returns shows their sign in place of them; in
        // any other text the sign is a character as typed.
        {.name = "the sign of a carriage return typed into the result of a file without lone "
                 "ones is saved as the sign",
         .steps = {{fileStep("mixer.awl", mixerFile)},
                   {drop("mixer.awl"), {busyShown(), opens(mixerText, mixerTitle, {"mixer.awl"})}},
                   {click(Command::Process),
                    {runs(), paneIs(result, mixerProcessed), markedAre({2}),
                     summaryIs(mixerSummary), reportIs(mixerRows)}},
                   {type(result, "\xE2\x90\x8D")},
                   {choose("out.awl")},
                   {click(Command::Save),
                    {busyShown(), dialogsAre({saveAt("mixer.processed.awl")}),
                     summaryIs(savedAs + mixerSummary),
                     fileHolds("out.awl", datablock::processText(mixerFile) + "\xE2\x90\x8D")}}}},
        {.name = "the sign of a carriage return in a pasted text is a character Windows-1252 "
                 "cannot hold",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {type(result, "\xE2\x90\x8D")},
                   {click(Command::Save),
                    {messagesAre({warns(saveTitle,
                                        "The processed text holds the character \"\xE2\x90\x8D\" "
                                        "(U+240D) at line 13, column 1, which Windows-1252 cannot "
                                        "hold.\n\nNothing was saved. Replace the character in the "
                                        "result pane, or in the source pane and press \"process "
                                        "DB\" again.")})}}}},
        {.name = "a result typed by hand is saved, with nothing said in the summary",
         .steps = {{paste(result, "hand typed\n")},
                   {choose("out.awl")},
                   {click(Command::Save),
                    {busyShown(), dialogsAre({saveAt("~/processed.awl")}),
                     fileHolds("out.awl", "hand typed\r\n")}}}},
        {.name = "a file that cannot be written says why and leaves the summary as it was",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {click(Command::Process), {runs(), processesConveyor()}},
                   {choose("gone/out.awl")},
                   {click(Command::Save),
                    {busyShown(), dialogsAre({saveAt("conveyor.processed.awl")}),
                     messagesAre({warns(saveTitle,
                                        "The file\n    {gone/out.awl}\ncannot be written: *")})}}}},
        {.name = "process DB again forgets the name the result was saved as",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {click(Command::Process), {runs(), processesConveyor()}},
                   {choose("out.awl")},
                   {click(Command::Save),
                    {busyShown(), dialogsAre({saveAt("conveyor.processed.awl")}),
                     holdsProcessed("out.awl", "conveyor.awl"),
                     summaryIs(savedAs + conveyorSummary)}},
                   {click(Command::Process), {runs(), summaryIs(conveyorSummary)}}}},
        {.name = "an edit of the saved result forgets the name it was saved as",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {click(Command::Process), {runs(), processesConveyor()}},
                   {choose("out.awl")},
                   {click(Command::Save),
                    {busyShown(), dialogsAre({saveAt("conveyor.processed.awl")}),
                     holdsProcessed("out.awl", "conveyor.awl"),
                     summaryIs(savedAs + conveyorSummary)}},
                   {type(result, "x"), {summaryIs(conveyorSummary)}}}},
        {.name = "undo of right clear text brings the result back without the name it was saved as",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {click(Command::Process), {runs(), processesConveyor()}},
                   {choose("out.awl")},
                   {click(Command::Save),
                    {busyShown(), dialogsAre({saveAt("conveyor.processed.awl")}),
                     holdsProcessed("out.awl", "conveyor.awl"),
                     summaryIs(savedAs + conveyorSummary)}},
                   {click(Command::ClearResult), {resultGoes()}},
                   {undo(result), {processesConveyor()}}}},
        {.name = "a cleared result brought back after the source changed is out of date",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {click(Command::ClearResult), {resultGoes()}},
                   {type(source, "x")},
                   {undo(result), {processesPasted(), summaryIs(staleSummary)}}}},
        {.name = "only the cleared result's own text brings it back, not a text typed in its place",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {click(Command::ClearResult), {resultGoes()}},
                   {type(result, "x")},
                   {undo(result), {paneIs(result, "")}},
                   {undo(result), {processesPasted()}}}},
        {.name = "an edit undone back to the opened file leaves it unedited, and it opens another "
                 "without a question",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {fileStep("mixer.awl", mixerFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {type(source, "x"), {titleIs(conveyorEditedTitle)}},
                   {undo(source), {paneIs(source, conveyorText), titleIs(conveyorTitle)}},
                   {drop("mixer.awl"),
                    {busyShown(), opens(mixerText, mixerTitle, {"mixer.awl", "conveyor.awl"})}}}},
        {.name = "opening a file clears a result pane typed by hand",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {paste(result, "hand typed\n")},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"}),
                     paneIs(result, ""), undoable(result)}}}},
        {.name = "an emptied source pane opens a file without a question",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {paste(source, pasted)},
                   {click(Command::ClearSource), {paneIs(source, ""), undoable(source)}},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}}}},
        {.name = "undo after opening a file does not bring back the text it replaced",
         .steps = {{fileStep("mixer.awl", mixerFile)},
                   {paste(source, pasted)},
                   {answer(Button::Yes)},
                   {drop("mixer.awl"),
                    {busyShown(), opens(mixerText, mixerTitle, {"mixer.awl"}),
                     messagesAre(
                         {editsBox("the text pasted or typed", "mixer.awl", Button::Yes)})}},
                   {undo(source)}}},
        {.name = "a file declined at the question stays unopened",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {answer(Button::No)},
                   {drop("conveyor.awl"),
                    {busyShown(), messagesAre({editsBox("the text pasted or typed", "conveyor.awl",
                                                        Button::No)})}}}},
        {.name = "the title names mixed line endings and a file without a line break",
         .steps = {{fileStep("mixed.awl", mixedEndingsFile)},
                   {fileStep("short.awl", oneLineFile)},
                   {drop("mixed.awl"),
                    {busyShown(), opens("// first\n// second\n",
                                        "QUENLOW Vardimo - mixed.awl (Windows-1252, CRLF and LF)",
                                        {"mixed.awl"})}},
                   {drop("short.awl"),
                    {busyShown(), opens("// no line break",
                                        "QUENLOW Vardimo - short.awl (Windows-1252, no line break)",
                                        {"short.awl", "mixed.awl"})}}}},
        {.name = "a cancelled open dialog changes nothing",
         .steps = {{cancelDialog()}, {click(Command::Open), {dialogsAre({openAt("~")})}}}},
        {.name =
             "the open dialog starts in the opened file's folder, after a restart in the last one",
         .steps = {{fileStep("plant/conveyor.awl", conveyorFile)},
                   {drop("plant/conveyor.awl"),
                    {busyShown(), paneIs(source, conveyorText), titleIs(conveyorTitle),
                     recentAre({"plant/conveyor.awl"}), lastFolderIs("plant")}},
                   {cancelDialog()},
                   {click(Command::Open), {dialogsAre({openAt("plant")})}},
                   {restart(), {paneIs(source, ""), titleIs("QUENLOW Vardimo")}},
                   {cancelDialog()},
                   {click(Command::Open), {dialogsAre({openAt("plant")})}}}},
        {.name = "the carry option and the recent files are there again after a restart",
         .steps = {{fileStep("mixer.awl", mixerFile)},
                   {click(Command::ToggleCarry), {carryIs(true)}},
                   {drop("mixer.awl"), {busyShown(), opens(mixerText, mixerTitle, {"mixer.awl"})}},
                   {restart(), {paneIs(source, ""), titleIs("QUENLOW Vardimo")}},
                   {paste(source, pasted)},
                   {click(Command::Process),
                    {runs(), paneIs(result, processedCarryingAll), markedAre({2, 3, 4}),
                     summaryIs(carriedSummary), reportIs(carriedRows)}},
                   {answer(Button::No)},
                   {recent(0),
                    {busyShown(), messagesAre({editsBox("the text pasted or typed", "mixer.awl",
                                                        Button::No)})}}}},
        {.name = "the recent files keep the last five, each once",
         .steps = {{fileStep("a.awl", "// a\n")},
                   {fileStep("b.awl", "// b\n")},
                   {fileStep("c.awl", "// c\n")},
                   {fileStep("d.awl", "// d\n")},
                   {fileStep("e.awl", "// e\n")},
                   {fileStep("f.awl", "// f\n")},
                   {drop("a.awl"),
                    {busyShown(),
                     opens("// a\n", "QUENLOW Vardimo - a.awl (Windows-1252, LF)", {"a.awl"})}},
                   {drop("b.awl"),
                    {busyShown(), opens("// b\n", "QUENLOW Vardimo - b.awl (Windows-1252, LF)",
                                        {"b.awl", "a.awl"})}},
                   {drop("a.awl"),
                    {busyShown(), opens("// a\n", "QUENLOW Vardimo - a.awl (Windows-1252, LF)",
                                        {"a.awl", "b.awl"})}},
                   {drop("c.awl"),
                    {busyShown(), opens("// c\n", "QUENLOW Vardimo - c.awl (Windows-1252, LF)",
                                        {"c.awl", "a.awl", "b.awl"})}},
                   {drop("d.awl"),
                    {busyShown(), opens("// d\n", "QUENLOW Vardimo - d.awl (Windows-1252, LF)",
                                        {"d.awl", "c.awl", "a.awl", "b.awl"})}},
                   {drop("e.awl"),
                    {busyShown(), opens("// e\n", "QUENLOW Vardimo - e.awl (Windows-1252, LF)",
                                        {"e.awl", "d.awl", "c.awl", "a.awl", "b.awl"})}},
                   {drop("f.awl"),
                    {busyShown(), opens("// f\n", "QUENLOW Vardimo - f.awl (Windows-1252, LF)",
                                        {"f.awl", "e.awl", "d.awl", "c.awl", "a.awl"})}}}},
        {.name = "a recent file that is gone says so and leaves the list",
         .steps = {{fileStep("conveyor.awl", conveyorFile)},
                   {fileStep("mixer.awl", mixerFile)},
                   {drop("conveyor.awl"),
                    {busyShown(), opens(conveyorText, conveyorTitle, {"conveyor.awl"})}},
                   {drop("mixer.awl"),
                    {busyShown(), opens(mixerText, mixerTitle, {"mixer.awl", "conveyor.awl"})}},
                   {removeStep("conveyor.awl")},
                   {recent(1),
                    {busyShown(), recentAre({"mixer.awl"}),
                     messagesAre(
                         {warns("Open", "The file\n    {conveyor.awl}\ncannot be read: *")})}}}},
        {.name = "the report filter keeps the rows that hold its text in any letter case",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {keys("F6"), {reportShows(reportText)}},
                   {filterTyped("TAB[2"), {reportShows(reportHeading + keptTab2)}},
                   {filterTyped("(ARRAY"), {reportShows(reportHeading + keptTab1 + keptTab2)}},
                   {filterTyped(""), {reportShows(reportText)}}}},
        {.name = "the report sorts lines as numbers and keeps ties in their order",
         .steps = {{paste(source, lateBlock)},
                   {click(Command::Process), {runs(), processesLate()}},
                   {keys("F6"),
                    {reportShows(reportHeading + lateBlockRow + lateA + lateZeta + lateAlpha)}},
                   {heading(ReportTable::OutcomeColumn),
                    {reportShows(reportHeading + lateBlockRow + lateA + lateZeta + lateAlpha)}},
                   {heading(ReportTable::LineColumn),
                    {reportShows(reportHeading + lateBlockRow + lateA + lateZeta + lateAlpha)}},
                   {heading(ReportTable::LineColumn),
                    {reportShows(reportHeading + lateAlpha + lateZeta + lateA + lateBlockRow)}}}},
        {.name = "rows the filter shows again take their places in order, ties in report order",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {keys("F6"), {reportShows(reportText)}},
                   {heading(ReportTable::BlockColumn), {reportShows(reportText)}},
                   {filterTyped("(ARRAY"), {reportShows(reportHeading + keptTab1 + keptTab2)}},
                   {filterTyped(""), {reportShows(reportText)}},
                   {heading(ReportTable::BlockColumn), {reportShows(reportText)}}}},
        {.name = "the report filter folds the case of every letter Windows-1252 holds",
         .steps = {{paste(source, upperBlock)},
                   {click(Command::Process),
                    {runs(), paneIs(result, upperProcessed), markedAre({2}),
                     summaryIs(upperSummary),
                     reportIs(upperBlockRow + upperA + keptUpper + keptOther)}},
                   {keys("F6"),
                    {reportShows(reportHeading + upperBlockRow + upperA + keptUpper + keptOther)}},
                   {filterTyped("\xC3\xBF\xC5\xA1\xC5\x93\xC5\xBE\xC3\xA0\xC3\xBE"),
                    {reportShows(reportHeading + keptUpper)}}}},
        {.name = "a new run shows its report in the open report window",
         .steps = {{paste(source, pasted)},
                   {click(Command::Process), {runs(), processesPasted()}},
                   {keys("F6"), {reportShows(reportText)}},
                   {paste(source, lateBlock), {summaryIs(staleSummary)}},
                   {click(Command::Process),
                    {runs(), processesLate(),
                     reportShows(reportHeading + lateBlockRow + lateA + lateZeta + lateAlpha)}}}},
        {.name = "a Windows-1252 file shows every character it holds and an edit saves them back",
         .steps = {{fileStep("signs.awl", "// " + signs1252 + "\r\n")},
                   {drop("signs.awl"),
                    {busyShown(),
                     opens("// " + signsUtf8 + "\n",
                           "QUENLOW Vardimo - signs.awl (Windows-1252, CRLF)", {"signs.awl"})}},
                   {type(source, "x"),
                    {titleIs("QUENLOW Vardimo - signs.awl (Windows-1252, CRLF, edited)")}},
                   {click(Command::Process),
                    {runs(), paneIs(result, "// " + signsUtf8 + "\nx"),
                     summaryIs("No data block found")}},
                   {choose("out.awl")},
                   {click(Command::Save),
                    {busyShown(), dialogsAre({saveAt("signs.processed.awl")}),
                     summaryIs("Saved as out.awl. No data block found"),
                     fileHolds("out.awl", "// " + signs1252 + "\r\nx")}}}},
        {.name = "help opens the guide with the desktop's viewer",
         .steps = {{helpStep(HelpSetup::DocumentAndViewer)},
                   {click(Command::Help), {documentsAre({"help/vardimo.pdf"})}}}},
        {.name = "help without the guide shows it in the help window and says where it looked",
         .steps = {{helpStep(HelpSetup::NoDocument)},
                   {click(Command::Help), {helpNoteIs(notFoundNote)}}}},
        {.name = "help without a PDF viewer shows the guide in the help window",
         .steps = {{helpStep(HelpSetup::NoViewer)},
                   {click(Command::Help),
                    {helpNoteIs("The desktop knows no program for PDF files, so the guide is "
                                "shown here. The PDF is\n    {help/vardimo.pdf}")}}}},
        {.name = "help whose viewer fails shows the guide in the help window",
         .steps = {{helpStep(HelpSetup::ViewerFails)},
                   {click(Command::Help),
                    {documentsAre({"help/vardimo.pdf"}),
                     helpNoteIs("The help document\n    {help/vardimo.pdf}\ncould not be opened, "
                                "so the guide is shown here. Is a program for PDF files "
                                "installed?")}}}},
    };
}

} // namespace

// The returned reference stays valid until the program ends and gives the same table on each call,
// so callers may keep references to single rows.
const std::vector<Row>& rows() {
    // Built on the first call and kept, with the language seeing to it that this happens once even
    // when threads call together. makeRows() reads the string constants above, so the first call
    // has to come after they have been initialised, not from the initialiser of a global in
    // another file that may run earlier.
    static const std::vector<Row> table = makeRows();
    return table;
}

} // namespace workbench::actions
