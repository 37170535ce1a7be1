// The main window: the data block's source text on the left, the processed data block on
// the right; a menu to open a source and save the result, to see the report, and for exit,
// help and the About box.
#pragma once

#include "datablock.h"
#include "file_encoding.h"
#include "pane_text.h"

#include <QMainWindow>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class TextPane;
class TfrmHelp;
class TfrmReport;

// The main window, laid out at the fixed positions of its design.
class TfrmMain : public QMainWindow {
    Q_OBJECT

  public:
    // How many files File > Recent files keeps.
    static constexpr int recentFileCount = 5;

    // Builds the window with its controls and menu; it is shown by the caller.
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Replaces the folders searched for the help document (by default help::defaultFolders()).
    void setHelpFolders(QStringList folders);
    // Replaces the function that hands a document to the desktop's viewer.
    void setUrlOpener(std::function<bool(const QUrl&)> opener);
    // Replaces the question whether the desktop knows a program for PDF files.
    void setPdfViewerCheck(std::function<bool()> check);
    // Replace the file dialogs: each gets the folder or suggested name and returns the
    // chosen file name, or an empty string when the user cancels.
    void setOpenFileChooser(std::function<QString(const QString& folder)> chooser);
    void setSaveFileChooser(std::function<QString(const QString& suggested)> chooser);

    // Loads a source file into the source pane; false (after saying why) when it cannot be read.
    bool openFile(const QString& path);

    // "process DB": the source through the transformation into the result pane.
    void Button1Click();
    // Left "clear text": empties the source pane; Ctrl+Z brings the text back.
    void Button2Click();
    // Right "clear text": empties the result pane and its summary; Ctrl+Z brings the text back.
    void Button3Click();
    // "copy to clipboard": the whole result pane to the clipboard as plain text, confirmed;
    // with an empty result the clipboard is left alone, and the box says so.
    void Button4Click();
    // Menu "&Open...": chooses a source file and loads it.
    void Open1Click();
    // Menu "&Save processed text as...": writes the result in the source file's encoding.
    void Save1Click();
    // Menu "&Report" and a click on the summary: shows the report window.
    void Report1Click();
    // Menu "e&xit": ends the event loop.
    void exit1Click();
    // Menu "&Help": opens the user guide with the desktop's PDF viewer, or in the help window.
    void Helpnotes1Click();
    // Menu "&About": shows the About box modally.
    void About2Click();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The file whose text the source pane was loaded with.
    struct OpenedFile {
        QString path;
        QByteArray bytes; // as read: processed as they are while the pane is unedited
        file_encoding::Encoding encoding = file_encoding::Encoding::Windows1252;
        FileTextShape shape;
    };

    void buildControls();
    void buildMenu();
    void buildShortcuts();
    void connectHandlers();
    void FormCreate();

    // Runs a handler's work; an error it throws is shown and the window goes on.
    void guarded(const std::function<void()>& work);

    void processSource();
    void showResult(const datablock::Report& report);
    void updateSummary();
    void updateTitle();
    void sourceChanged();
    void openDroppedFiles(const QStringList& paths);
    void addRecentFile(const QString& path);
    void rebuildRecentMenu();
    void setLineNumbersVisible(bool visible);
    void zoom(int steps);
    void showHelpWindow(const QString& note);
    QString suggestedSaveName() const;
    LineEnding usualLineEnding() const;
    datablock::Options processingOptions() const;
    std::optional<QByteArray> resultFileBytes();

    QFrame* Shape1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QFrame* Shape2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Button4 = nullptr;
    TextPane* Memo1 = nullptr;
    TextPane* Memo2 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* labSummary = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* N2 = nullptr;
    QMenu* Recent1 = nullptr;
    QAction* N3 = nullptr;
    QAction* exit1 = nullptr;
    QMenu* View1 = nullptr;
    QAction* Report1 = nullptr;
    QAction* LineNumbers1 = nullptr;
    QAction* N4 = nullptr;
    QAction* ZoomIn1 = nullptr;
    QAction* ZoomOut1 = nullptr;
    QAction* ZoomNormal1 = nullptr;
    QMenu* Options1 = nullptr;
    QAction* CarryAll1 = nullptr;
    QMenu* About1 = nullptr;
    QAction* Helpnotes1 = nullptr;
    QAction* N1 = nullptr;
    QAction* About2 = nullptr;
    // The buttons' keys, active anywhere in the window.
    QAction* ProcessKey1 = nullptr;
    QAction* CopyKey1 = nullptr;

    TfrmReport* frmReport = nullptr;
    TfrmHelp* frmHelp = nullptr;

    std::optional<OpenedFile> opened;
    // The result of the unedited opened file, byte for byte as the filter writes it; gone
    // once the result pane is edited or replaced.
    std::optional<std::string> resultBytes;
    datablock::Report lastReport;
    bool lastRunCarriedAll = false; // the option as it was for the last run
    bool hasResult = false;
    bool resultStale = false;
    bool processing = false;
    int zoomSteps = 0;

    std::optional<QStringList> helpFolders;
    std::function<bool(const QUrl&)> openUrl;
    std::function<bool()> pdfViewerCheck;
    std::function<QString(const QString&)> chooseOpenFile;
    std::function<QString(const QString&)> chooseSaveFile;
};

// The one main window, created at start-up and kept until the program ends.
extern TfrmMain* frmMain;
