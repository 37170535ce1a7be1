#include "main.h"

#include "about.h"
#include "design.h"
#include "handler_guard.h"
#include "help.h"
#include "help_window.h"
#include "report_view.h"
#include "report_window.h"
#include "text_pane.h"
#include "wait_cursor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTextCursor>
#include <string_view>

TfrmMain* frmMain = nullptr;

namespace {

// The design's margin around its controls; the window opens with it on every side.
constexpr int designMargin = 8;
// The right-most and the lowest edge of the design's controls.
constexpr int designRight = 961;
constexpr int designBottom = 553;

const QColor navy{0, 0, 128};

// The panes' designed character height, and how far the zoom takes it either way.
constexpr int paneFontPixels = 11;
constexpr int smallestPaneFont = 6;
constexpr int largestPaneFont = 40;

const QString titleText = QStringLiteral("QUENLOW Vardimo");
const QString saveTitle = QStringLiteral("Save processed text as");

// Keys of the settings the window remembers between runs.
const QString recentFilesKey = QStringLiteral("recentFiles");
const QString lineNumbersKey = QStringLiteral("lineNumbers");
const QString lastFolderKey = QStringLiteral("lastFolder");
const QString carryAllKey = QStringLiteral("carryArraysAndStructures");

// Sets the panes' font at a character height; tab stops stay eight characters apart, so that
// tab-aligned comments line up as exported.
void setPaneFont(TextPane* pane, int pixels) {
    pane->setFont(design::font(QStringLiteral("Courier New"), pixels));
    pane->setTabStopDistance(8 * QFontMetricsF(pane->font()).horizontalAdvance(QLatin1Char(' ')));
}

// A text pane as in the PLC editor: fixed-pitch font, long lines scroll instead of
// wrapping, and Tab moves the focus, so tab characters come in only by pasting.
TextPane* textPane(QWidget* parent, const QString& objectName, const QRect& geometry) {
    auto* pane = new TextPane(parent);
    pane->setObjectName(objectName);
    pane->setGeometry(geometry);
    setPaneFont(pane, paneFontPixels);
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setTabChangesFocus(true);
    return pane;
}

QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    return paths;
}

QString lineEndingsText(const FileTextShape& shape) {
    if (shape.crLfLines > 0 && shape.lfLines > 0) {
        return QStringLiteral("CRLF and LF");
    }
    if (shape.crLfLines > 0) {
        return QStringLiteral("CRLF");
    }
    return shape.lfLines > 0 ? QStringLiteral("LF") : QStringLiteral("no line break");
}

// Where a character stands in a text, for the message that refuses it.
QString positionText(const QString& text, qsizetype index) {
    const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), index - 1) + 1;
    const auto line = text.first(index).count(QLatin1Char('\n')) + 1;
    return QStringLiteral("line %1, column %2").arg(line).arg(index - lineStart + 1);
}

QString characterText(const QString& text, qsizetype index) {
    const QChar c = text.at(index);
    const bool pair = c.isHighSurrogate() && index + 1 < text.size();
    const char32_t code = pair ? QChar::surrogateToUcs4(c, text.at(index + 1)) : c.unicode();
    return QStringLiteral("\"%1\" (U+%2)")
        .arg(text.mid(index, pair ? 2 : 1),
             QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, u'0'));
}

