// The main window: the data block's source text on the left, the processed data block on
// the right; a menu to open a source and save the result, to see the report, and for exit,
// help and the About box. What the commands do is the workbench's; the window draws it.
#pragma once

#include "pane_zoom.h"
#include "qt_desktop.h"
#include "qt_settings.h"
#include "side_windows.h"
#include "view.h"
#include "window_design.h"
#include "workbench.h"

#include <QMainWindow>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class TextPane;

// The main window, laid out at the fixed positions of its design.
class TfrmMain : public QMainWindow, public workbench::View {
    Q_OBJECT

  public:
    // How many files File > Recent files keeps.
    static constexpr int recentFileCount = static_cast<int>(workbench::settings::recentFileCount);

    // Builds the window with its controls and menu; it is shown by the caller.
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Replaces the folders searched for the help document (by default help::defaultFolders()).
    void setHelpFolders(QStringList folders) { desktop.setHelpFolders(std::move(folders)); }
    // Replaces the function that hands a document to the desktop's viewer.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) {
        desktop.setUrlOpener(std::move(opener));
    }
    // Replaces the question whether the desktop knows a program for PDF files.
    void setPdfViewerCheck(std::function<bool()> check) {
        desktop.setPdfViewerCheck(std::move(check));
    }
    // Replace the file dialogs: each gets the folder or suggested name and returns the
    // chosen file name, or an empty string when the user cancels.
    void setOpenFileChooser(std::function<QString(const QString& folder)> chooser);
    void setSaveFileChooser(std::function<QString(const QString& suggested)> chooser);

    // Loads a source file into the source pane; false (after saying why) when it was not.
    bool openFile(const QString& path);

    // "process DB": the source through the transformation into the result pane.
    void Button1Click();
    // Menu "&Report" and a click on the summary: shows the report window.
    void Report1Click();
    // Menu "e&xit": ends the event loop, once the user lets go of text that is in no file.
    void exit1Click();

    // The workbench behind the window, for the tests to read its report.
    const workbench::Workbench& workbenchOf() const { return bench; }

    // The view of the workbench.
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
    // In the tests: what the work run off the window's thread does first, on its thread.
    void setStartOfWork(std::function<void()> start) { startOfWork = std::move(start); }

  protected:
    // The title-bar close button: asks first over text that is in no file.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void buildMenu();
    void FormCreate();
    // The control the design names so, as made from it.
    template <typename Widget> Widget* designed(std::string_view name) const;
    // A command of a menu item, a button or a key.
    void run(workbench::design::Command command);

    // Runs a handler's work; an error it throws is shown and the window goes on.
    void guarded(const std::function<void()>& work);
    TextPane* paneOf(workbench::Pane pane) const;
    void paneEdited(workbench::Pane pane);
    void openDroppedFiles(const QStringList& paths);
    void setLineNumbersVisible(bool visible);

    // The controls the window works with once they are made from the design; the others are
    // found by their design names.
    TextPane* Memo1 = nullptr;       // the source pane: the data block as pasted or opened
    TextPane* Memo2 = nullptr;       // the result pane: the block with its values carried
    QLabel* labSummary = nullptr;    // the last run's summary; a click opens the report
    QMenuBar* MainMenu1 = nullptr;   // the menu bar
    QMenu* Recent1 = nullptr;        // File > Recent files, refilled by the workbench
    QAction* LineNumbers1 = nullptr; // View > Line numbers, checked while they show
    QAction* CarryAll1 = nullptr;    // Options > Carry arrays and structures too

    std::unique_ptr<PaneZoom> zoom; // of both panes, once they are made
    SideWindows sideWindows;        // the report and help windows

    QtDesktop desktop;
    QtSettingsStore settingsStore;
    workbench::Workbench bench;

    QString summaryText;        // in full; the label shows what fits
    bool changingPanes = false; // the workbench sets a pane: no edit to report
    bool closeApproved = false; // the user let go of the text in no file: the window closes

    std::function<QString(const QString&)> chooseOpenFile;
    std::function<QString(const QString&)> chooseSaveFile;
    std::function<void()> startOfWork;
};

// The one main window, created at start-up and kept until the program ends.
extern TfrmMain* frmMain;
