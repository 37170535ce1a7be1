// The main window's behaviour, whatever draws it: what "process DB", the two "clear text"
// buttons, "copy to clipboard", Open, Save, Recent files, Help and the carry option do; the
// summary line, its out-of-date mark and the title; every message the window shows.
//
// A view forwards the user's commands and edits here and shows what it is told through the
// View interface; files and the help document go through the Desktop.
#pragma once

#include "desktop.h"
#include "file_text.h"
#include "report_table.h"
#include "settings.h"
#include "text_print.h"
#include "view.h"
#include "window_design.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace workbench {

// The window's fixed texts.
namespace texts {
inline constexpr std::string_view title = "QUENLOW Vardimo";
inline constexpr std::string_view clipboardTitle = "clipboard";
inline constexpr std::string_view copied = "Processed text has been copied to the clipboard.";
inline constexpr std::string_view saveTitle = design::saveDialogTitle; // its messages too
inline constexpr std::string_view openTitle = "Open";
inline constexpr std::string_view closeTitle = "Close";
} // namespace texts

class Workbench {
  public:
    Workbench(View& view, Desktop& desktop, SettingsStore& store);

    // Shows the start: title, summary, recent files and the carry option from the settings.
    void start();

    // "process DB": the source through the transformation into the result pane.
    void process();
    // Left "clear text": empties the source pane (undoably).
    void clearSource();
    // Right "clear text": empties the result pane, its marks, summary and report (undoably:
    // undo brings them back with the text).
    void clearResult();
    // "copy to clipboard": the whole result to the clipboard as plain text, confirmed.
    void copy();
    // File > Open...: chooses a source file and opens it.
    void open();
    // Opens a file (dropped, from the command line, or chosen); false when it was not.
    bool openFile(const std::string& path);
    // File > Recent files: the file at that place of the list.
    void openRecent(std::size_t index);
    // File > Save processed text as...
    void save();
    // Help > Help: the guide with the desktop's PDF viewer, or in the help window.
    void help();
    // Options > Carry arrays and structures too.
    void setCarryAll(bool on);
    // The window is about to close (its close button, File > exit): asks first when the
    // source pane holds text that is in no file, as opening a file over it does. False when
    // the user keeps the window.
    bool mayClose();

    // A command of the window's design that is the workbench's own: the buttons, Open, Save,
    // Help and the carry option. False for one that the view carries out itself (the report,
    // the line numbers, zoom, About and exit), which it leaves untouched.
    bool run(design::Command command);

    // A click on the summary line: the report of the run it tells of, and nothing before a run.
    void summaryClicked();

    // The view tells of the user's edits of a pane (typing, pasting, undo).
    void paneEdited(Pane pane);

    bool carryAll() const { return carryAll_; }
    bool lineNumbers() const;
    void setLineNumbers(bool on);
    bool hasResult() const { return result_.has_value(); }
    bool stale() const;
    const ReportTable& report() const { return *report_; }
    // The same table, for a report window to share.
    const SharedReportTable& sharedReport() const { return report_; }
    std::string summary() const;
    std::string title() const;
    std::vector<std::string> recentFiles() const;

  private:
    struct OpenedFile {
        std::string path;
        // As read: processed as they are while the pane is unedited. A result made from them
        // shares them, to make the filter's output again when it is saved.
        std::shared_ptr<const std::string> bytes;
        // As the pane was loaded, but for its text, which the pane holds: `print` compares
        // the pane with it, and openedText() decodes it from `bytes` again when it is needed.
        FileText text;
        TextPrint print;
        std::optional<std::size_t> length; // the view's length of the pane's text then
    };
    // What a run made, kept while it is shown and, once cleared, for undo to bring back.
    struct Result {
        TextPrint source;                // of the source pane's text it was made from
        TextPrint print;                 // of the result pane's text it gave
        LineMarks marked;                // its rewritten lines, those that change apart
        std::vector<LineEnding> endings; // of its lines
        // For an unedited file: the bytes it was made from, and what makes the filter's output
        // from them again, byte for byte, when Save or an edit needs it. The output itself
        // is not kept: at tens of megabytes it would sit beside the pane's own text.
        std::shared_ptr<const std::string> fileSource;
        // How its text is written to a file: as the file open at the run was, which a file
        // opened since does not change.
        Encoding encoding = Encoding::Windows1252;
        LineEnding usualEnding = LineEnding::CrLf;
        bool loneCarriageReturns = false;
        // The file open at the run, whose text (edited or not) it was made from: Save names
        // the result after it and never writes over it, whatever file is open since.
        std::string sourcePath;
        TextPrint filePrint; // of the output, checked when made again
        // The text itself, for a run of edited text whose lines end as an edited file's:
        // saving an edit of it takes the endings of the lines it kept. Empty otherwise: the
        // file's bytes give it again, or every line ends in the usual way.
        std::string text;
        bool carriedAll = false;
        SharedReportTable report;                // once cleared; the shown result's is report_
        std::optional<std::size_t> sourceLength; // the view's lengths of the two texts
        std::optional<std::size_t> length;
    };
    // Whether the pane's text has the given print, of a text of the given view's length;
    // reads the pane only when the lengths leave it open.
    using SameText = std::function<bool(const TextPrint&, std::optional<std::size_t>)>;
    enum class Opening { Opened, Unreadable, Declined };

    Opening openPath(const std::string& path);
    // Whether the user lets `action` replace the source pane's text when it is in no file
    // (pasted or typed, or an opened file edited); true at once when nothing would be lost.
    bool mayReplaceSource(std::string_view title, const std::string& action);
    // Asks before a stale result is saved or copied; false when the user cancels.
    bool confirmCurrent(std::string_view title, std::string_view goOn);
    std::optional<std::string> resultFileBytes();
    // The filter's output for a result of an unedited file, made again from its bytes;
    // nothing when it does not match the output the run gave.
    static std::optional<std::string> fileOutput(const Result& result);
    // The opened file's text as its pane was loaded with it.
    std::string openedText() const;
    // A result's text as its pane was given it, when its lines' endings need it.
    // Nothing when it cannot be made again as it was.
    static std::optional<std::string> resultText(const Result& result);
    // Whether the pane's text has the print; reads it only when the lengths leave it open.
    bool paneHolds(Pane pane, const TextPrint& print, std::optional<std::size_t> length) const;
    std::string suggestedSaveName() const;
    const std::string* resultSourceFile() const;
    std::string startFolder() const;
    void addRecentFile(const std::string& path);
    void forgetRecentFile(const std::string& path);
    void sourceChanged(const SameText& sameAs);
    void resultChanged(const SameText& sameAs);
    void emptyResult();
    void letLastRunGo();
    void showResultState();
    void showTitle();
    void showHelp(const std::string& note);
    void tellWarning(std::string_view title, std::string text);
    void tellInformation(std::string_view title, std::string text);

    View& view;
    Desktop& desktop;
    Settings settings;

    std::optional<OpenedFile> opened;
    bool sourceEdited = false;     // the source pane differs from the opened file
    std::optional<Result> result_; // the result shown; gone once cleared
    std::optional<Result> cleared; // the result cleared last, back on undo
    bool resultEdited = false;     // the result pane differs from the result
    bool sourceDiffers = false;    // the source pane differs from what the result was made of
    std::string savedAs;           // the file name the shown result was last saved as
    SharedReportTable report_ = emptyReportTable(); // never null
    bool carryAll_ = false;
    bool processing_ = false;
};

} // namespace workbench
