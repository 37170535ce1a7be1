#include "workbench.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace workbench {

namespace {

constexpr std::string_view documentName = "vardimo.pdf";
constexpr std::string_view staleSourceNote =
    "Out of date, the source has changed since \"process DB\": ";
constexpr std::string_view staleOptionNote =
    "Out of date, made with the other setting of \"Carry arrays and structures too\": ";
constexpr std::string_view carryAllNote = "Arrays and structures carried too. ";
constexpr std::string_view reportHint = "\nClick here, or press F6, for the full report: every "
                                        "block and every assignment kept as declared.";

std::size_t lastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

std::string fileNameOf(const std::string& path) {
    const std::size_t at = lastSeparator(path);
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string folderOf(const std::string& path) {
    const std::size_t at = lastSeparator(path);
    if (at == std::string::npos) {
        return {};
    }
    return path.substr(0, at == 0 ? 1 : at);
}

std::string joined(const std::string& folder, std::string_view name) {
    if (folder.empty()) {
        return std::string(name);
    }
    const char last = folder.back();
    return folder + (last == '/' || last == '\\' ? "" : "/") + std::string(name);
}

std::string lineEndingsText(const FileText& text) {
    const std::size_t crLf = text.crLfLines();
    const std::size_t lf = text.lfLines();
    if (crLf > 0 && lf > 0) {
        return "CRLF and LF";
    }
    if (crLf > 0) {
        return "CRLF";
    }
    return lf > 0 ? "LF" : "no line break";
}

std::string characterText(const Unencodable& c) {
    char code[16];
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c.code));
    return "\"" + c.character + "\" (U+" + code + ")";
}

// The rewritten lines, and those of them that declare a value that changes.
LineMarks marksOf(const datablock::Report& report) {
    LineMarks marks;
    marks.lines.reserve(report.rewritten.size());
    for (const datablock::RewrittenLine& line : report.rewritten) {
        marks.lines.push_back(line.index);
    }
    for (const datablock::BlockReport& block : report.blocks) {
        for (const datablock::AppliedValue& value : block.applied) {
            if (value.changes && value.line > 0 &&
                (marks.changed.empty() || marks.changed.back() != value.line - 1)) {
                marks.changed.push_back(value.line - 1);
            }
        }
    }
    // A block's values come in line order, and the blocks in text order; a value of a line
    // that was not rewritten (none should be) is no mark.
    marks.tidy(std::numeric_limits<std::size_t>::max());
    return marks;
}

// The library writes its plain statements in lower case, to stand inside a line of its own;
// the summary line starts a sentence with them.
std::string summarySentence(const datablock::Report& report) {
    std::string line = datablock::summaryLineWithChanges(report);
    if ((report.emptyText || report.blocks.empty()) && !line.empty() && line[0] >= 'a' &&
        line[0] <= 'z') {
        line[0] = static_cast<char>(line[0] - 'a' + 'A');
    }
    return line;
}

bool samePlace(Desktop& desktop, const std::string& a, const std::string& b) {
    return a == b || desktop.sameFile(a, b);
}

