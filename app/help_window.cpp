/*
 * Builds a separate window with a line of note text above a browser that shows the guide from the
 * program's resources. The constructor loads the guide once; after that showWithNote changes the
 * note and brings the same window to the front.
 */
#include "help_window.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>

TfrmHelp::TfrmHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Vardimo help"));
    resize(1010, 700); // room for the guide's picture of the main window

    labHelpNote = new QLabel(this);
    labHelpNote->setObjectName(QStringLiteral("labHelpNote"));
    labHelpNote->setWordWrap(true);
    labHelpNote->setTextInteractionFlags(Qt::TextSelectableByMouse);

    browserHelp = new QTextBrowser(this);
    browserHelp->setObjectName(QStringLiteral("browserHelp"));
    browserHelp->setOpenExternalLinks(true);
    browserHelp->setSource(QUrl(guideResource), QTextDocument::MarkdownResource);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labHelpNote);
    layout->addWidget(browserHelp, 1);

    // The action sits in no menu, so it must be added to the window for its keys to work. Closing
    // only hides the window, which can be shown again.
    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("actCloseHelp"));
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);
}

void TfrmHelp::showWithNote(const QString& note) {
    labHelpNote->setText(note);
    // A hidden label takes no room in the layout, so without a note the browser fills the window.
    labHelpNote->setVisible(!note.isEmpty());
    show();
    raise();
    activateWindow();
}