bool samePath(const QString& a, const QString& b) {
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity paths = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity paths = Qt::CaseSensitive;
#endif
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), paths) == 0;
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent), openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      pdfViewerCheck(&help::pdfViewerKnown) {
    setObjectName(QStringLiteral("frmMain"));
    chooseOpenFile = [this](const QString& folder) {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("Open data block source"), folder,
            QStringLiteral("Data block sources (*.awl *.AWL *.db *.DB *.scl *.SCL *.txt);;"
                           "All files (*)"));
    };
    chooseSaveFile = [this](const QString& suggested) {
        // Overwriting is asked by the window itself, the same way on every platform.
        return QFileDialog::getSaveFileName(this, saveTitle, suggested, QString(), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    buildControls();
    buildMenu();
    buildShortcuts();
    connectHandlers();
    FormCreate();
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

    Memo1 = textPane(client, QStringLiteral("Memo1"), {8, 72, 473, 449});
    Memo2 = textPane(client, QStringLiteral("Memo2"), {488, 72, 473, 449});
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
    CarryAll1->setChecked(QSettings().value(carryAllKey, false).toBool());

    About1 = MainMenu1->addMenu(QStringLiteral("&Help"));
    About1->setObjectName(QStringLiteral("About1"));
    Helpnotes1 = item(About1, "Helpnotes1", QStringLiteral("&Help"));
    N1 = separator(About1, "N1");
    About2 = item(About1, "About2", QStringLiteral("&About"));

    rebuildRecentMenu();
    const bool lineNumbers = QSettings().value(lineNumbersKey, true).toBool();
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
    connect(LineNumbers1, &QAction::toggled, this,
            [this](bool visible) { guarded([&] { setLineNumbersVisible(visible); }); });
    connect(ZoomIn1, &QAction::triggered, this, [this] { guarded([this] { zoom(1); }); });
    connect(ZoomOut1, &QAction::triggered, this, [this] { guarded([this] { zoom(-1); }); });
    connect(ZoomNormal1, &QAction::triggered, this,
            [this] { guarded([this] { zoom(-zoomSteps); }); });
    connect(CarryAll1, &QAction::toggled, this, [this](bool on) {
        guarded([&] {
            QSettings().setValue(carryAllKey, on);
            sourceChanged(); // the result was made the other way
        });
    });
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
            [this] { guarded([this] { sourceChanged(); }); });
    connect(Memo1->document(), &QTextDocument::modificationChanged, this,
            [this] { guarded([this] { updateTitle(); }); });
}

void TfrmMain::FormCreate() {
    setWindowTitle(titleText);
    // The design's place on the screen, and room for all of it with its margins.
    move(41, 46);
    resize(designRight + designMargin,
           designBottom + designMargin + MainMenu1->sizeHint().height());
}

void TfrmMain::setHelpFolders(QStringList folders) {
    helpFolders = std::move(folders);
}

void TfrmMain::setUrlOpener(std::function<bool(const QUrl&)> opener) {
    openUrl = std::move(opener);
}

