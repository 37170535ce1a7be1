/*
 * Ties the widgets to the workbench in both directions. Menu items, buttons, keys, drops and edits
 * end in calls on bench, and bench answers through the View overrides, which write to the panes,
 * the summary, the dialogs and the side windows. Two flags steer this traffic: changingPanes tells
 * the bench's own writes from the user's edits, and closeApproved carries a granted close from the
 * menu's exit to closeEvent(). Handlers wrap their work in guarded(), so that an error becomes a
 * message instead of passing on into Qt's event loop.
 */
#include "main.h"

#include "about.h"
#include "background_work.h"
#include "design.h"
#include "file_dialogs.h"
#include "file_drop.h"
#include "handler_guard.h"
#include "message_box.h"
#include "pane_text.h"
#include "qt_text.h"
#include "report_view.h"
#include "text_pane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QSignalBlocker>

// The constructor does not set this: whoever creates the window assigns it, and clears it again
// before the window goes.
TfrmMain* frmMain = nullptr;

namespace wd = workbench::design;

// The order in the body counts. The view's overrides dereference the panes, the summary, Recent1
// and CarryAll1, so bench.start() waits until buildControls() and buildMenu() have found them;
// FormCreate() needs the filled menu bar for its height.
TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent), sideWindows(*this), bench(*this, desktop, settingsStore) {
    setObjectName(QStringLiteral("frmMain"));
    chooseOpenFile = [this](const QString& folder) {
        return file_dialogs::chooseSource(this, folder);
    };
    chooseSaveFile = [this](const QString& name) { return file_dialogs::chooseTarget(this, name); };
    buildControls();
    buildMenu();
    FormCreate();
    bench.start();
}

TfrmMain::~TfrmMain() = default;

// Gives null when no child has that name or when it is of another widget type, so the names and
// types asked for must match the design's.
template <typename Widget> Widget* TfrmMain::designed(std::string_view name) const {
    return findChild<Widget*>(fromUtf8(name));
}

void TfrmMain::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFont(design::font(wd::windowFont));
    setCentralWidget(client);
    for (const wd::Control& control : wd::controls) {
        design::build(client, control, [this](wd::Command command) { run(command); });
    }
    design::followTabOrder(*client);
    Memo1 = designed<TextPane>("Memo1");
    Memo2 = designed<TextPane>("Memo2");
    labSummary = designed<QLabel>("labSummary");
    // A QLabel has no clicked signal; the filter lets eventFilter() see the mouse release instead.
    labSummary->installEventFilter(this);
    zoom = std::make_unique<PaneZoom>(*Memo1, *Memo2);
    for (const workbench::Pane which : {workbench::Pane::Source, workbench::Pane::Result}) {
        TextPane* pane = paneOf(which);
        connect(pane, &TextPane::zoomRequested, this,
                [this](int steps) { guarded([&] { zoom->by(steps); }); });
        // Queued: the pane is still inside its own drop or paste when it reports the files.
        connect(pane, &TextPane::filesDropped, this, &TfrmMain::openDroppedFiles,
                Qt::QueuedConnection);
        // The pane is captured by value, as the loop's variable is gone by the time the signal
        // comes.
        connect(pane, &TextPane::textChanged, this, [this, which] { paneEdited(which); });
    }
    Memo1->setFocus();
    connect(new FileDrop(*this), &FileDrop::filesDropped, this, &TfrmMain::openDroppedFiles);
    sideWindows.onLineChosen = [this](int line) { Memo1->goToLine(line); };
}

void TfrmMain::buildMenu() {
    const auto command = [this](wd::Command command) { run(command); };
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    design::buildMenus(*MainMenu1, command);
    // The buttons' keys work wherever the focus is in the window, the panes included.
    design::buildButtonKeys(*this, command);
    Recent1 = findChild<QMenu*>(QStringLiteral("Recent1"));
    LineNumbers1 = findChild<QAction*>(QStringLiteral("LineNumbers1"));
    CarryAll1 = findChild<QAction*>(QStringLiteral("CarryAll1"));
    const bool lineNumbers = bench.lineNumbers();
    // setChecked() emits toggled but not triggered, so the panes are set by a call of their own to
    // agree with the tick from the start.
    LineNumbers1->setChecked(lineNumbers);
    setLineNumbersVisible(lineNumbers);
}

