#include "main.h"

#include "about.h"
#include "design.h"
#include "handler_guard.h"
#include "help_window.h"
#include "message_box.h"
#include "pane_text.h"
#include "placement.h"
#include "qt_text.h"
#include "report_view.h"
#include "report_window.h"
#include "text_pane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>

TfrmMain* frmMain = nullptr;

namespace {

// The design's margin around its controls; the window opens with it on every side.
constexpr int designMargin = 8;
// The right-most and the lowest edge of the design's controls.
constexpr int designRight = 961;
constexpr int designBottom = 553;

const QColor navy{0, 0, 128};

// The narrowest the report and help windows are made to stand beside the main window.
constexpr int narrowestBeside = 480;

} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent), bench(*this, desktop, settingsStore) {
    setObjectName(QStringLiteral("frmMain"));
    chooseOpenFile = [this](const QString& folder) {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("Open data block source"), folder,
            QStringLiteral("Data block sources (*.awl *.AWL *.db *.DB *.scl *.SCL *.txt);;"
                           "All files (*)"));
    };
    chooseSaveFile = [this](const QString& suggested) {
        // Overwriting is asked by the workbench, the same way on every platform.
        return QFileDialog::getSaveFileName(this, fromUtf8(workbench::texts::saveTitle), suggested,
                                            QString(), nullptr, QFileDialog::DontConfirmOverwrite);
    };
    buildControls();
    buildMenu();
    buildShortcuts();
    connectHandlers();
    FormCreate();
    bench.start();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFont(design::font(QStringLiteral("MS Sans Serif"), 11));
    setCentralWidget(client);

    const QFont heading = design::font(QStringLiteral("MS Sans Serif"), 19, design::Weight::Bold);

    Label2 = design::label(client, QStringLiteral("Label2"), {24, 16, 169, 24},
                           QStringLiteral("Original datablock"), navy);
    Label2->setFont(heading);
    Label1 = design::label(
        client, QStringLiteral("Label1"), {16, 40, 319, 13},
        QStringLiteral("Paste here the datablock source code, then press \"process\" button"));
    Button1 = design::button(client, QStringLiteral("Button1"), {352, 32, 105, 25}, "process DB");
    Shape1 = design::outline(client, QStringLiteral("Shape1"), {8, 8, 473, 57});

    Label3 = design::label(client, QStringLiteral("Label3"), {512, 16, 195, 24},
                           QStringLiteral("Processed datablock"), navy);
    Label3->setFont(heading);
    Label4 = design::label(
        client, QStringLiteral("Label4"), {504, 40, 277, 13},
        QStringLiteral("press \"copy\" button to copy the whole text to the clipboard"));
    Button4 =
        design::button(client, QStringLiteral("Button4"), {832, 32, 105, 25}, "copy to clipboard");
    Shape2 = design::outline(client, QStringLiteral("Shape2"), {488, 8, 473, 57});

    // The hints and headings size themselves to their texts, as designed.
    for (QLabel* label : {Label1, Label2, Label3, Label4}) {
        design::widenToText(label);
    }

    Memo1 = TextPane::designed(client, QStringLiteral("Memo1"), {8, 72, 473, 449});
    Memo2 = TextPane::designed(client, QStringLiteral("Memo2"), {488, 72, 473, 449});
    QPalette white = Memo2->palette();
    white.setColor(QPalette::Base, Qt::white);
    Memo2->setPalette(white);

    Button2 = design::button(client, QStringLiteral("Button2"), {32, 528, 75, 25}, "clear text");
    Button3 = design::button(client, QStringLiteral("Button3"), {864, 528, 75, 25}, "clear text");
    // The free strip between the two "clear text" buttons.
    labSummary = design::label(client, QStringLiteral("labSummary"), {115, 528, 741, 25}, {});
    labSummary->installEventFilter(this);

    setTabOrder(Memo1, Memo2);
    setTabOrder(Memo2, Button1);
    setTabOrder(Button1, Button3);
    setTabOrder(Button3, Button2);
    setTabOrder(Button2, Button4);
    Memo1->setFocus();
    setAcceptDrops(true);
}

