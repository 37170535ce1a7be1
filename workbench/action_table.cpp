#include "action_table.h"

#include "datablock.h"
#include "report_table.h"
#include "workbench.h"

#include <sstream>

namespace workbench::actions {

namespace {

// What a user writes: the steps.
Step fileStep(std::string name, std::string bytes) {
    Step s;
    s.kind = Step::Kind::File;
    s.name = std::move(name);
    s.text = std::move(bytes);
    return s;
}
Step linkStep(std::string name, std::string target) {
    Step s;
    s.kind = Step::Kind::Link;
    s.name = std::move(name);
    s.text = std::move(target);
    return s;
}
Step helpStep(HelpSetup setup) {
    Step s;
    s.kind = Step::Kind::Help;
    s.help = setup;
    return s;
}
Step paste(Pane pane, std::string text) {
    Step s;
    s.kind = Step::Kind::Paste;
    s.pane = pane;
    s.text = std::move(text);
    return s;
}
Step type(Pane pane, std::string text) {
    Step s;
    s.kind = Step::Kind::Type;
    s.pane = pane;
    s.text = std::move(text);
    return s;
}
Step undo(Pane pane) {
    Step s;
    s.kind = Step::Kind::Undo;
    s.pane = pane;
    return s;
}
Step click(Command command) {
    Step s;
    s.kind = Step::Kind::Command;
    s.command = command;
    return s;
}
Step keyboard(Command command) {
    Step s;
    s.kind = Step::Kind::Keyboard;
    s.command = command;
    return s;
}
Step keys(std::string keys) {
    Step s;
    s.kind = Step::Kind::Keys;
    s.text = std::move(keys);
    return s;
}
Step heading(int column) {
    Step s;
    s.kind = Step::Kind::Heading;
    s.index = static_cast<std::size_t>(column);
    return s;
}
Step drop(std::string name) {
    Step s;
    s.kind = Step::Kind::Drop;
    s.name = std::move(name);
    return s;
}
Step recent(std::size_t index) {
    Step s;
    s.kind = Step::Kind::Recent;
    s.index = index;
    return s;
}
Step answer(Button button) {
    Step s;
    s.kind = Step::Kind::Answer;
    s.button = button;
    return s;
}
Step choose(std::string name) {
    Step s;
    s.kind = Step::Kind::Choose;
    s.name = std::move(name);
    return s;
}
Step cancelDialog() {
    Step s;
    s.kind = Step::Kind::Choose;
    s.cancel = true;
    return s;
}
Step openStep(std::string name) {
    return choose(std::move(name));
}

// ... and what must follow.
Effect paneIs(Pane pane, std::string text) {
    Effect e;
    e.kind = Effect::Kind::PaneText;
    e.pane = pane;
    e.text = std::move(text);
    return e;
}
Effect markedAre(std::vector<std::size_t> lines) {
    Effect e;
    e.kind = Effect::Kind::Marked;
    e.lines = std::move(lines);
    return e;
}
Effect summaryIs(std::string text) {
    Effect e;
    e.kind = Effect::Kind::Summary;
    e.text = std::move(text);
    return e;
}
Effect titleIs(std::string text) {
    Effect e;
    e.kind = Effect::Kind::Title;
    e.text = std::move(text);
    return e;
}
Effect clipboardIs(std::string text) {
    Effect e;
    e.kind = Effect::Kind::Clipboard;
    e.text = std::move(text);
    return e;
}
Effect messagesAre(std::vector<SeenMessage> messages) {
    Effect e;
    e.kind = Effect::Kind::Messages;
    e.messages = std::move(messages);
    return e;
}
Effect fileHolds(std::string name, std::string bytes) {
    Effect e;
    e.kind = Effect::Kind::File;
    e.name = std::move(name);
    e.text = std::move(bytes);
    return e;
}
Effect noFile(std::string name) {
    Effect e;
    e.kind = Effect::Kind::NoFile;
    e.name = std::move(name);
    return e;
}
Effect holdsProcessed(std::string name, std::string source, bool carryAll = false) {
    Effect e;
    e.kind = Effect::Kind::Processed;
    e.name = std::move(name);
    e.source = std::move(source);
    e.carryAll = carryAll;
    return e;
}
Effect documentsAre(std::vector<std::string> names) {
    Effect e;
    e.kind = Effect::Kind::Documents;
    e.documents = std::move(names);
    return e;
}
Effect helpNoteIs(std::string text) {
    Effect e;
    e.kind = Effect::Kind::HelpNote;
    e.text = std::move(text);
    return e;
}
Effect reportShows(std::string text) {
    Effect e;
    e.kind = Effect::Kind::Report;
    e.text = std::move(text);
    return e;
}
Effect focusIs(std::string control) {
    Effect e;
    e.kind = Effect::Kind::Focus;
    e.name = std::move(control);
    return e;
}

constexpr Pane source = Pane::Source;
constexpr Pane result = Pane::Result;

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
const std::string summary = "DB 1: 2 values applied, 2 change; 2 assignments kept as declared "
                            "(2 array elements)";
const std::string staleSummary =
    "Out of date, the source has changed since \"process DB\": " + summary;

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
// ... and a TIA Portal export: UTF-8 with a byte order mark and LF.
const std::string mixerFile = "\xEF\xBB\xBF"
                              "DATA_BLOCK \"Mixer\"\n"
                              "  VAR\n"
                              "   Level : REAL ;\t//F\xC3\xBCllstand\n"
                              "  END_VAR\n"
                              "BEGIN\n"
                              "   Level := 2.5;\n"
                              "END_DATA_BLOCK\n";
const std::string conveyorTitle = "QUENLOW Vardimo - conveyor.awl (Windows-1252, CRLF)";
const std::string mixerTitle = "QUENLOW Vardimo - mixer.awl (UTF-8 with BOM, LF)";

SeenMessage copiedBox() {
    return {"clipboard", "Processed text has been copied to the clipboard.", Button::Ok};
}
SeenMessage staleBox(const std::string& title, Button answer) {
    return {title,
            "The processed text is out of date: the source has changed since \"process "
            "DB\".\n\nProcess the source now, or go on with the text as it is?",
            answer};
}
SeenMessage replaceBox(const std::string& name, Button answer) {
    return {"Save processed text as", "{" + name + "} already exists.\nDo you want to replace it?",
            answer};
}
SeenMessage ownSourceBox(const std::string& name) {
    return {"Save processed text as",
            "The processed text is not saved over its own source\n    {" + name +
                "}\nChoose another name.",
            Button::Ok};
}
SeenMessage editsBox(const std::string& what, const std::string& name, Button answer) {
    return {"Open",
            "The source pane holds text that is in no file: " + what + ".\n\nOpen\n    {" + name +
                "}\nin its place? The text cannot be brought back.",
            answer};
}

// The report window's text of `pasted`.
const std::string reportHeading = "Line\tBlock\tMember\tBefore\tAfter\tWhat happened\n";
const std::string blockRow = "1\tDB 1\t\t\t\t" + summary.substr(6) + "\n";
const std::string appliedSpeed = "8\tDB 1\tSpeed\tnone (0)\t1450\tchanges\n";
const std::string appliedRamp = "9\tDB 1\tRamp\tnone (T#0MS)\tT#2S\tchanges\n";
const std::string keptTab1 = "10\tDB 1\tTab[1]\t\t\tkept as declared (array element)\n";
const std::string keptTab2 = "11\tDB 1\tTab[2]\t\t\tkept as declared (array element)\n";
const std::string reportText =
    reportHeading + blockRow + appliedSpeed + appliedRamp + keptTab1 + keptTab2;
// A block whose kept assignments are not in the order of their targets.
const std::string unsortedBlock = "DATA_BLOCK DB 2\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\n"
                                  "BEGIN\n   A := 1;\n   Zeta := 2;\n   Alpha := 3;\n"
                                  "END_DATA_BLOCK\n";
const std::string unsortedBlockRow = "1\tDB 2\t\t\t\t1 value applied, 1 changes; 2 assignments "
                                     "kept as declared (2 without declaration)\n";
const std::string appliedA = "6\tDB 2\tA\tnone (0)\t1\tchanges\n";
const std::string keptZeta =
    "7\tDB 2\tZeta\t\t\tkept as declared (no top-level declaration of that name)\n";
const std::string keptAlpha =
    "8\tDB 2\tAlpha\t\t\tkept as declared (no top-level declaration of that name)\n";

std::vector<Row> makeRows() {
    const std::string savedAs = "Saved as out.awl. ";
    return {
        {"pasted block is processed, its rewritten lines marked and summed up",
         {paste(source, pasted), click(Command::Process)},
         {paneIs(result, processed), markedAre({2, 3}), summaryIs(summary),
          titleIs("QUENLOW Vardimo"), messagesAre({})}},
        {"process DB replaces the last result",
         {paste(source, pasted), click(Command::Process), paste(source, "no block here\n"),
          click(Command::Process)},
         {paneIs(result, "no block here\n"), markedAre({}), summaryIs("No data block found")}},
        {"text beyond ASCII comes back unchanged",
         {paste(source, "// Förderband \xE2\x82\xAC \xC2\xA0 \xF0\x9F\x98\x80\n" + pasted),
          click(Command::Process)},
         {paneIs(result, "// Förderband \xE2\x82\xAC \xC2\xA0 \xF0\x9F\x98\x80\n" + processed),
          markedAre({3, 4})}},
        {"left clear text empties the source pane only",
         {paste(source, pasted), click(Command::Process), click(Command::ClearSource)},
         {paneIs(source, ""), paneIs(result, processed), summaryIs(staleSummary)}},
        {"right clear text empties the result pane, its marks and the summary",
         {paste(source, pasted), click(Command::Process), click(Command::ClearResult)},
         {paneIs(source, pasted), paneIs(result, ""), markedAre({}), summaryIs("")}},
        {"undo brings back the source that left clear text emptied",
         {paste(source, pasted), click(Command::ClearSource), undo(source)},
         {paneIs(source, pasted)}},
        {"undo after right clear text brings back the marks and the summary with the text",
         {paste(source, pasted), click(Command::Process), click(Command::ClearResult),
          undo(result)},
         {paneIs(result, processed), markedAre({2, 3}), summaryIs(summary)}},
        {"copy puts the result on the clipboard and confirms",
         {paste(source, pasted), click(Command::Process), click(Command::Copy)},
         {clipboardIs(processed), messagesAre({copiedBox()})}},
        {"copy with an empty result leaves the clipboard alone and says so",
         {click(Command::Copy)},
         {clipboardIs(""),
          messagesAre({{"clipboard",
                        "There is no processed text to copy. The clipboard was left as it was.",
                        Button::Ok}})}},
        {"an edit of the source marks the summary out of date",
         {paste(source, pasted), click(Command::Process), type(source, "// checked\n")},
         {summaryIs(staleSummary)}},
        {"undoing back to the processed source clears the out-of-date mark",
         {paste(source, pasted), click(Command::Process), type(source, "x"), undo(source)},
         {summaryIs(summary)}},
        {"copying an out-of-date result asks first; cancel copies nothing",
         {paste(source, pasted), click(Command::Process), type(source, "x"), answer(Button::Cancel),
          click(Command::Copy)},
         {clipboardIs(""), messagesAre({staleBox("clipboard", Button::Cancel)})}},
        {"copying an out-of-date result: process now copies the new result",
         {paste(source, pasted), click(Command::Process), paste(source, "no block here\n"),
          answer(Button::ProcessFirst), click(Command::Copy)},
         {clipboardIs("no block here\n"), summaryIs("No data block found"),
          messagesAre({staleBox("clipboard", Button::ProcessFirst), copiedBox()})}},
        {"copying an out-of-date result: go on copies it as it is",
         {paste(source, pasted), click(Command::Process), type(source, "x"), answer(Button::GoOn),
          click(Command::Copy)},
         {clipboardIs(processed), summaryIs(staleSummary),
          messagesAre({staleBox("clipboard", Button::GoOn), copiedBox()})}},
        {"a run with arrays and structures carried says so",
         {click(Command::ToggleCarry), paste(source, pasted), click(Command::Process)},
         {paneIs(result, processedCarryingAll), markedAre({2, 3, 4}),
          summaryIs("Arrays and structures carried too. DB 1: 3 values applied, 3 change")}},
        {"toggling the carry option says the result was made with the other setting",
         {paste(source, pasted), click(Command::Process), click(Command::ToggleCarry)},
         {summaryIs("Out of date, made with the other setting of \"Carry arrays and structures "
                    "too\": " +
                    summary)}},
        {"toggling the carry option back makes the result current again",
         {paste(source, pasted), click(Command::Process), click(Command::ToggleCarry),
          click(Command::ToggleCarry)},
         {summaryIs(summary)}},
        {"every sentence of the summary starts with a capital",
         {click(Command::ToggleCarry), paste(source, "   \n"), click(Command::Process)},
         {summaryIs("Arrays and structures carried too. The text is empty")}},
        {"an opened file shows its name, encoding and line endings in the title",
         {fileStep("conveyor.awl", conveyorFile), openStep("conveyor.awl"), click(Command::Open)},
         {titleIs(conveyorTitle),
          paneIs(source, "DATA_BLOCK DB 7\n  STRUCT\n   Speed : INT ;\t//Förderband\n   Ramp : "
                         "TIME ;\n  END_STRUCT ;\nBEGIN\n   Speed := 1450;\n   Ramp := "
                         "T#2S;\nEND_DATA_BLOCK\n")}},
        {"an edit of the opened file shows in the title",
         {fileStep("mixer.awl", mixerFile), drop("mixer.awl"), type(source, "x")},
         {titleIs("QUENLOW Vardimo - mixer.awl (UTF-8 with BOM, LF, edited)")}},
        {"a saved result holds the filter's output byte for byte",
         {fileStep("conveyor.awl", conveyorFile), drop("conveyor.awl"), click(Command::Process),
          choose("out.awl"), click(Command::Save)},
         {holdsProcessed("out.awl", "conveyor.awl"), fileHolds("conveyor.awl", conveyorFile),
          summaryIs(savedAs + "DB 7: 2 values applied, 2 change"), messagesAre({})}},
        {"a saved result of a UTF-8 file with byte order mark is the filter's output",
         {fileStep("mixer.awl", mixerFile), drop("mixer.awl"), click(Command::ToggleCarry),
          click(Command::Process), choose("out.awl"), click(Command::Save)},
         {holdsProcessed("out.awl", "mixer.awl", true)}},
        {"an edited source is saved in its file's encoding and line endings",
         {fileStep("conveyor.awl", conveyorFile), drop("conveyor.awl"),
          type(source, "// gepr\xC3\xBC"
                       "ft\n"),
          click(Command::Process), choose("out.awl"), click(Command::Save)},
         {fileHolds("out.awl", "DATA_BLOCK DB 7\r\n  STRUCT\r\n   Speed : INT := 1450; "
                               "\t//F\xF6rderband\r\n   Ramp : TIME := T#2S; \r\n  END_STRUCT "
                               ";\r\nBEGIN\r\n   Speed := 1450;\r\n   Ramp := "
                               "T#2S;\r\nEND_DATA_BLOCK\r\n// gepr\xFC"
                               "ft\r\n")}},
        {"a character the file's encoding cannot hold is refused with its line and column",
         {fileStep("conveyor.awl", conveyorFile), drop("conveyor.awl"), click(Command::Process),
          type(result, "// \xCE\xA9"), click(Command::Save)},
         {noFile("out.awl"),
          messagesAre({{"Save processed text as",
                        "The processed text holds the character \"\xCE\xA9\" (U+03A9) at line "
                        "10, column 4, which Windows-1252 cannot hold.\n\nNothing was saved. "
                        "Replace the character in the result pane, or in the source pane and "
                        "press \"process DB\" again.",
                        Button::Ok}})}},
        {"saving with nothing processed says so",
         {click(Command::Save)},
         {messagesAre(
             {{"Save processed text as",
               "There is no processed text to save. Press \"process DB\" first.", Button::Ok}})}},
        {"opening another file clears the old result, so it is not saved under the new name",
         {fileStep("conveyor.awl", conveyorFile), fileStep("mixer.awl", mixerFile),
          drop("conveyor.awl"), click(Command::Process), drop("mixer.awl"), click(Command::Save)},
         {paneIs(result, ""), markedAre({}), summaryIs(""), titleIs(mixerTitle),
          noFile("mixer.processed.awl"),
          messagesAre(
              {{"Save processed text as",
                "There is no processed text to save. Press \"process DB\" first.", Button::Ok}})}},
        {"undo after opening another file brings the old result back, out of date",
         {fileStep("conveyor.awl", conveyorFile), fileStep("mixer.awl", mixerFile),
          drop("conveyor.awl"), click(Command::Process), drop("mixer.awl"), undo(result)},
         {summaryIs("Out of date, the source has changed since \"process DB\": DB 7: 2 values "
                    "applied, 2 change"),
          markedAre({2, 3})}},
        {"saving an out-of-date result asks first; process now saves the current one",
         {fileStep("conveyor.awl", conveyorFile), drop("conveyor.awl"), click(Command::Process),
          type(source, "// x\n"), answer(Button::ProcessFirst), choose("out.awl"),
          click(Command::Save)},
         {messagesAre({staleBox("Save processed text as", Button::ProcessFirst)}),
          fileHolds("out.awl", datablock::processText(conveyorFile + "// x\r\n"))}},
        {"saving an out-of-date result: cancel saves nothing",
         {fileStep("conveyor.awl", conveyorFile), drop("conveyor.awl"), click(Command::Process),
          type(source, "// x\n"), answer(Button::Cancel), click(Command::Save)},
         {messagesAre({staleBox("Save processed text as", Button::Cancel)}), noFile("out.awl")}},
        {"saving onto a link to the source is refused, and the dialog comes back",
         {fileStep("conveyor.awl", conveyorFile), linkStep("link.awl", "conveyor.awl"),
          drop("conveyor.awl"), click(Command::Process), choose("link.awl"), choose("out.awl"),
          click(Command::Save)},
         {fileHolds("conveyor.awl", conveyorFile), holdsProcessed("out.awl", "conveyor.awl"),
          messagesAre({ownSourceBox("link.awl")})}},
        {"saving onto the source by its own name is refused; cancel then saves nothing",
         {fileStep("conveyor.awl", conveyorFile), drop("conveyor.awl"), click(Command::Process),
          choose("conveyor.awl"), cancelDialog(), click(Command::Save)},
         {fileHolds("conveyor.awl", conveyorFile), messagesAre({ownSourceBox("conveyor.awl")})}},
        {"No to replace brings the dialog back",
         {fileStep("conveyor.awl", conveyorFile), fileStep("out.awl", "keep me"),
          drop("conveyor.awl"), click(Command::Process), choose("out.awl"), answer(Button::No),
          choose("other.awl"), click(Command::Save)},
         {fileHolds("out.awl", "keep me"), holdsProcessed("other.awl", "conveyor.awl"),
          summaryIs("Saved as other.awl. DB 7: 2 values applied, 2 change"),
          messagesAre({replaceBox("out.awl", Button::No)})}},
        {"Yes to replace writes the file",
         {fileStep("conveyor.awl", conveyorFile), fileStep("out.awl", "old"), drop("conveyor.awl"),
          click(Command::Process), choose("out.awl"), answer(Button::Yes), click(Command::Save)},
         {holdsProcessed("out.awl", "conveyor.awl"),
          messagesAre({replaceBox("out.awl", Button::Yes)})}},
        {"opening a file over edits asks first; No keeps the edits",
         {fileStep("conveyor.awl", conveyorFile), fileStep("mixer.awl", mixerFile),
          drop("conveyor.awl"), type(source, "// mine"), answer(Button::No), drop("mixer.awl")},
         {titleIs("QUENLOW Vardimo - conveyor.awl (Windows-1252, CRLF, edited)"),
          messagesAre({editsBox("your edits of conveyor.awl", "mixer.awl", Button::No)})}},
        {"opening a file over pasted text asks first; Yes opens it",
         {fileStep("mixer.awl", mixerFile), paste(source, pasted), answer(Button::Yes),
          drop("mixer.awl")},
         {titleIs(mixerTitle),
          messagesAre({editsBox("the text pasted or typed", "mixer.awl", Button::Yes)})}},
        {"opening a recent file over edits asks first",
         {fileStep("conveyor.awl", conveyorFile), fileStep("mixer.awl", mixerFile),
          drop("conveyor.awl"), drop("mixer.awl"), type(source, "x"), answer(Button::Yes),
          recent(1)},
         {titleIs(conveyorTitle),
          messagesAre({editsBox("your edits of mixer.awl", "conveyor.awl", Button::Yes)})}},
        {"an unedited file opens without a question, the recent list brings it back",
         {fileStep("conveyor.awl", conveyorFile), fileStep("mixer.awl", mixerFile),
          drop("conveyor.awl"), drop("mixer.awl"), recent(1)},
         {titleIs(conveyorTitle), messagesAre({})}},
        {"a file that is not text asks before it is loaded",
         {fileStep("picture.awl", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)),
          answer(Button::No), drop("picture.awl")},
         {paneIs(source, ""), titleIs("QUENLOW Vardimo"),
          messagesAre({{"Open",
                        "The file\n    {picture.awl}\ndoes not look like a data block source: "
                        "it holds NUL bytes or other control characters.\n\nOpen it anyway?",
                        Button::No}})}},
        {"a file that cannot be read says why",
         {drop("missing.awl")},
         {titleIs("QUENLOW Vardimo"), paneIs(source, ""),
          messagesAre({{"Open", "The file\n    {missing.awl}\ncannot be read: *", Button::Ok}})}},
        {"process DB by keyboard keeps the focus on the button",
         {paste(source, pasted), keyboard(Command::Process)},
         {paneIs(result, processed), focusIs("Button1")}},
        {"F1 opens help",
         {helpStep(HelpSetup::NoDocument), keys("F1")},
         {helpNoteIs("The help document \"vardimo.pdf\" was not found, so the guide is shown "
                     "here. Looked in:\n    {help}")}},
        {"Escape closes the help window",
         {helpStep(HelpSetup::NoDocument), keys("F1"), keys("Escape")},
         {helpNoteIs("")}},
        {"F6 opens the report, Ctrl+W closes it",
         {paste(source, pasted), click(Command::Process), keys("F6"), keys("Ctrl+W")},
         {reportShows("")}},
        {"the report lists every block and every assignment kept as declared",
         {paste(source, pasted), click(Command::Process), keys("F6")},
         {reportShows(reportText)}},
        {"clicking a report heading sorts by that column",
         {paste(source, unsortedBlock), click(Command::Process), keys("F6"),
          heading(ReportTable::MemberColumn)},
         {reportShows(reportHeading + unsortedBlockRow + appliedA + keptAlpha + keptZeta)}},
        {"a second click on the heading sorts the other way round",
         {paste(source, pasted), click(Command::Process), keys("F6"),
          heading(ReportTable::LineColumn), heading(ReportTable::LineColumn)},
         {reportShows(reportHeading + keptTab2 + keptTab1 + appliedRamp + appliedSpeed +
                      blockRow)}},
        {"help opens the guide with the desktop's viewer",
         {helpStep(HelpSetup::DocumentAndViewer), click(Command::Help)},
         {documentsAre({"help/vardimo.pdf"}), helpNoteIs("")}},
        {"help without the guide shows it in the help window and says where it looked",
         {helpStep(HelpSetup::NoDocument), click(Command::Help)},
         {documentsAre({}),
          helpNoteIs("The help document \"vardimo.pdf\" was not found, so the guide is shown "
                     "here. Looked in:\n    {help}")}},
        {"help without a PDF viewer shows the guide in the help window",
         {helpStep(HelpSetup::NoViewer), click(Command::Help)},
         {documentsAre({}),
          helpNoteIs("The desktop knows no program for PDF files, so the guide is shown here. "
                     "The PDF is\n    {help/vardimo.pdf}")}},
        {"help whose viewer fails shows the guide in the help window",
         {helpStep(HelpSetup::ViewerFails), click(Command::Help)},
         {helpNoteIs("The help document\n    {help/vardimo.pdf}\ncould not be opened, so the "
                     "guide is shown here. Is a program for PDF files installed?")}},
    };
}

std::string shown(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '"':
            out += "\\\"";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char digits[] = "0123456789ABCDEF";
                out += "\\x";
                out += digits[(c >> 4) & 0xF];
                out += digits[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string shownLines(const std::vector<std::size_t>& lines) {
    std::ostringstream out;
    out << '{';
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out << (i ? ", " : "") << lines[i];
    }
    out << '}';
    return out.str();
}

std::string_view buttonName(Button button) {
    switch (button) {
    case Button::Ok:
        return "Ok";
    case Button::Yes:
        return "Yes";
    case Button::No:
        return "No";
    case Button::Cancel:
        return "Cancel";
    case Button::ProcessFirst:
        return "ProcessFirst";
    case Button::GoOn:
        return "GoOn";
    }
    return "?";
}

std::string shownMessages(const std::vector<SeenMessage>& messages) {
    std::string out = "[";
    for (const SeenMessage& m : messages) {
        out += "\n  " + shown(m.title) + " " + shown(m.text) + " -> " +
               std::string(buttonName(m.answer));
    }
    return out + "]";
}

// The row's text with each {NAME} in place of the path of the row's file NAME.
std::string withPaths(const std::string& text, Driver& driver) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', at)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) {
            break;
        }
        out += text.substr(at, open - at);
        out += driver.shownPathOf(text.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return out + text.substr(at);
}

} // namespace