// The bench gets each command first. When it does not take one, done stays false and the switch
// below handles it in the window.
void TfrmMain::run(wd::Command command) {
    bool done = false;
    guarded([&] { done = bench.run(command); });
    if (done) {
        return;
    }
    switch (command) {
    case wd::Command::Exit:
        return exit1Click();
    case wd::Command::Report:
        return Report1Click();
    case wd::Command::About:
        return guarded([] {
            if (frmAbout != nullptr) {
                frmAbout->exec();
            }
        });
    case wd::Command::LineNumbers:
        return guarded([this] {
            // Qt flips a checkable action before it emits triggered, so isChecked() is already the
            // new state here.
            setLineNumbersVisible(LineNumbers1->isChecked());
            bench.setLineNumbers(LineNumbers1->isChecked());
        });
    default: // the zoom's, or the workbench's own
        return guarded([&] { zoom->run(command); });
    }
}

void TfrmMain::FormCreate() {
    setWindowTitle(fromUtf8(workbench::texts::title));
    // The design's place on the screen, and room for all of it with its margins.
    move(wd::outer.left, wd::outer.top);
    // The menu bar takes its share of the window's height, so its height is added; without it the
    // lowest controls would lose their margin.
    resize(wd::controlsRight + wd::margin,
           wd::controlsBottom + wd::margin + MainMenu1->sizeHint().height());
}

void TfrmMain::setOpenFileChooser(std::function<QString(const QString&)> chooser) {
    chooseOpenFile = std::move(chooser);
}

void TfrmMain::setSaveFileChooser(std::function<QString(const QString&)> chooser) {
    chooseSaveFile = std::move(chooser);
}

// Callers capture locals by reference and read them right afterwards, as run() does with done, so
// the work must be over when this returns.
void TfrmMain::guarded(const std::function<void()>& work) {
    runGuarded(this, work);
}

TextPane* TfrmMain::paneOf(workbench::Pane pane) const {
    return pane == workbench::Pane::Source ? Memo1 : Memo2;
}

void TfrmMain::paneEdited(workbench::Pane pane) {
    if (!changingPanes) {
        guarded([&] { bench.paneEdited(pane); });
    }
}

void TfrmMain::Button1Click() {
    run(wd::Command::Process);
}

// An error leaves opened at false, so the caller sees the same answer for a refused file and for
// one that failed.
bool TfrmMain::openFile(const QString& path) {
    bool opened = false;
    guarded([&] { opened = bench.openFile(toUtf8(path)); });
    return opened;
}

void TfrmMain::openDroppedFiles(const QStringList& paths) {
    if (!paths.isEmpty()) {
        openFile(paths.first());
    }
}

void TfrmMain::Report1Click() {
    guarded([this] { showReport(); });
}

void TfrmMain::showReport() {
    sideWindows.showReport(bench.sharedReport(), summaryText);
}

// If mayClose() throws, the assignment does not happen and closeApproved keeps its value, so an
// error never grants the close.
void TfrmMain::exit1Click() {
    guarded([this] { closeApproved = bench.mayClose(); });
    if (closeApproved) {
        // Qt closes the windows before it quits: the question is not asked twice.
        QCoreApplication::quit();
    }
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!closeApproved) {
        guarded([this] { closeApproved = bench.mayClose(); });
    }
    if (closeApproved) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TfrmMain::setLineNumbersVisible(bool visible) {
    Memo1->setLineNumbersVisible(visible);
    Memo2->setLineNumbersVisible(visible);
}