void TfrmMain::buildMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    const auto item = [](QMenu* menu, const char* name, const QString& text,
                         const QList<QKeySequence>& keys = {}) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        return action;
    };
    const auto separator = [](QMenu* menu, const char* name) {
        QAction* action = menu->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };

    File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    Open1 = item(File1, "Open1", QStringLiteral("&Open..."), {QKeySequence::Open});
    Save1 = item(File1, "Save1", QStringLiteral("&Save processed text as..."),
                 {QKeySequence(Qt::CTRL | Qt::Key_S)});
    N2 = separator(File1, "N2");
    Recent1 = File1->addMenu(QStringLiteral("&Recent files"));
    Recent1->setObjectName(QStringLiteral("Recent1"));
    N3 = separator(File1, "N3");
    exit1 = item(File1, "exit1", QStringLiteral("e&xit"));

    View1 = MainMenu1->addMenu(QStringLiteral("&View"));
    View1->setObjectName(QStringLiteral("View1"));
    Report1 = item(View1, "Report1", QStringLiteral("&Report"), {QKeySequence(Qt::Key_F6)});
    LineNumbers1 = item(View1, "LineNumbers1", QStringLiteral("&Line numbers"));
    LineNumbers1->setCheckable(true);
    N4 = separator(View1, "N4");
    ZoomIn1 = item(View1, "ZoomIn1", QStringLiteral("Zoom &in"),
                   {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ZoomOut1 = item(View1, "ZoomOut1", QStringLiteral("Zoom &out"), {QKeySequence::ZoomOut});
    ZoomNormal1 = item(View1, "ZoomNormal1", QStringLiteral("&Normal size"),
                       {QKeySequence(Qt::CTRL | Qt::Key_0)});

    Options1 = MainMenu1->addMenu(QStringLiteral("&Options"));
    Options1->setObjectName(QStringLiteral("Options1"));
    CarryAll1 = item(Options1, "CarryAll1", QStringLiteral("&Carry arrays and structures too"));
    CarryAll1->setCheckable(true);

    About1 = MainMenu1->addMenu(QStringLiteral("&Help"));
    About1->setObjectName(QStringLiteral("About1"));
    Helpnotes1 = item(About1, "Helpnotes1", QStringLiteral("&Help"), {QKeySequence::HelpContents});
    N1 = separator(About1, "N1");
    About2 = item(About1, "About2", QStringLiteral("&About"));

    const bool lineNumbers = bench.lineNumbers();
    LineNumbers1->setChecked(lineNumbers);
    setLineNumbersVisible(lineNumbers);
}

void TfrmMain::buildShortcuts() {
    // The buttons' keys work wherever the focus is in the window, the panes included.
    ProcessKey1 = new QAction(QStringLiteral("process DB"), this);
    ProcessKey1->setObjectName(QStringLiteral("ProcessKey1"));
    ProcessKey1->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return),
                               QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    CopyKey1 = new QAction(QStringLiteral("copy to clipboard"), this);
    CopyKey1->setObjectName(QStringLiteral("CopyKey1"));
    CopyKey1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    addActions({ProcessKey1, CopyKey1});

    const auto keys = [](const QAction* action) {
        QStringList names;
        for (const QKeySequence& key : action->shortcuts()) {
            if (key != QKeySequence(Qt::CTRL | Qt::Key_Enter)) { // the keypad's twin of Return
                names.append(key.toString(QKeySequence::NativeText));
            }
        }
        return names.join(QStringLiteral(", "));
    };
    Button1->setToolTip(QStringLiteral("Processes the source pane into the result pane (%1)")
                            .arg(keys(ProcessKey1)));
    Button4->setToolTip(
        QStringLiteral("Copies the whole result to the clipboard (%1)").arg(keys(CopyKey1)));
}

