// The table of user actions played on the real Windows window, in process: steps go in by
// control ID as the controls' own messages (BM_CLICK, WM_PASTE, WM_CHAR, WM_COMMAND,
// WM_DROPFILES, Tab and Space through the window's message filter), effects are read back
// with WM_GETTEXT and the clipboard. Message boxes and file dialogs are answered through the
// window's hooks, in place of being shown.
#pragma once

#include "action_table.h"
#include "main_window.h"
#include "settings.h"
#include "windows_desktop.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The desktop of a row: real files in a folder of the row's own; the help document and its
// viewer as the row sets them up.
class RowDesktop : public WindowsDesktop {
  public:
    std::vector<std::string> folders;
    bool viewerKnown = true;
    bool viewerWorks = true;
    std::vector<std::string> opened;

    std::vector<std::string> helpFolders() override { return folders; }
    bool pdfViewerKnown() override { return viewerKnown; }
    bool openDocument(const std::string& path) override {
        opened.push_back(path);
        return viewerWorks;
    }
};

class WindowDriver : public workbench::actions::Driver {
  public:
    WindowDriver();
    ~WindowDriver() override;

    TfrmMain& window() { return *main; }
    // Delivers the messages waiting for the window, as its message loop does.
    void pump();
    // A key pressed and released on the focused control, through the window's key filter.
    void press(UINT key);
    // A key pressed and released on the focused control of `target` (or on `target`), with
    // Ctrl and Shift held as given, through the window's key filter.
    void press(HWND target, UINT key, bool ctrl, bool shift);

    void makeFile(const std::string& name, const std::string& bytes) override;
    bool makeLink(const std::string& name, const std::string& target) override;
    void removeFile(const std::string& name) override;
    std::map<std::string, std::string> files() override;
    std::string folder() override { return folder_; }
    std::string homeFolder() override { return desktop.homeFolder(); }
    void putOnClipboard(const std::string& text) override;
    std::optional<std::string> fileBytes(const std::string& name) override;
    std::string pathOf(const std::string& name) override;
    std::string shownPathOf(const std::string& name) override { return pathOf(name); }
    void setHelp(workbench::actions::HelpSetup setup) override;

    void paste(workbench::Pane pane, const std::string& text) override;
    void type(workbench::Pane pane, const std::string& text) override;
    void undo(workbench::Pane pane) override;
    void command(workbench::actions::Command command) override;
    bool pressByKeyboard(workbench::actions::Command command) override;
    bool pressKeys(const std::string& keys) override;
    bool clickReportHeading(int column) override;
    bool filterReport(const std::string& text) override;
    bool showChangesOnly(bool on) override;
    bool restart() override;
    void drop(const std::string& path) override;
    void openRecent(std::size_t index) override;
    void answerNext(workbench::Button button) override { answers.answerNext(button); }
    void chooseNext(std::optional<std::string> path) override {
        answers.chooseNext(std::move(path));
    }

    std::string paneText(workbench::Pane pane) override;
    std::vector<std::size_t> markedLines(workbench::Pane pane) override;
    std::vector<std::size_t> changedLines(workbench::Pane pane) override;
    std::string summary() override;
    std::string title() override;
    std::string clipboard() override;
    std::vector<std::string> recentFiles() override;
    bool carryChecked() override;
    std::map<std::string, std::string> settings() override {
        return workbench::actions::settingsOf(settings_);
    }
    std::string reportRows() override;
    std::vector<workbench::actions::SeenMessage> messages() override { return answers.seen(); }
    std::vector<workbench::actions::SeenDialog> dialogs() override { return answers.dialogs(); }
    std::size_t unansweredQuestions() override { return answers.unanswered(); }
    std::size_t unusedAnswers() override { return answers.unused(); }
    std::vector<std::string> documentsOpened() override { return desktop.opened; }
    std::string helpWindowNote() override;
    std::optional<std::string> reportWindowText() override;
    std::optional<std::string> focus() override;
    std::optional<bool> wholeTextSelected(workbench::Pane pane) override;

  private:
    void startWindow();

    std::string folder_; // the row's files, UTF-8
    RowDesktop desktop;
    workbench::MemorySettingsStore settings_;
    std::unique_ptr<TfrmMain> main;
    workbench::actions::Answers answers;
};

// The object name of a control of the main window, from its ID ("" for none).
std::string objectNameOf(int controlId);
// Text on the clipboard as Unicode text, in UTF-8 with '\n' line breaks.
std::string clipboardText();
void setClipboardText(const std::wstring& text);
