// What the workbench needs of a window: its two panes, the summary line, the title, the
// clipboard, message boxes, the file dialogs and the help window. The Qt window and the
// Windows window each implement it; the tests have a fake.
//
// Text crosses this interface as UTF-8, the lines of a pane joined by '\n'.
#pragma once

#include "line_marks.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workbench {

class ReportTable;

enum class Pane { Source, Result };

// Whether a change of a pane's text can be undone by the user.
enum class Undo {
    Kept,  // the change goes onto the pane's undo stack (Ctrl+Z brings the old text back)
    Reset, // the pane starts a new history with this text
};

// The buttons a message box can have.
enum class Button { Ok, Yes, No, Cancel, ProcessFirst, GoOn };

enum class Icon { None, Information, Warning, Critical, Question };

// A button of a question, with its caption; an empty caption is the platform's own one
// ("OK", "Yes", "No", "Cancel").
struct Choice {
    Button button = Button::Ok;
    std::string caption;
};

// A modal message box.
struct Message {
    std::string title;
    std::string text;
    Icon icon = Icon::None;
    std::vector<Choice> choices;       // empty: a single OK button
    Button defaultButton = Button::Ok; // Enter
    Button escapeButton = Button::Ok;  // Esc and the close button
};

// The buttons' captions of a question.
std::string captionOf(const Choice& choice);

class View {
  public:
    virtual ~View() = default;

    // The pane's text: lines joined by '\n', every character as typed or pasted.
    virtual std::string paneText(Pane pane) const = 0;
    // The length of the pane's text in the view's own measure, told without reading the
    // text: equal texts have equal lengths. Nothing from a view that cannot tell it cheaply.
    // The workbench then reads a large pane only when an edit may have made it equal to a
    // text it is compared with (the opened file, the processed source, the result).
    virtual std::optional<std::size_t> paneLength(Pane pane) const {
        (void)pane;
        return std::nullopt;
    }
    // Whether the pane holds no text; a view that can tell it without reading the text says so.
    virtual bool paneEmpty(Pane pane) const { return paneText(pane).empty(); }
    // Replaces the pane's text. The view tells the workbench of no edit for this change.
    virtual void setPaneText(Pane pane, std::string_view text, Undo undo) = 0;
    // Marks these lines of the pane (the lines that took a value, a line whose value changes
    // apart from the others), in place of the marks it had. Marks are not part of the undo
    // history.
    virtual void markLines(Pane pane, const LineMarks& marks) = 0;
    // Selects the whole text of the pane.
    virtual void selectAll(Pane pane) = 0;

    // The line under the panes: the summary of the last run, and its longer tooltip.
    virtual void setSummary(const std::string& text, const std::string& toolTip) = 0;
    virtual void setTitle(const std::string& title) = 0;
    // Puts plain text on the system clipboard.
    virtual void setClipboardText(const std::string& text) = 0;

    // A message box with a single OK button.
    virtual void tell(const Message& message) = 0;
    // A message box with a choice; the button the user pressed.
    virtual Button ask(const Message& message) = 0;

    // The file dialogs: the chosen file's path, or nothing when the user cancels.
    virtual std::optional<std::string> chooseFileToOpen(const std::string& folder) = 0;
    virtual std::optional<std::string> chooseFileToSave(const std::string& suggested) = 0;

    // Shows the guide in the program's own window, with a note on why it is shown there.
    virtual void showHelpWindow(const std::string& note) = 0;
    // The report of the last run changed; a report window that is open shows it. A window
    // keeps the table shared, never a copy of it, and lets it go at the next change.
    virtual void reportChanged(const std::shared_ptr<const ReportTable>& report) = 0;
    // Shows the report window (View > Report, or a click on the summary of a run).
    virtual void showReport() = 0;
    // The list of File > Recent files, most recent first.
    virtual void showRecentFiles(const std::vector<std::string>& paths) = 0;
    // The check mark of Options > Carry arrays and structures too.
    virtual void showCarryOption(bool on) = 0;
    // A long piece of work starts (true) or has ended (false): a wait cursor.
    virtual void busy(bool on) = 0;
    // Delivers the clicks and keys that queued up during a long piece of work; a view whose
    // input cannot queue up has nothing to do.
    virtual void deliverQueuedInput() {}
    // Runs `work` to its end and throws here what it throws. The work touches no view and no
    // toolkit, only data of its own, so a view may run it on another thread while its window
    // goes on painting, holding the user's clicks and keys back until it is done. A view that
    // does not (the default) runs it here.
    virtual void runOffWindowThread(const std::function<void()>& work) { work(); }
};

} // namespace workbench