void TfrmMain::connectHandlers() {
    connect(Button1, &QPushButton::clicked, this, &TfrmMain::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmMain::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmMain::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TfrmMain::Button4Click);
    connect(ProcessKey1, &QAction::triggered, this, &TfrmMain::Button1Click);
    connect(CopyKey1, &QAction::triggered, this, &TfrmMain::Button4Click);
    connect(Open1, &QAction::triggered, this, &TfrmMain::Open1Click);
    connect(Save1, &QAction::triggered, this, &TfrmMain::Save1Click);
    connect(exit1, &QAction::triggered, this, &TfrmMain::exit1Click);
    connect(Report1, &QAction::triggered, this, &TfrmMain::Report1Click);
    connect(LineNumbers1, &QAction::toggled, this, [this](bool visible) {
        guarded([&] {
            setLineNumbersVisible(visible);
            bench.setLineNumbers(visible);
        });
    });
    connect(ZoomIn1, &QAction::triggered, this, [this] { guarded([this] { zoom(1); }); });
    connect(ZoomOut1, &QAction::triggered, this, [this] { guarded([this] { zoom(-1); }); });
    connect(ZoomNormal1, &QAction::triggered, this,
            [this] { guarded([this] { zoom(-zoomSteps); }); });
    connect(CarryAll1, &QAction::toggled, this,
            [this](bool on) { guarded([&] { bench.setCarryAll(on); }); });
    connect(Helpnotes1, &QAction::triggered, this, &TfrmMain::Helpnotes1Click);
    connect(About2, &QAction::triggered, this, &TfrmMain::About2Click);

    for (TextPane* pane : {Memo1, Memo2}) {
        connect(pane, &TextPane::zoomRequested, this,
                [this](int steps) { guarded([&] { zoom(steps); }); });
        // Queued: the pane is still inside its own drop or paste when it reports the files.
        connect(pane, &TextPane::filesDropped, this, &TfrmMain::openDroppedFiles,
                Qt::QueuedConnection);
    }
    connect(Memo1, &QPlainTextEdit::textChanged, this,
            [this] { paneEdited(workbench::Pane::Source); });
    connect(Memo2, &QPlainTextEdit::textChanged, this,
            [this] { paneEdited(workbench::Pane::Result); });
}

void TfrmMain::FormCreate() {
    setWindowTitle(fromUtf8(workbench::texts::title));
    // The design's place on the screen, and room for all of it with its margins.
    move(41, 46);
    resize(designRight + designMargin,
           designBottom + designMargin + MainMenu1->sizeHint().height());
}

void TfrmMain::setOpenFileChooser(std::function<QString(const QString&)> chooser) {
    chooseOpenFile = std::move(chooser);
}

void TfrmMain::setSaveFileChooser(std::function<QString(const QString&)> chooser) {
    chooseSaveFile = std::move(chooser);
}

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
    if (processing) {
        return;
    }
    // The button stays enabled while it runs: disabling it would hand the keyboard focus on.
    processing = true;
    guarded([this] { bench.process(); });
    // Clicks and keys that came in while the run took its time are delivered now, while the
    // run still counts as going on: a click queued on "process DB" starts no second run.
    QCoreApplication::processEvents();
    processing = false;
}

void TfrmMain::Button2Click() {
    guarded([this] { bench.clearSource(); });
}

void TfrmMain::Button3Click() {
    guarded([this] { bench.clearResult(); });
}

void TfrmMain::Button4Click() {
    guarded([this] { bench.copy(); });
}

void TfrmMain::Open1Click() {
    guarded([this] { bench.open(); });
}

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

void TfrmMain::Save1Click() {
    guarded([this] { bench.save(); });
}

void TfrmMain::Helpnotes1Click() {
    guarded([this] { bench.help(); });
}

void TfrmMain::Report1Click() {
    guarded([this] {
        if (frmReport == nullptr) {
            frmReport = new TfrmReport(this);
            placement::besideOwner(*frmReport, *this, narrowestBeside);
            frmReport->setReport(bench.report(), summaryText);
            connect(frmReport, &TfrmReport::lineChosen, this,
                    [this](int line) { guarded([&] { Memo1->goToLine(line); }); });
        }
        frmReport->show();
        frmReport->raise();
        frmReport->activateWindow();
    });
}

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

void TfrmMain::About2Click() {
    guarded([] {
        if (frmAbout != nullptr) {
            frmAbout->exec();
        }
    });
}

void TfrmMain::setLineNumbersVisible(bool visible) {
    Memo1->setLineNumbersVisible(visible);
    Memo2->setLineNumbersVisible(visible);
}

