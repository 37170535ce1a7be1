// A window and a desktop in memory, driven by the action table: the workbench's tests.
#pragma once

#include "action_table.h"
#include "desktop.h"
#include "settings.h"
#include "view.h"
#include "workbench.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace workbench::testing {

// Files in a map; a link names another file.
class FakeDesktop : public Desktop {
  public:
    static constexpr std::string_view folder = "/rows";

    std::map<std::string, std::string> files; // by absolute path
    std::map<std::string, std::string> links; // link path -> target path
    std::vector<std::string> folders{"/rows/help"};
    bool viewerKnown = true;
    bool viewerWorks = true;
    std::vector<std::string> opened;
    // Folders that hold no file but exist; a file is written only into a folder that exists.
    std::vector<std::string> emptyFolders{"/rows", "/home"};

    std::string resolved(const std::string& path) const;

    ReadResult readFile(const std::string& path) override;
    WriteResult writeFileAtomically(const std::string& path, const std::string& bytes) override;
    bool exists(const std::string& path) override;
    bool sameFile(const std::string& first, const std::string& second) override;
    std::string absolutePath(const std::string& path) override;
    std::string shownPath(const std::string& path) override { return path; }
    std::string homeFolder() override { return "/home"; }
    std::vector<std::string> helpFolders() override { return folders; }
    bool pdfViewerKnown() override { return viewerKnown; }
    bool openDocument(const std::string& path) override;
};

// Panes with an undo history each, and everything else the workbench shows.
class FakeView : public View {
  public:
    struct PaneState {
        std::string text;
        std::vector<std::string> history; // earlier texts, the last one first undone
        std::vector<std::size_t> marked;
        std::vector<std::size_t> changed; // among them, the lines whose value changes
        bool wholeSelected = false;       // till the text changes
    };
    PaneState panes[2];
    std::string summaryText, toolTip, titleText, clipboard, helpNote;
    bool carryChecked = false;
    std::vector<std::string> recent;
    std::string reportRows;   // as the last report the view was told of has them
    SharedReportTable report; // that report, kept as a report window keeps it
    actions::Answers answers;
    int busyDepth = 0;
    bool busyShown = false;      // since the driver last asked
    bool busyUnderflow = false;  // taken away more often than shown, since it last asked
    int busyWhileResultSet = -1; // busyDepth when the result pane's text was last set
    int reportsShown = 0;

    PaneState& pane(Pane p) { return panes[p == Pane::Source ? 0 : 1]; }
    const PaneState& pane(Pane p) const { return panes[p == Pane::Source ? 0 : 1]; }

    std::string paneText(Pane pane) const override { return this->pane(pane).text; }
    std::optional<std::size_t> paneLength(Pane pane) const override {
        return this->pane(pane).text.size();
    }
    void setPaneText(Pane pane, std::string_view text, Undo undo) override;
    void markLines(Pane pane, const LineMarks& marks) override {
        this->pane(pane).marked = marks.lines;
        this->pane(pane).changed = marks.changed;
    }
    void selectAll(Pane pane) override { this->pane(pane).wholeSelected = true; }
    void setSummary(const std::string& text, const std::string& tip) override {
        summaryText = text;
        toolTip = tip;
    }
    void setTitle(const std::string& title) override { titleText = title; }
    void setClipboardText(const std::string& text) override { clipboard = text; }
    void tell(const Message& message) override;
    Button ask(const Message& message) override;
    std::optional<std::string> chooseFileToOpen(const std::string& folder) override;
    std::optional<std::string> chooseFileToSave(const std::string& suggested) override;
    void showHelpWindow(const std::string& note) override { helpNote = note; }
    void reportChanged(const SharedReportTable& report) override;
    void showReport() override { ++reportsShown; }
    void showRecentFiles(const std::vector<std::string>& paths) override { recent = paths; }
    void showCarryOption(bool on) override { carryChecked = on; }
    void busy(bool on) override;

    std::vector<std::string> suggestions; // what the save dialog suggested, in turn
};

// The action table's driver over the fake window.
class FakeDriver : public actions::Driver {
  public:
    FakeDriver();

    FakeDesktop desktop;
    FakeView view;
    MemorySettingsStore store;
    std::optional<Workbench> bench;

    void makeFile(const std::string& name, const std::string& bytes) override;
    bool makeLink(const std::string& name, const std::string& target) override;
    void removeFile(const std::string& name) override;
    std::map<std::string, std::string> files() override;
    std::string folder() override { return std::string(FakeDesktop::folder); }
    std::string homeFolder() override { return desktop.homeFolder(); }
    void putOnClipboard(const std::string& text) override { view.clipboard = text; }
    std::optional<std::string> fileBytes(const std::string& name) override;
    std::string pathOf(const std::string& name) override;
    std::string shownPathOf(const std::string& name) override { return pathOf(name); }
    void setHelp(actions::HelpSetup setup) override;

    void paste(Pane pane, const std::string& text) override;
    void type(Pane pane, const std::string& text) override;
    void undo(Pane pane) override;
    void command(actions::Command command) override;
    void drop(const std::string& path) override { bench->openFile(path); }
    void openRecent(std::size_t index) override { bench->openRecent(index); }
    bool restart() override;
    void answerNext(Button button) override { view.answers.answerNext(button); }
    void chooseNext(std::optional<std::string> path) override;

    std::string paneText(Pane pane) override { return view.paneText(pane); }
    std::vector<std::size_t> markedLines(Pane pane) override { return view.pane(pane).marked; }
    std::vector<std::size_t> changedLines(Pane pane) override { return view.pane(pane).changed; }
    std::string summary() override { return view.summaryText; }
    std::optional<std::string> summaryTip() override { return view.toolTip; }
    std::string title() override { return view.titleText; }
    std::string clipboard() override { return view.clipboard; }
    std::vector<std::string> recentFiles() override { return view.recent; }
    bool carryChecked() override { return view.carryChecked; }
    std::map<std::string, std::string> settings() override { return actions::settingsOf(store); }
    std::string reportRows() override { return view.reportRows; }
    std::vector<actions::SeenMessage> messages() override { return view.answers.seen(); }
    std::vector<actions::SeenDialog> dialogs() override { return view.answers.dialogs(); }
    std::size_t unansweredQuestions() override { return view.answers.unanswered(); }
    std::size_t unusedAnswers() override { return view.answers.unused(); }
    std::vector<std::string> documentsOpened() override { return desktop.opened; }
    std::string helpWindowNote() override { return view.helpNote; }
    std::optional<std::string> focus() override { return std::nullopt; }
    std::optional<bool> wholeTextSelected(Pane pane) override {
        return view.pane(pane).wholeSelected;
    }
    std::optional<std::string> waitCursor() override;
    std::optional<std::vector<std::string>> undoHistory(Pane pane) override {
        return view.pane(pane).history;
    }

  private:
    void edit(Pane pane, std::string text);
};

} // namespace workbench::testing
