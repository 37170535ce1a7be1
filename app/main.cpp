#include "main.h"

#include "about.h"
#include "datablock.h"
#include "design.h"
#include "help.h"
#include "pane_text.h"
#include "report_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string_view>

TfrmMain* frmMain = nullptr;

namespace {

// The design's margin around its controls; the window opens with it on every side.
constexpr int designMargin = 8;
// The right-most and the lowest edge of the design's controls.
constexpr int designRight = 961;
constexpr int designBottom = 553;

const QColor navy{0, 0, 128};

// A text pane as in the PLC editor: fixed-pitch font, long lines scroll instead of
// wrapping, and Tab moves the focus, so tab characters come in only by pasting.
QPlainTextEdit* textPane(QWidget* parent, const QString& objectName, const QRect& geometry) {
    auto* pane = new QPlainTextEdit(parent);
    pane->setObjectName(objectName);
    pane->setGeometry(geometry);
    pane->setFont(design::font(QStringLiteral("Courier New"), 11));
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setTabChangesFocus(true);
    // Tab stops every eight characters, so that tab-aligned comments line up as exported.
    pane->setTabStopDistance(8 * QFontMetricsF(pane->font()).horizontalAdvance(QLatin1Char(' ')));
    return pane;
}

// Restores the normal cursor however the work that showed the wait cursor ends.
class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent), openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    setObjectName(QStringLiteral("frmMain"));
    buildControls();
    buildMenu();
    connectHandlers();
    FormCreate();
}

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

    setTabOrder(Memo1, Memo2);
    setTabOrder(Memo2, Button1);
    setTabOrder(Button1, Button3);
    setTabOrder(Button3, Button2);
    setTabOrder(Button2, Button4);
    Memo1->setFocus();
}

void TfrmMain::buildMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    exit1 = File1->addAction(QStringLiteral("e&xit"));
    exit1->setObjectName(QStringLiteral("exit1"));

    About1 = MainMenu1->addMenu(QStringLiteral("&Help"));
    About1->setObjectName(QStringLiteral("About1"));
    Helpnotes1 = About1->addAction(QStringLiteral("&Help"));
    Helpnotes1->setObjectName(QStringLiteral("Helpnotes1"));
    N1 = About1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    About2 = About1->addAction(QStringLiteral("&About"));
    About2->setObjectName(QStringLiteral("About2"));
}

void TfrmMain::connectHandlers() {
    connect(Button1, &QPushButton::clicked, this, &TfrmMain::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmMain::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmMain::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TfrmMain::Button4Click);
    connect(exit1, &QAction::triggered, this, &TfrmMain::exit1Click);
    connect(Helpnotes1, &QAction::triggered, this, &TfrmMain::Helpnotes1Click);
    connect(About2, &QAction::triggered, this, &TfrmMain::About2Click);
}

void TfrmMain::FormCreate() {
    setWindowTitle(QStringLiteral("QUENLOW Vardimo"));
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

void TfrmMain::Button1Click() {
    const WaitCursor wait;
    // The transformation reads bytes; all its syntax is ASCII, so UTF-8 passes through.
    const QByteArray source = paneText(*Memo1).toUtf8();
    datablock::Report report;
    const std::string processed = datablock::processText(
        std::string_view(source.constData(), static_cast<std::size_t>(source.size())), &report);
    Memo2->setPlainText(
        QString::fromUtf8(processed.data(), static_cast<qsizetype>(processed.size())));
    report_view::highlightRewritten(*Memo2, report);

    const QString summary = report_view::summary(report);
    labSummary->setText(
        labSummary->fontMetrics().elidedText(summary, Qt::ElideRight, labSummary->width()));
    labSummary->setToolTip(report_view::toolTip(report));
}

void TfrmMain::Button2Click() {
    Memo1->clear();
}

void TfrmMain::Button3Click() {
    Memo2->clear();
    labSummary->clear();
    labSummary->setToolTip({});
}

void TfrmMain::Button4Click() {
    Memo2->selectAll();
    // Plain text only: the pane's own copy would add the line marks as rich text.
    QGuiApplication::clipboard()->setText(paneText(*Memo2));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("clipboard"),
                    QStringLiteral("Processed text has been copied to the clipboard."),
                    QMessageBox::Ok, this);
    box.exec();
}

void TfrmMain::exit1Click() {
    QCoreApplication::quit();
}

void TfrmMain::Helpnotes1Click() {
    const QStringList folders = helpFolders ? *helpFolders : help::defaultFolders();
    const QString document = help::findDocument(folders);
    if (document.isEmpty()) {
        QStringList searched;
        for (const QString& folder : folders) {
            searched.append(QStringLiteral("    ") + QDir::toNativeSeparators(folder));
        }
        QMessageBox::warning(this, QStringLiteral("Help"),
                             QStringLiteral("The help document \"%1\" was not found.\n\n"
                                            "Looked in:\n%2")
                                 .arg(help::documentName, searched.join('\n')));
        return;
    }
    if (!openUrl(QUrl::fromLocalFile(document))) {
        QMessageBox::warning(this, QStringLiteral("Help"),
                             QStringLiteral("The help document\n    %1\ncould not be opened. "
                                            "Is a program for PDF files installed?")
                                 .arg(QDir::toNativeSeparators(document)));
    }
}

void TfrmMain::About2Click() {
    if (frmAbout != nullptr) {
        frmAbout->exec();
    }
}