void TfrmMain::zoom(int steps) {
    zoomSteps =
        std::clamp(zoomSteps + steps, TextPane::smallestFontPixels - TextPane::designFontPixels,
                   TextPane::largestFontPixels - TextPane::designFontPixels);
    for (TextPane* pane : {Memo1, Memo2}) {
        pane->setFontPixels(TextPane::designFontPixels + zoomSteps);
        // Once the lines are laid out again in the new font.
        QTimer::singleShot(0, pane, [pane] { pane->ensureCursorVisible(); });
    }
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFilesOf(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TfrmMain::dropEvent(QDropEvent* event) {
    const QStringList files = localFilesOf(event->mimeData());
    if (!files.isEmpty()) {
        event->acceptProposedAction();
        openDroppedFiles(files);
    }
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == labSummary && event->type() == QEvent::MouseButtonRelease && bench.hasResult()) {
        Report1Click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

std::string TfrmMain::paneText(workbench::Pane pane) const {
    return toUtf8(::paneText(*paneOf(pane)));
}

std::optional<std::size_t> TfrmMain::paneLength(workbench::Pane pane) const {
    // Kept by the document as it changes: no walk over the text.
    return static_cast<std::size_t>(paneOf(pane)->document()->characterCount());
}

bool TfrmMain::paneEmpty(workbench::Pane pane) const {
    return paneOf(pane)->document()->isEmpty();
}

void TfrmMain::setPaneText(workbench::Pane pane, std::string_view text, workbench::Undo undo) {
    const QScopedValueRollback quiet(changingPanes, true);
    TextPane* editor = paneOf(pane);
    editor->setMarkedLines({}, report_view::rewrittenLineColour,
                           report_view::changedLineColour); // they were the old text's
    editor->textComing(static_cast<qsizetype>(std::count(text.begin(), text.end(), '\n')) + 1);
    struct In {
        TextPane* editor;
        ~In() { editor->textIn(); }
    } in{editor};
    if (undo == workbench::Undo::Reset) {
        // A new history: none is kept while the text goes in (in pieces, when it is long).
        QTextDocument* document = editor->document();
        document->setUndoRedoEnabled(false);
        QTextCursor all(document);
        all.select(QTextCursor::Document);
        editor->insertInPieces(all, fromUtf8(text));
        document->setUndoRedoEnabled(true);
        editor->moveCursor(QTextCursor::Start);
        return;
    }
    // Through the undo stack, so that Ctrl+Z brings the text back.
    QTextCursor all(editor->document());
    all.select(QTextCursor::Document);
    if (text.empty()) {
        all.removeSelectedText();
    } else {
        editor->insertInPieces(all, fromUtf8(text));
    }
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
    labSummary->setText(
        labSummary->fontMetrics().elidedText(summaryText, Qt::ElideRight, labSummary->width()));
    labSummary->setAccessibleName(summaryText); // in full
    labSummary->setToolTip(fromUtf8(toolTip));
    if (bench.hasResult()) {
        labSummary->setCursor(Qt::PointingHandCursor);
    } else {
        labSummary->unsetCursor();
    }
    if (frmReport != nullptr) {
        frmReport->setSummary(summaryText);
    }
}

void TfrmMain::setTitle(const std::string& title) {
    setWindowTitle(fromUtf8(title));
}

void TfrmMain::setClipboardText(const std::string& text) {
    // Plain text only: nothing of the pane's fonts or marks goes along.
    QGuiApplication::clipboard()->setText(fromUtf8(text));
}

void TfrmMain::tell(const workbench::Message& message) {
    message_box::show(this, message);
}

workbench::Button TfrmMain::ask(const workbench::Message& message) {
    return message_box::show(this, message);
}

std::optional<std::string> TfrmMain::chooseFileToOpen(const std::string& folder) {
    const QString path = chooseOpenFile(fromUtf8(folder));
    return path.isEmpty() ? std::nullopt : std::optional<std::string>(toUtf8(path));
}

std::optional<std::string> TfrmMain::chooseFileToSave(const std::string& suggested) {
    const QString path = chooseSaveFile(fromUtf8(suggested));
    return path.isEmpty() ? std::nullopt : std::optional<std::string>(toUtf8(path));
}

void TfrmMain::showHelpWindow(const std::string& note) {
    if (frmHelp == nullptr) {
        frmHelp = new TfrmHelp(this);
        placement::besideOwner(*frmHelp, *this, narrowestBeside);
    }
    frmHelp->showWithNote(fromUtf8(note));
}

void TfrmMain::reportChanged(const workbench::ReportTable& report) {
    if (frmReport != nullptr) {
        frmReport->setReport(report, summaryText);
    }
}

void TfrmMain::showRecentFiles(const std::vector<std::string>& paths) {
    Recent1->clear();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        QAction* action = Recent1->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(fromUtf8(paths[i]))));
        action->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        connect(action, &QAction::triggered, this,
                [this, i] { guarded([&] { bench.openRecent(i); }); });
    }
    if (Recent1->isEmpty()) {
        Recent1->addAction(QStringLiteral("(none)"))->setEnabled(false);
    }
}

void TfrmMain::showCarryOption(bool on) {
    const QSignalBlocker quiet(CarryAll1);
    CarryAll1->setChecked(on);
}

void TfrmMain::busy(bool on) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}
