// The main window on the Windows API: the data block's source text on the left, the processed
// data block on the right, the buttons, the summary line and the menu, at the design's pixel
// positions scaled to the monitor's DPI. It shows what the workbench tells it (the View) and
// hands the user's commands and edits to the workbench.
#pragma once

#include "text_pane.h"
#include "tool_tips.h"
#include "window_design.h"
#include "workbench.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

class TfrmAbout;
class TfrmHelp;
class TfrmReport;

class TfrmMain : public workbench::View {
  public:
    TfrmMain(workbench::Desktop& desktop, workbench::SettingsStore& settings);
    ~TfrmMain() override;
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    // Creates the window with its controls and menu (`FormCreate`), hidden.
    bool create();
    void show(int showCommand);
    HWND handle() const { return window; }
    workbench::Workbench& bench() { return *workbench_; }

    // Takes the keys of the window out of the message loop before they are dispatched: the
    // menu's keys, Tab and Shift+Tab through the tab order, Esc and Ctrl+W in the report and
    // help windows. True when the message was used.
    bool preTranslate(MSG& message);

    // File > exit and the close button: the window closes once the user lets go of text
    // that is in no file.
    void exit1Click();
    // Opens a source file (dropped, or named on the command line).
    void openFile(const std::string& path);

    TextPane& pane(workbench::Pane which) {
        return which == workbench::Pane::Source ? *Memo1 : *Memo2;
    }
    HWND control(int id) const { return GetDlgItem(window, id); }
    HFONT paneFont() const { return fonts.pane; }
    HFONT windowFont() const { return fonts.window; }
    HFONT headingFont() const { return fonts.heading; }
    int dpi() const { return dpi_; }
    TfrmHelp* helpWindow() const { return frmHelp.get(); }
    TfrmReport* reportWindow() const { return frmReport.get(); }
    TfrmAbout* aboutBox() const { return frmAbout.get(); }
    // The control IDs in tab order.
    static const std::vector<int>& tabOrder();

    // In the tests: answers of message boxes and file dialogs, in place of showing them.
    std::function<workbench::Button(const workbench::Message&)> answerMessage;
    std::function<std::optional<std::string>(const std::string& start, bool save)> answerFileDialog;
    // In the tests: what the work run off the window's thread does first, on its thread.
    std::function<void()> startOfWork;

    // workbench::View
    std::string paneText(workbench::Pane pane) const override;
    std::optional<std::size_t> paneLength(workbench::Pane pane) const override;
    bool paneEmpty(workbench::Pane pane) const override;
    void setPaneText(workbench::Pane pane, std::string_view text, workbench::Undo undo) override;
    void markLines(workbench::Pane pane, const workbench::LineMarks& marks) override;
    void selectAll(workbench::Pane pane) override;
    void setSummary(const std::string& text, const std::string& toolTip) override;
    void setTitle(const std::string& title) override;
    void setClipboardText(const std::string& text) override;
    void tell(const workbench::Message& message) override;
    workbench::Button ask(const workbench::Message& message) override;
    std::optional<std::string> chooseFileToOpen(const std::string& folder) override;
    std::optional<std::string> chooseFileToSave(const std::string& suggested) override;
    void showHelpWindow(const std::string& note) override;
    void reportChanged(const workbench::SharedReportTable& report) override;
    void showRecentFiles(const std::vector<std::string>& paths) override;
    void showCarryOption(bool on) override;
    void busy(bool on) override;
    void showReport() override;
    void deliverQueuedInput() override;
    void runOffWindowThread(const std::function<void()>& work) override;

  private:
    struct Fonts {
        HFONT window = nullptr;
        HFONT heading = nullptr;
        HFONT pane = nullptr;
        void release();
    };

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void FormCreate();
    // The line numbers shown in both panes, or hidden, and View > Line numbers checked so.
    void showLineNumbers(bool on);
    void buildControls();
    void buildMenu();
    void makeFonts();
    void layOut();
    void fitWindow();
    void paintShapes(HDC dc);
    void command(int id, int notification);
    // A command of a menu item, a button or a key.
    void run(workbench::design::Command command);
    void zoom(int steps);
    // Runs a handler; an error it throws is shown and the window goes on.
    void guarded(const std::function<void()>& work);

    workbench::Desktop& desktop;
    workbench::SettingsStore& settings;
    std::unique_ptr<workbench::Workbench> workbench_;
    HWND window = nullptr;
    HMENU MainMenu1 = nullptr;       // the menu bar, made from the design
    HMENU Recent1 = nullptr;         // File > Recent files, refilled by the workbench
    HACCEL keys = nullptr;           // the menu items' shortcuts and the buttons' keys
    ToolTips toolTips;               // the buttons' keys, the summary's whole text
    std::unique_ptr<TextPane> Memo1; // the source pane: the data block as pasted or opened
    std::unique_ptr<TextPane> Memo2; // the result pane: the block with its values carried
    std::unique_ptr<TfrmAbout> frmAbout;
    std::unique_ptr<TfrmHelp> frmHelp;
    std::unique_ptr<TfrmReport> frmReport;
    Fonts fonts;
    int dpi_ = 96;
    int zoomSteps = 0;
    int busyDepth = 0;
    std::string summaryText;
    workbench::SharedReportTable report; // the last run's, shared with the report window
};

// The one main window, created at start-up and kept until the program ends.
extern TfrmMain* frmMain;