// The wait cursor for as long as it lives: also a read, a decoding or a write that fails by
// throwing takes it away again.
class WaitCursor {
  public:
    explicit WaitCursor(View& view) : view(view) { view.busy(true); }
    ~WaitCursor() { view.busy(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    View& view;
};

} // namespace

Workbench::Workbench(View& view, Desktop& desktop, SettingsStore& store)
    : view(view), desktop(desktop), settings(store) {}

void Workbench::start() {
    carryAll_ = settings.get(settings::carryAll);
    view.showCarryOption(carryAll_);
    view.showRecentFiles(recentFiles());
    showTitle();
    showResultState();
}

bool Workbench::lineNumbers() const {
    return settings.get(settings::lineNumbers);
}

void Workbench::setLineNumbers(bool on) {
    settings.set(settings::lineNumbers, on);
}

std::vector<std::string> Workbench::recentFiles() const {
    std::vector<std::string> recent = settings.get(settings::recentFiles);
    if (recent.size() > settings::recentFileCount) {
        recent.resize(settings::recentFileCount);
    }
    return recent;
}

bool Workbench::run(design::Command command) {
    using design::Command;
    switch (command) {
    case Command::Process:
        process();
        return true;
    case Command::ClearSource:
        clearSource();
        return true;
    case Command::ClearResult:
        clearResult();
        return true;
    case Command::Copy:
        copy();
        return true;
    case Command::Open:
        open();
        return true;
    case Command::Save:
        save();
        return true;
    case Command::Help:
        help();
        return true;
    case Command::CarryAll:
        setCarryAll(!carryAll_);
        return true;
    case Command::None:
        return true;
    case Command::Exit:
    case Command::Report:
    case Command::LineNumbers:
    case Command::ZoomIn:
    case Command::ZoomOut:
    case Command::ZoomNormal:
    case Command::About:
        return false;
    }
    return false;
}

void Workbench::summaryClicked() {
    if (hasResult()) {
        view.showReport();
    }
}

bool Workbench::stale() const {
    return result_ && (sourceDiffers || result_->carriedAll != carryAll_);
}

void Workbench::process() {
    if (processing_) {
        return; // a click or key that came in while the run took its time
    }
    processing_ = true;
    view.busy(true);
    struct Ready {
        Workbench& bench;
        ~Ready() {
            bench.view.busy(false);
            // Clicks and keys that queued up while the run took its time are delivered while
            // it still counts as going on: a "process DB" among them starts no second run.
            bench.view.deliverQueuedInput();
            bench.processing_ = false;
        }
    } ready{*this};
    letLastRunGo();

    datablock::Options options;
    options.carryArraysAndStructures = carryAll_;
    options.compareValues = true;   // the report window, the summary and the marks show it
    options.rewrittenTexts = false; // the marks need only their lines; the result holds them
    Result made;
    made.carriedAll = carryAll_;
    if (opened) {
        made.encoding = opened->text.encoding;
        made.usualEnding = opened->text.usualEnding();
        made.loneCarriageReturns = opened->text.loneCarriageReturns;
        made.sourcePath = opened->path;
    }
    made.sourceLength = view.paneLength(Pane::Source);
    // An unedited file is processed from its own bytes, as the filter reads them: the result
    // is the filter's output, and there is no need to read the pane back.
    const bool fromFile = opened && !sourceEdited;
    std::string source = fromFile ? std::string() : view.paneText(Pane::Source);
    std::string text; // the result pane's
    SharedReportTable table;
    // Tens of megabytes take a while: the window may go on painting meanwhile. Nothing in
    // here calls the view.
    view.runOffWindowThread([&] {
        datablock::Report report;
        if (fromFile) {
            made.source = opened->print;
            std::string bytes = datablock::processText(*opened->bytes, &report, options);
            FileText read = readFileText(bytes, opened->text.encoding);
            made.filePrint = TextPrint(bytes);
            bytes = std::string(); // made again from the file's bytes when it is saved
            text = std::move(read.text);
            made.endings = std::move(read.endings);
            made.fileSource = opened->bytes;
        } else {
            // The transformation reads bytes; all its syntax is ASCII, so UTF-8 passes through,
            // and it keeps every line where it was: the result's lines end as the source's.
            made.source = TextPrint(source);
            text = datablock::processText(source, &report, options);
            if (opened) {
                made.endings = endingsAfterEdit(openedText(), opened->text.endings, source,
                                                opened->text.usualEnding());
            }
            source = std::string(); // a large text's copy goes before the result goes in
        }
        made.marked = marksOf(report);
        made.print = TextPrint(text);
        table = std::make_shared<const ReportTable>(std::move(report));
    });
    view.setPaneText(Pane::Result, text, Undo::Reset);
    made.length = view.paneLength(Pane::Result);
    if (!made.fileSource && !made.endings.empty()) {
        made.text = std::move(text);
    }
    view.markLines(Pane::Result, made.marked);
    report_ = std::move(table);
    result_ = std::move(made);
    cleared.reset();
    resultEdited = false;
    sourceDiffers = false;
    savedAs.clear();
    view.reportChanged(report_);
    showResultState();
}

void Workbench::clearSource() {
    view.setPaneText(Pane::Source, "", Undo::Kept);
    paneEdited(Pane::Source);
}

void Workbench::clearResult() {
    view.setPaneText(Pane::Result, "", Undo::Kept);
    emptyResult();
}

void Workbench::letLastRunGo() {
    // A run replaces the last one's report and marks, and no undo brings a run back, nor the
    // result cleared before it: they go before the new ones are made, so that the reports of
    // two runs of a large text are never held at once. A run that fails then leaves the
    // result pane's text as a text of no run, without a report that does not belong to it.
    emptyResult();
    cleared.reset();
}

void Workbench::emptyResult() {
    view.markLines(Pane::Result, {});
    if (result_) {
        result_->report = std::move(report_);
        cleared = std::move(result_);
        result_.reset();
    }
    report_ = emptyReportTable();
    resultEdited = false;
    savedAs.clear();
    view.reportChanged(report_);
    showResultState();
}

void Workbench::paneEdited(Pane pane) {
    const std::optional<std::size_t> length = view.paneLength(pane);
    std::optional<TextPrint> print;
    const SameText sameAs = [&](const TextPrint& other, std::optional<std::size_t> otherLength) {
        if (length && otherLength && *length != *otherLength) {
            return false;
        }
        if (!print) {
            print = TextPrint(view.paneText(pane));
        }
        return *print == other;
    };
    if (pane == Pane::Source) {
        sourceChanged(sameAs);
    } else {
        resultChanged(sameAs);
    }
}

bool Workbench::paneHolds(Pane pane, const TextPrint& print,
                          std::optional<std::size_t> length) const {
    const std::optional<std::size_t> paneLength = view.paneLength(pane);
    if (paneLength && length && *paneLength != *length) {
        return false;
    }
    return TextPrint(view.paneText(pane)) == print;
}

void Workbench::sourceChanged(const SameText& sameAs) {
    const bool wasEdited = sourceEdited;
    sourceEdited = opened && !sameAs(opened->print, opened->length);
    if (sourceEdited != wasEdited) {
        showTitle();
    }
    if (result_) {
        sourceDiffers = !sameAs(result_->source, result_->sourceLength);
        showResultState();
    }
}

void Workbench::resultChanged(const SameText& sameAs) {
    if (result_ && !result_->print.empty() && view.paneEmpty(Pane::Result)) {
        // Emptied by hand, or by redoing "clear text" after its undo: a cleared result, which
        // undo brings back with its marks.
        emptyResult();
        return;
    }
    if (result_) {
        const bool wasEdited = resultEdited;
        resultEdited = !sameAs(result_->print, result_->length);
        if (resultEdited) {
            savedAs.clear();
            showResultState();
        } else if (wasEdited) {
            // Undone back to the result: its marks in full, a mark the edit deleted with its
            // line among them.
            view.markLines(Pane::Result, result_->marked);
        }
        return;
    }
    if (cleared && sameAs(cleared->print, cleared->length)) {
        // Undo brought the cleared result back: its marks, summary and report come with it.
        result_ = std::move(cleared);
        cleared.reset();
        report_ = result_->report ? std::move(result_->report) : emptyReportTable();
        resultEdited = false;
        sourceDiffers = !paneHolds(Pane::Source, result_->source, result_->sourceLength);
        view.markLines(Pane::Result, result_->marked);
        view.reportChanged(report_);
        showResultState();
    }
}

std::string Workbench::summary() const {
    if (!result_) {
        return {};
    }
    std::string text;
    if (stale()) {
        text += sourceDiffers ? staleSourceNote : staleOptionNote;
    }
    if (!savedAs.empty()) {
        text += "Saved as " + savedAs + ". ";
    }
    if (result_->carriedAll) {
        text += carryAllNote;
    }
    return text + summarySentence(report_->report());
}

void Workbench::showResultState() {
    const std::string text = summary();
    view.setSummary(text, text.empty() ? std::string() : text + std::string(reportHint));
}

std::string Workbench::title() const {
    if (!opened) {
        return std::string(texts::title);
    }
    return std::string(texts::title) + " - " + fileNameOf(opened->path) + " (" +
           std::string(encodingName(opened->text.encoding)) + ", " + lineEndingsText(opened->text) +
           (sourceEdited ? ", edited" : "") + ")";
}

void Workbench::showTitle() {
    view.setTitle(title());
}

void Workbench::tellWarning(std::string_view title, std::string text) {
    view.tell({std::string(title), std::move(text), Icon::Warning, {}, Button::Ok, Button::Ok});
}

void Workbench::tellInformation(std::string_view title, std::string text) {
    view.tell({std::string(title), std::move(text), Icon::Information, {}, Button::Ok, Button::Ok});
}

bool Workbench::confirmCurrent(std::string_view title, std::string_view goOn) {
    if (!stale()) {
        return true;
    }
    const std::string why =
        sourceDiffers ? "the source has changed since \"process DB\"."
                      : "it was made with the other setting of \"Carry arrays and structures "
                        "too\".";
    Message question{std::string(title),
                     "The processed text is out of date: " + why +
                         "\n\nProcess the source now, or go on with the text as it is?",
                     Icon::Question,
                     {{Button::ProcessFirst, "&Process now"},
                      {Button::GoOn, std::string(goOn)},
                      {Button::Cancel, {}}},
                     Button::ProcessFirst,
                     Button::Cancel};
    switch (view.ask(question)) {
    case Button::ProcessFirst:
        process();
        return true;
    case Button::GoOn:
        return true;
    default:
        return false;
    }
}

void Workbench::copy() {
    if (view.paneEmpty(Pane::Result)) {
        // Copying nothing would wipe what the user keeps on the clipboard.
        tellInformation(texts::clipboardTitle,
                        "There is no processed text to copy. The clipboard was left as it was.");
        return;
    }
    if (!confirmCurrent(texts::clipboardTitle, "&Copy anyway")) {
        return;
    }
    view.selectAll(Pane::Result);
    view.setClipboardText(view.paneText(Pane::Result));
    view.tell({std::string(texts::clipboardTitle),
               std::string(texts::copied),
               Icon::None,
               {},
               Button::Ok,
               Button::Ok});
}

std::string Workbench::startFolder() const {
    if (opened) {
        return folderOf(opened->path);
    }
    const std::string last = settings.get(settings::lastFolder);
    return last.empty() ? desktop.homeFolder() : last;
}

void Workbench::open() {
    if (const std::optional<std::string> path = view.chooseFileToOpen(startFolder())) {
        openPath(*path);
    }
}

bool Workbench::openFile(const std::string& path) {
    return openPath(path) == Opening::Opened;
}

void Workbench::openRecent(std::size_t index) {
    const std::vector<std::string> recent = recentFiles();
    if (index >= recent.size()) {
        return;
    }
    if (openPath(recent[index]) == Opening::Unreadable) {
        forgetRecentFile(recent[index]); // a file that is gone or unreadable leaves the list
    }
}

Workbench::Opening Workbench::openPath(const std::string& chosen) {
    const std::string path = desktop.absolutePath(chosen);
    const std::string shown = desktop.shownPath(path);
    ReadResult read = [&] {
        const WaitCursor wait(view);
        return desktop.readFile(path);
    }();
    if (!read.ok) {
        tellWarning(texts::openTitle, "The file\n    " + shown + "\ncannot be read: " + read.error);
        return Opening::Unreadable;
    }
    if (looksBinary(read.bytes) &&
        view.ask({std::string(texts::openTitle),
                  "The file\n    " + shown +
                      "\ndoes not look like a data block source: it holds NUL bytes or other "
                      "control characters.\n\nOpen it anyway?",
                  Icon::Question,
                  {{Button::Yes, {}}, {Button::No, {}}},
                  Button::No,
                  Button::No}) != Button::Yes) {
        return Opening::Declined;
    }
    if (!mayReplaceSource(texts::openTitle, "Open\n    " + shown + "\nin its place?")) {
        return Opening::Declined;
    }

    FileText text = [&] {
        const WaitCursor wait(view);
        FileText decoded = readFileText(read.bytes);
        view.setPaneText(Pane::Source, decoded.text, Undo::Reset);
        return decoded;
    }();
    const TextPrint print(text.text);
    text.text = std::string(); // the pane holds it now; the bytes give it back
    opened = OpenedFile{path, std::make_shared<const std::string>(std::move(read.bytes)),
                        std::move(text), print, view.paneLength(Pane::Source)};
    sourceEdited = false;
    // The result belongs to the text it was made from: it goes, and undo brings it back.
    if (result_ || !view.paneEmpty(Pane::Result)) {
        clearResult();
    }
    settings.set(settings::lastFolder, folderOf(path));
    addRecentFile(path);
    showTitle();
    return Opening::Opened;
}

bool Workbench::mayReplaceSource(std::string_view title, const std::string& action) {
    // An empty pane has nothing to lose (and a cleared one its undo).
    if (view.paneEmpty(Pane::Source) || (opened && !sourceEdited)) {
        return true;
    }
    return view.ask({std::string(title),
                     "The source pane holds text that is in no file: " +
                         std::string(opened ? "your edits of " + fileNameOf(opened->path)
                                            : std::string("the text pasted or typed")) +
                         ".\n\n" + action + " The text cannot be brought back.",
                     Icon::Question,
                     {{Button::Yes, {}}, {Button::No, {}}},
                     Button::No,
                     Button::No}) == Button::Yes;
}

bool Workbench::mayClose() {
    return mayReplaceSource(texts::closeTitle, "Close Vardimo?");
}

void Workbench::addRecentFile(const std::string& path) {
    std::vector<std::string> recent = settings.get(settings::recentFiles);
    std::erase_if(recent,
                  [&](const std::string& known) { return samePlace(desktop, known, path); });
    recent.insert(recent.begin(), path);
    if (recent.size() > settings::recentFileCount) {
        recent.resize(settings::recentFileCount);
    }
    settings.set(settings::recentFiles, recent);
    view.showRecentFiles(recent);
}

void Workbench::forgetRecentFile(const std::string& path) {
    std::vector<std::string> recent = settings.get(settings::recentFiles);
    std::erase(recent, path);
    settings.set(settings::recentFiles, recent);
    view.showRecentFiles(recentFiles());
}

std::optional<std::string> Workbench::resultFileBytes() {
    const auto tellNotMadeAgain = [&] {
        // Never seen: the transformation gives the same bytes the same output. Should it not,
        // no file is better than a file that differs from what the pane showed.
        tellWarning(texts::saveTitle,
                    "The processed text could not be made again from the source file as "
                    "\"process DB\" made it.\n\nNothing was saved. Press \"process DB\" again "
                    "and save.");
    };
    if (result_ && !resultEdited && result_->fileSource) {
        std::optional<std::string> bytes = [&] {
            const WaitCursor wait(view);
            return fileOutput(*result_);
        }();
        if (!bytes) {
            tellNotMadeAgain();
        }
        return bytes;
    }
    const std::string text = view.paneText(Pane::Result);
    // A result is written as the file it was made from; text put in the pane by hand, as the
    // file open now.
    const Encoding encoding = result_  ? result_->encoding
                              : opened ? opened->text.encoding
                                       : Encoding::Windows1252;
    const LineEnding usual = result_  ? result_->usualEnding
                             : opened ? opened->text.usualEnding()
                                      : LineEnding::CrLf;
    const bool loneCarriageReturns =
        result_ ? result_->loneCarriageReturns : opened && opened->text.loneCarriageReturns;
    if (const std::optional<Unencodable> refused =
            firstUnencodable(text, encoding, loneCarriageReturns)) {
        tellWarning(texts::saveTitle,
                    "The processed text holds the character " + characterText(*refused) +
                        " at line " + std::to_string(refused->line) + ", column " +
                        std::to_string(refused->column) + ", which " +
                        std::string(encodingName(encoding)) +
                        " cannot hold.\n\nNothing was saved. Replace the character in the result "
                        "pane, or in the source pane and press \"process DB\" again.");
        return std::nullopt;
    }
    // Without endings of its own every line of the result ends in the usual way, as every
    // line of an edit of it does.
    std::optional<std::string> bytes = [&]() -> std::optional<std::string> {
        const WaitCursor wait(view);
        std::vector<LineEnding> endings;
        if (result_ && !result_->endings.empty()) {
            const std::optional<std::string> original = resultText(*result_);
            if (!original) {
                return std::nullopt;
            }
            endings = endingsAfterEdit(*original, result_->endings, text, usual);
        }
        return encodeFileText(text, endings, usual, loneCarriageReturns, encoding);
    }();
    if (!bytes) {
        tellNotMadeAgain();
    }
    return bytes;
}

std::string Workbench::openedText() const {
    return readFileText(*opened->bytes, opened->text.encoding).text;
}

std::optional<std::string> Workbench::fileOutput(const Result& result) {
    datablock::Options options;
    options.carryArraysAndStructures = result.carriedAll;
    std::string bytes = datablock::processText(*result.fileSource, nullptr, options);
    if (TextPrint(bytes) != result.filePrint) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> Workbench::resultText(const Result& result) {
    if (!result.fileSource) {
        return result.text;
    }
    const std::optional<std::string> bytes = fileOutput(result);
    if (!bytes) {
        return std::nullopt;
    }
    return readFileText(*bytes, result.encoding).text;
}

// The file the shown text comes from: the result's own, or for text put in the result pane
// by hand, the file open now.
const std::string* Workbench::resultSourceFile() const {
    if (result_ && !result_->sourcePath.empty()) {
        return &result_->sourcePath;
    }
    return opened ? &opened->path : nullptr;
}

std::string Workbench::suggestedSaveName() const {
    const std::string* source = resultSourceFile();
    if (source == nullptr) {
        return joined(startFolder(), "processed.awl");
    }
    const std::string name = fileNameOf(*source);
    const std::size_t dot = name.rfind('.');
    const std::string suggested = dot == std::string::npos || dot == 0
                                      ? name + ".processed"
                                      : name.substr(0, dot) + ".processed" + name.substr(dot);
    return joined(folderOf(*source), suggested);
}

void Workbench::save() {
    if (!result_ && view.paneEmpty(Pane::Result)) {
        tellInformation(texts::saveTitle,
                        "There is no processed text to save. Press \"process DB\" first.");
        return;
    }
    if (!confirmCurrent(texts::saveTitle, "&Save anyway")) {
        return;
    }
    const std::optional<std::string> bytes = resultFileBytes();
    if (!bytes) {
        return;
    }
    std::string suggested = suggestedSaveName();
    // The dialog comes back after a refusal or a "No", until a file is written or the user
    // cancels.
    for (;;) {
        const std::optional<std::string> chosen = view.chooseFileToSave(suggested);
        if (!chosen) {
            return;
        }
        const std::string path = desktop.absolutePath(*chosen);
        const std::string shown = desktop.shownPath(path);
        suggested = path;
        const std::string* source = resultSourceFile();
        if ((source != nullptr && samePlace(desktop, path, *source)) ||
            (opened && samePlace(desktop, path, opened->path))) {
            tellWarning(texts::saveTitle,
                        "The processed text is not saved over its own source\n    " + shown +
                            "\nChoose another name.");
            continue;
        }
        if (desktop.exists(path) &&
            view.ask({std::string(texts::saveTitle),
                      shown + " already exists.\nDo you want to replace it?",
                      Icon::Question,
                      {{Button::Yes, {}}, {Button::No, {}}},
                      Button::No,
                      Button::No}) != Button::Yes) {
            continue;
        }
        const WriteResult written = [&] {
            const WaitCursor wait(view); // tens of megabytes, perhaps onto a network share
            return desktop.writeFileAtomically(path, *bytes);
        }();
        if (!written.ok) {
            tellWarning(texts::saveTitle,
                        "The file\n    " + shown + "\ncannot be written: " + written.error);
            return;
        }
        if (result_) {
            savedAs = fileNameOf(path);
            showResultState();
        }
        return;
    }
}

void Workbench::setCarryAll(bool on) {
    if (on == carryAll_) {
        return;
    }
    carryAll_ = on;
    settings.set(settings::carryAll, on);
    // A menu item that does not check itself (the Windows menu's) shows the option by this.
    view.showCarryOption(on);
    showResultState();
}

void Workbench::showHelp(const std::string& note) {
    view.showHelpWindow(note);
}

void Workbench::help() {
    const std::vector<std::string> folders = desktop.helpFolders();
    std::string document;
    for (const std::string& folder : folders) {
        const std::string candidate = joined(folder, documentName);
        if (desktop.exists(candidate)) {
            document = desktop.absolutePath(candidate);
            break;
        }
    }
    if (document.empty()) {
        std::string searched;
        for (const std::string& folder : folders) {
            searched += (searched.empty() ? "    " : "\n    ") + desktop.shownPath(folder);
        }
        showHelp("The help document \"" + std::string(documentName) +
                 "\" was not found, so the guide is shown here. Looked in:\n" + searched);
        return;
    }
    const std::string shown = desktop.shownPath(document);
    if (!desktop.pdfViewerKnown()) {
        showHelp("The desktop knows no program for PDF files, so the guide is shown here. The "
                 "PDF is\n    " +
                 shown);
        return;
    }
    if (!desktop.openDocument(document)) {
        showHelp("The help document\n    " + shown +
                 "\ncould not be opened, so the guide is shown here. Is a program for PDF files "
                 "installed?");
    }
}

} // namespace workbench