const std::vector<Row>& rows() {
    static const std::vector<Row> table = makeRows();
    return table;
}

Outcome run(const Row& row, Driver& driver) {
    Outcome outcome;
    for (const Step& step : row.steps) {
        switch (step.kind) {
        case Step::Kind::File:
            driver.makeFile(step.name, step.text);
            break;
        case Step::Kind::Link:
            if (!driver.makeLink(step.name, step.text)) {
                outcome.skipped = true;
                return outcome;
            }
            break;
        case Step::Kind::Help:
            driver.setHelp(step.help);
            break;
        case Step::Kind::Paste:
            driver.paste(step.pane, step.text);
            break;
        case Step::Kind::Type:
            driver.type(step.pane, step.text);
            break;
        case Step::Kind::Undo:
            driver.undo(step.pane);
            break;
        case Step::Kind::Command:
            driver.command(step.command);
            break;
        case Step::Kind::Keyboard:
            if (!driver.pressByKeyboard(step.command)) {
                outcome.skipped = true;
                return outcome;
            }
            break;
        case Step::Kind::Keys:
            if (!driver.pressKeys(step.text)) {
                outcome.skipped = true;
                return outcome;
            }
            break;
        case Step::Kind::Heading:
            if (!driver.clickReportHeading(static_cast<int>(step.index))) {
                outcome.skipped = true;
                return outcome;
            }
            break;
        case Step::Kind::Drop:
            driver.drop(driver.pathOf(step.name));
            break;
        case Step::Kind::Recent:
            driver.openRecent(step.index);
            break;
        case Step::Kind::Answer:
            driver.answerNext(step.button);
            break;
        case Step::Kind::Choose:
            driver.chooseNext(step.cancel ? std::nullopt
                                          : std::optional<std::string>(driver.pathOf(step.name)));
            break;
        }
    }

    const auto differ = [&](std::string_view what, const std::string& expected,
                            const std::string& actual) {
        if (expected != actual) {
            outcome.failures.push_back(std::string(what) + ": expected " + expected + ", got " +
                                       actual);
        }
    };
    for (const Effect& effect : row.effects) {
        const std::string paneName = effect.pane == Pane::Source ? "source pane" : "result pane";
        switch (effect.kind) {
        case Effect::Kind::PaneText:
            differ(paneName, shown(effect.text), shown(driver.paneText(effect.pane)));
            break;
        case Effect::Kind::Marked:
            differ("marked lines", shownLines(effect.lines),
                   shownLines(driver.markedLines(effect.pane)));
            break;
        case Effect::Kind::Summary:
            differ("summary", shown(withPaths(effect.text, driver)), shown(driver.summary()));
            break;
        case Effect::Kind::Title:
            differ("title", shown(effect.text), shown(driver.title()));
            break;
        case Effect::Kind::Clipboard:
            differ("clipboard", shown(effect.text), shown(driver.clipboard()));
            break;
        case Effect::Kind::Messages: {
            std::vector<SeenMessage> expected = effect.messages;
            std::vector<SeenMessage> actual = driver.messages();
            for (std::size_t i = 0; i < expected.size(); ++i) {
                SeenMessage& m = expected[i];
                m.text = withPaths(m.text, driver);
                // A text ending in '*' names the start of the message only (the rest is the
                // platform's own wording of an error).
                if (m.text.ends_with('*')) {
                    m.text.pop_back();
                    if (i < actual.size() && actual[i].text.starts_with(m.text)) {
                        actual[i].text = m.text;
                    }
                }
            }
            differ("messages", shownMessages(expected), shownMessages(actual));
            break;
        }
        case Effect::Kind::File:
            differ("file " + effect.name, shown(effect.text),
                   driver.fileBytes(effect.name) ? shown(*driver.fileBytes(effect.name))
                                                 : "no file");
            break;
        case Effect::Kind::NoFile:
            differ("file " + effect.name, "no file",
                   driver.fileBytes(effect.name) ? shown(*driver.fileBytes(effect.name))
                                                 : "no file");
            break;
        case Effect::Kind::Processed: {
            const std::optional<std::string> input = driver.fileBytes(effect.source);
            datablock::Options options;
            options.carryArraysAndStructures = effect.carryAll;
            const std::optional<std::string> saved = driver.fileBytes(effect.name);
            differ("file " + effect.name,
                   input ? shown(datablock::processText(*input, nullptr, options)) : "no source",
                   saved ? shown(*saved) : "no file");
            break;
        }
        case Effect::Kind::Documents: {
            std::string expected;
            for (const std::string& name : effect.documents) {
                expected += shown(driver.pathOf(name)) + " ";
            }
            std::string actual;
            for (const std::string& path : driver.documentsOpened()) {
                actual += shown(path) + " ";
            }
            differ("documents opened", expected, actual);
            break;
        }
        case Effect::Kind::HelpNote:
            differ("help window", shown(withPaths(effect.text, driver)),
                   shown(driver.helpWindowNote()));
            break;
        case Effect::Kind::Report: {
            const std::optional<std::string> shownReport = driver.reportWindowText();
            if (!shownReport) {
                outcome.skipped = true;
                return outcome;
            }
            differ("report window", shown(effect.text), shown(*shownReport));
            break;
        }
        case Effect::Kind::Focus: {
            const std::optional<std::string> focus = driver.focus();
            if (focus) {
                differ("focus", effect.name, *focus);
            }
            break;
        }
        }
    }
    if (const std::size_t n = driver.unansweredQuestions(); n > 0) {
        outcome.failures.push_back(std::to_string(n) +
                                   " question(s) or dialog(s) came without an answer waiting");
    }
    if (const std::size_t n = driver.unusedAnswers(); n > 0) {
        outcome.failures.push_back(std::to_string(n) + " answer(s) left over: never asked");
    }
    return outcome;
}

void Answers::answerNext(Button button) {
    buttons_.push_back(button);
}

void Answers::chooseNext(std::optional<std::string> path) {
    paths_.push_back(std::move(path));
}

void Answers::told(const Message& message) {
    seen_.push_back({message.title, message.text, Button::Ok});
}

Button Answers::ask(const Message& message) {
    Button answer = message.escapeButton;
    if (buttons_.empty()) {
        ++unanswered_;
    } else {
        answer = buttons_.front();
        buttons_.pop_front();
    }
    seen_.push_back({message.title, message.text, answer});
    return answer;
}

std::optional<std::string> Answers::choose() {
    if (paths_.empty()) {
        ++unanswered_;
        return std::nullopt;
    }
    std::optional<std::string> chosen = std::move(paths_.front());
    paths_.pop_front();
    return chosen;
}

std::string identifierOf(const Row& row, std::size_t place) {
    std::string name = std::to_string(place) + "_";
    bool wordStarts = true;
    for (const char c : row.name) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) {
            wordStarts = true;
            continue;
        }
        name += wordStarts && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        wordStarts = false;
    }
    return name;
}

} // namespace workbench::actions
