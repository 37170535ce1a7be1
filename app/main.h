// The main window: the data block's source text on the left, the processed data block on
// the right, a menu for exit, help and the About box.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

// The main window, laid out at the fixed positions of its design.
class TfrmMain : public QMainWindow {
    Q_OBJECT

  public:
    // Builds the window with its controls and menu; it is shown by the caller.
    explicit TfrmMain(QWidget* parent = nullptr);

    // Replaces the folders searched for the help document (by default help::defaultFolders()).
    void setHelpFolders(QStringList folders);
    // Replaces the function that hands a document to the desktop's viewer.
    void setUrlOpener(std::function<bool(const QUrl&)> opener);

    // "process DB": the source pane through the transformation into the result pane.
    void Button1Click();
    // Left "clear text": empties the source pane.
    void Button2Click();
    // Right "clear text": empties the result pane and its summary.
    void Button3Click();
    // "copy to clipboard": the whole result pane to the clipboard as plain text, confirmed.
    void Button4Click();
    // Menu "e&xit": ends the event loop.
    void exit1Click();
    // Menu "&Help": opens the user guide with the desktop's PDF viewer.
    void Helpnotes1Click();
    // Menu "&About": shows the About box modally.
    void About2Click();

  private:
    void buildControls();
    void buildMenu();
    void connectHandlers();
    void FormCreate();

    QFrame* Shape1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QFrame* Shape2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Button4 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* labSummary = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* exit1 = nullptr;
    QMenu* About1 = nullptr;
    QAction* Helpnotes1 = nullptr;
    QAction* N1 = nullptr;
    QAction* About2 = nullptr;

    std::optional<QStringList> helpFolders;
    std::function<bool(const QUrl&)> openUrl;
};

// The one main window, created at start-up and kept until the program ends.
extern TfrmMain* frmMain;