void TfrmMain::setPdfViewerCheck(std::function<bool()> check) {
    pdfViewerCheck = std::move(check);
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

void TfrmMain::Button1Click() {
    if (processing) {
        return;
    }
    guarded([this] {
        processing = true;
        Button1->setEnabled(false);
        ProcessKey1->setEnabled(false);
        struct Ready {
            TfrmMain* window;
            ~Ready() {
                window->Button1->setEnabled(true);
                window->ProcessKey1->setEnabled(true);
                window->processing = false;
            }
        } ready{this};
        processSource();
        // Clicks and keys that came in while the run took its time are delivered now, while
        // "process DB" is still disabled: a click queued on it must not start a second run.
        QCoreApplication::processEvents();
    });
}

datablock::Options TfrmMain::processingOptions() const {
    datablock::Options options;
    options.carryArraysAndStructures = CarryAll1->isChecked();
    return options;
}

void TfrmMain::processSource() {
    const WaitCursor wait;
    datablock::Report report;
    const datablock::Options options = processingOptions();
    lastRunCarriedAll = options.carryArraysAndStructures;
    if (opened && !Memo1->document()->isModified()) {
        // The file's own bytes, as the filter reads them: the result is the filter's output.
        std::string processed =
            datablock::processText(std::string_view(opened->bytes.constData(),
                                                    static_cast<std::size_t>(opened->bytes.size())),
                                   &report, options);
        const QByteArray bytes(processed.data(), static_cast<qsizetype>(processed.size()));
        setPaneFileText(*Memo2, file_encoding::decode(bytes, opened->encoding));
        resultBytes = std::move(processed);
    } else {
        // The transformation reads bytes; all its syntax is ASCII, so UTF-8 passes through.
        const QByteArray source = paneText(*Memo1).toUtf8();
        const std::string processed = datablock::processText(
            std::string_view(source.constData(), static_cast<std::size_t>(source.size())), &report,
            options);
        Memo2->setPlainText(
            QString::fromUtf8(processed.data(), static_cast<qsizetype>(processed.size())));
        copyLineEndings(*Memo1, *Memo2);
        resultBytes.reset();
    }
    report_view::highlightRewritten(*Memo2, report);
    Memo2->document()->setModified(false);
    showResult(report);
}

void TfrmMain::showResult(const datablock::Report& report) {
    lastReport = report;
    hasResult = true;
    resultStale = false;
    labSummary->setCursor(Qt::PointingHandCursor);
    if (frmReport != nullptr) {
        frmReport->setReport(lastReport, QString());
    }
    updateSummary();
}

void TfrmMain::updateSummary() {
    QString summary;
    if (hasResult) {
        summary = report_view::summary(lastReport);
        if (lastRunCarriedAll) {
            summary = report_view::carryAllNote + summary;
        }
        if (resultStale) {
            summary = report_view::staleNote + summary;
        }
    }
    labSummary->setText(
        labSummary->fontMetrics().elidedText(summary, Qt::ElideRight, labSummary->width()));
    labSummary->setToolTip(hasResult ? report_view::toolTip(summary) : QString());
    if (frmReport != nullptr) {
        frmReport->setSummary(summary);
    }
}

void TfrmMain::sourceChanged() {
    if (hasResult && !resultStale) {
        resultStale = true;
        updateSummary();
    }
}

void TfrmMain::Button2Click() {
    guarded([this] {
        // Through the undo stack, so that Ctrl+Z brings the text back.
        QTextCursor all(Memo1->document());
        all.select(QTextCursor::Document);
        all.removeSelectedText();
    });
}

void TfrmMain::Button3Click() {
    guarded([this] {
        QTextCursor all(Memo2->document());
        all.select(QTextCursor::Document);
        all.removeSelectedText();
        resultBytes.reset();
        hasResult = false;
        resultStale = false;
        lastReport = {};
        labSummary->unsetCursor();
        if (frmReport != nullptr) {
            frmReport->setReport(lastReport, {});
        }
        updateSummary();
    });
}

void TfrmMain::Button4Click() {
    guarded([this] {
        const QString text = paneText(*Memo2);
        if (text.isEmpty()) {
            // Copying nothing would wipe what the user keeps on the clipboard.
            QMessageBox box(QMessageBox::Information, QStringLiteral("clipboard"),
                            QStringLiteral("There is no processed text to copy. The clipboard "
                                           "was left as it was."),
                            QMessageBox::Ok, this);
            box.exec();
            return;
        }
        Memo2->selectAll();
        // Plain text only: the pane's own copy would add the line marks as rich text.
        QGuiApplication::clipboard()->setText(text);
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("clipboard"),
                        QStringLiteral("Processed text has been copied to the clipboard."),
                        QMessageBox::Ok, this);
        box.exec();
    });
}

void TfrmMain::Open1Click() {
    guarded([this] {
        const QString folder =
            opened ? QFileInfo(opened->path).absolutePath()
                   : QSettings()
                         .value(lastFolderKey,
                                QStandardPaths::writableLocation(QStandardPaths::HomeLocation))
                         .toString();
        const QString path = chooseOpenFile(folder);
        if (!path.isEmpty()) {
            openFile(path);
        }
    });
}