// Returning true ends the event here. The button is not looked at, so a release of any of them
// counts as a click.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == labSummary && event->type() == QEvent::MouseButtonRelease) {
        guarded([this] { bench.summaryClicked(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

std::string TfrmMain::paneText(workbench::Pane pane) const {
    return paneOf(pane)->text();
}

std::optional<std::size_t> TfrmMain::paneLength(workbench::Pane pane) const {
    // Kept by the pane's core as it changes: no walk over the text.
    return paneOf(pane)->text().size();
}

bool TfrmMain::paneEmpty(workbench::Pane pane) const {
    return paneOf(pane)->isEmpty();
}

void TfrmMain::setPaneText(workbench::Pane pane, std::string_view text, workbench::Undo undo) {
    // Put back on every way out, an exception included; left at true, it would keep the user's
    // later edits from the bench.
    const QScopedValueRollback quiet(changingPanes, true);
    putPaneText(*paneOf(pane), text, undo);
}

void TfrmMain::markLines(workbench::Pane pane, const workbench::LineMarks& marks) {
    paneOf(pane)->setMarkedLines(marks, report_view::rewrittenLineColour,
                                 report_view::changedLineColour);
}

void TfrmMain::selectAll(workbench::Pane pane) {
    paneOf(pane)->selectAll();
}

void TfrmMain::setSummary(const std::string& text, const std::string& toolTip) {
    summaryText = fromUtf8(text);
    // Cut to the label's present width: a text too wide for it ends in an ellipsis, while
    // summaryText keeps the whole for the report and for screen readers.
    labSummary->setText(
        labSummary->fontMetrics().elidedText(summaryText, Qt::ElideRight, labSummary->width()));
    labSummary->setAccessibleName(summaryText); // in full
    labSummary->setToolTip(fromUtf8(toolTip));
    if (bench.hasResult()) {
        labSummary->setCursor(Qt::PointingHandCursor);
    } else {
        labSummary->unsetCursor();
    }
    sideWindows.summaryChanged(summaryText);
}

void TfrmMain::setTitle(const std::string& title) {
    setWindowTitle(fromUtf8(title));
}

void TfrmMain::setClipboardText(const std::string& text) {
    // Plain text only: nothing of the pane's fonts or marks goes along. What the clipboard
    // held goes first, so that a long text is not held twice over.
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(fromUtf8(text));
}

void TfrmMain::tell(const workbench::Message& message) {
    message_box::show(this, message);
}

workbench::Button TfrmMain::ask(const workbench::Message& message) {
    return message_box::show(this, message);
}

// An empty name is the choosers' sign for a cancelled dialog and becomes nullopt, so the bench
// never gets an empty path.
std::optional<std::string> TfrmMain::chooseFileToOpen(const std::string& folder) {
    const QString path = chooseOpenFile(fromUtf8(folder));
    return path.isEmpty() ? std::nullopt : std::optional<std::string>(toUtf8(path));
}

std::optional<std::string> TfrmMain::chooseFileToSave(const std::string& suggested) {
    const QString path = chooseSaveFile(fromUtf8(suggested));
    return path.isEmpty() ? std::nullopt : std::optional<std::string>(toUtf8(path));
}

void TfrmMain::showHelpWindow(const std::string& note) {
    sideWindows.showHelp(fromUtf8(note));
}

void TfrmMain::reportChanged(const workbench::SharedReportTable& report) {
    sideWindows.reportChanged(report, summaryText);
}

void TfrmMain::showRecentFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> shown;
    // One entry for each path, in the same order: the menu hands back the position i, and
    // openRecent() counts in the bench's own list.
    for (const std::string& path : paths) {
        shown.push_back(desktop.shownPath(path));
    }
    design::fillRecentFiles(*Recent1, shown,
                            [this](std::size_t i) { guarded([&] { bench.openRecent(i); }); });
}

void TfrmMain::showCarryOption(bool on) {
    // Showing the stored choice must not look like the user making it, so the action's signals are
    // held back meanwhile.
    const QSignalBlocker quiet(CarryAll1);
    CarryAll1->setChecked(on);
}

// Handlers run inside this call and may enter the window again before it returns.
void TfrmMain::deliverQueuedInput() {
    QCoreApplication::processEvents();
}

void TfrmMain::runOffWindowThread(const std::function<void()>& work) {
    // The lambda holds the work by reference, so background_work::run() must be done with it on
    // return. The test's hook shares the lambda, so that what it throws takes the same way as an
    // error of the work.
    background_work::run([&] {
        if (startOfWork) {
            startOfWork();
        }
        work();
    });
}

// Qt stacks override cursors: each busy(true) needs its own busy(false), or the wait cursor stays.
void TfrmMain::busy(bool on) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}