bool TfrmMain::openFile(const QString& path) {
    QFile file(path);
    QByteArray bytes;
    bool read = file.open(QIODevice::ReadOnly);
    if (read) {
        const WaitCursor wait;
        bytes = file.readAll();
        read = file.error() == QFileDevice::NoError;
    }
    if (!read) {
        QMessageBox::warning(this, QStringLiteral("Open"),
                             QStringLiteral("The file\n    %1\ncannot be read: %2")
                                 .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }

    OpenedFile file_{QFileInfo(path).absoluteFilePath(),
                     std::move(bytes),
                     file_encoding::Encoding::Windows1252,
                     {}};
    file_.encoding = file_encoding::detect(file_.bytes);
    {
        const WaitCursor wait;
        file_.shape = setPaneFileText(*Memo1, file_encoding::decode(file_.bytes, file_.encoding));
    }
    Memo1->document()->setModified(false);
    opened = std::move(file_);
    QSettings().setValue(lastFolderKey, QFileInfo(path).absolutePath());
    addRecentFile(opened->path);
    updateTitle();
    return true;
}

void TfrmMain::openDroppedFiles(const QStringList& paths) {
    if (!paths.isEmpty()) {
        guarded([&] { openFile(paths.first()); });
    }
}

void TfrmMain::updateTitle() {
    if (!opened) {
        setWindowTitle(titleText);
        return;
    }
    setWindowTitle(
        QStringLiteral("%1 - %2 (%3, %4%5)")
            .arg(titleText, QFileInfo(opened->path).fileName(),
                 file_encoding::name(opened->encoding), lineEndingsText(opened->shape),
                 Memo1->document()->isModified() ? QStringLiteral(", edited") : QString()));
}

LineEnding TfrmMain::usualLineEnding() const {
    // A line typed or pasted ends as most lines of the file do; without a file, as STEP 7
    // writes its sources.
    if (opened && opened->shape.lfLines > opened->shape.crLfLines) {
        return LineEnding::Lf;
    }
    return LineEnding::CrLf;
}

std::optional<QByteArray> TfrmMain::resultFileBytes() {
    if (resultBytes && !Memo2->document()->isModified()) {
        return QByteArray(resultBytes->data(), static_cast<qsizetype>(resultBytes->size()));
    }
    const file_encoding::Encoding encoding =
        opened ? opened->encoding : file_encoding::Encoding::Windows1252;
    const QString text =
        paneFileText(*Memo2, usualLineEnding(), opened && opened->shape.loneCarriageReturns);
    const qsizetype refused = file_encoding::firstUnencodable(text, encoding);
    if (refused >= 0) {
        QMessageBox::warning(
            this, saveTitle,
            QStringLiteral("The processed text holds the character %1 at %2, which %3 cannot "
                           "hold.\n\nNothing was saved. Replace the character in the result "
                           "pane, or in the source pane and press \"process DB\" again.")
                .arg(characterText(text, refused), positionText(text, refused),
                     file_encoding::name(encoding)));
        return std::nullopt;
    }
    return file_encoding::encode(text, encoding);
}

QString TfrmMain::suggestedSaveName() const {
    if (!opened) {
        const QString folder =
            QSettings()
                .value(lastFolderKey,
                       QStandardPaths::writableLocation(QStandardPaths::HomeLocation))
                .toString();
        return QDir(folder).filePath(QStringLiteral("processed.awl"));
    }
    const QFileInfo source(opened->path);
    const QString name =
        source.suffix().isEmpty()
            ? source.fileName() + QStringLiteral(".processed")
            : source.completeBaseName() + QStringLiteral(".processed.") + source.suffix();
    return source.dir().filePath(name);
}

void TfrmMain::Save1Click() {
    guarded([this] {
        if (!resultBytes && paneText(*Memo2).isEmpty()) {
            QMessageBox::information(this, saveTitle,
                                     QStringLiteral("There is no processed text to save. Press "
                                                    "\"process DB\" first."));
            return;
        }
        const std::optional<QByteArray> bytes = resultFileBytes();
        if (!bytes) {
            return;
        }
        const QString path = chooseSaveFile(suggestedSaveName());
        if (path.isEmpty()) {
            return;
        }
        if (opened && samePath(path, opened->path)) {
            QMessageBox::warning(this, saveTitle,
                                 QStringLiteral("The processed text is not saved over its own "
                                                "source\n    %1\nChoose another name.")
                                     .arg(QDir::toNativeSeparators(path)));
            return;
        }
        if (QFileInfo::exists(path) &&
            QMessageBox::question(this, saveTitle,
                                  QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                      .arg(QDir::toNativeSeparators(path)),
                                  QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes) {
            return;
        }
        // Written beside the target and renamed over it: a failed write leaves no half file.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() ||
            !out.commit()) {
            QMessageBox::warning(this, saveTitle,
                                 QStringLiteral("The file\n    %1\ncannot be written: %2")
                                     .arg(QDir::toNativeSeparators(path), out.errorString()));
        }
    });
}

void TfrmMain::addRecentFile(const QString& path) {
    QSettings settings;
    QStringList recent = settings.value(recentFilesKey).toStringList();
    recent.removeIf([&](const QString& known) { return samePath(known, path); });
    recent.prepend(path);
    while (recent.size() > recentFileCount) {
        recent.removeLast();
    }
    settings.setValue(recentFilesKey, recent);
    rebuildRecentMenu();
}

void TfrmMain::rebuildRecentMenu() {
    Recent1->clear();
    const QStringList recent = QSettings().value(recentFilesKey).toStringList();
    for (qsizetype i = 0; i < recent.size() && i < recentFileCount; ++i) {
        const QString path = recent.at(i);
        QAction* action = Recent1->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        action->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        connect(action, &QAction::triggered, this, [this, path] {
            guarded([&] {
                if (!openFile(path)) {
                    // A file that is gone or unreadable leaves the list.
                    QSettings settings;
                    QStringList known = settings.value(recentFilesKey).toStringList();
                    known.removeIf([&](const QString& entry) { return samePath(entry, path); });
                    settings.setValue(recentFilesKey, known);
                    rebuildRecentMenu();
                }
            });
        });
    }
    if (Recent1->isEmpty()) {
        Recent1->addAction(QStringLiteral("(none)"))->setEnabled(false);
    }
}

void TfrmMain::Report1Click() {
    guarded([this] {
        if (frmReport == nullptr) {
            frmReport = new TfrmReport(this);
            frmReport->setReport(lastReport, QString());
            connect(frmReport, &TfrmReport::lineChosen, this,
                    [this](int line) { guarded([&] { Memo1->goToLine(line); }); });
            updateSummary();
        }
        frmReport->show();
        frmReport->raise();
        frmReport->activateWindow();
    });
}

void TfrmMain::setLineNumbersVisible(bool visible) {
    Memo1->setLineNumbersVisible(visible);
    Memo2->setLineNumbersVisible(visible);
    QSettings().setValue(lineNumbersKey, visible);
}

void TfrmMain::zoom(int steps) {
    zoomSteps = std::clamp(zoomSteps + steps, smallestPaneFont - paneFontPixels,
                           largestPaneFont - paneFontPixels);
    for (TextPane* pane : {Memo1, Memo2}) {
        setPaneFont(pane, paneFontPixels + zoomSteps);
    }
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TfrmMain::dropEvent(QDropEvent* event) {
    const QStringList files = localFiles(event->mimeData());
    if (!files.isEmpty()) {
        event->acceptProposedAction();
        openDroppedFiles(files);
    }
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == labSummary && event->type() == QEvent::MouseButtonRelease && hasResult) {
        Report1Click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::exit1Click() {
    QCoreApplication::quit();
}

void TfrmMain::showHelpWindow(const QString& note) {
    if (frmHelp == nullptr) {
        frmHelp = new TfrmHelp(this);
    }
    frmHelp->showWithNote(note);
}

void TfrmMain::Helpnotes1Click() {
    guarded([this] {
        const QStringList folders = helpFolders ? *helpFolders : help::defaultFolders();
        const QString document = help::findDocument(folders);
        if (document.isEmpty()) {
            QStringList searched;
            for (const QString& folder : folders) {
                searched.append(QStringLiteral("    ") + QDir::toNativeSeparators(folder));
            }
            showHelpWindow(QStringLiteral("The help document \"%1\" was not found, so the guide "
                                          "is shown here. Looked in:\n%2")
                               .arg(help::documentName, searched.join('\n')));
            return;
        }
        const QString shown = QDir::toNativeSeparators(document);
        if (!pdfViewerCheck()) {
            showHelpWindow(QStringLiteral("The desktop knows no program for PDF files, so the "
                                          "guide is shown here. The PDF is\n    %1")
                               .arg(shown));
            return;
        }
        if (!openUrl(QUrl::fromLocalFile(document))) {
            showHelpWindow(QStringLiteral("The help document\n    %1\ncould not be opened, so "
                                          "the guide is shown here. Is a program for PDF files "
                                          "installed?")
                               .arg(shown));
        }
    });
}

void TfrmMain::About2Click() {
    guarded([] {
        if (frmAbout != nullptr) {
            frmAbout->exec();
        }
    });
}
