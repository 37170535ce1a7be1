// Tool: pictures of the whole main window as a user sees it, for docs/screens: an example
// source opened and processed, then the same with the panes zoomed three steps in.
//
//     xvfb-run -a vardimo_window_screens -platform xcb SOURCE.awl OUTPUT_FOLDER
//
// Writes OUTPUT_FOLDER/qt-processed.png and OUTPUT_FOLDER/qt-zoomed.png at the screen's size.
#include "application.h"
#include "main.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "vardimo_window_screens: %s\n", qPrintable(message));
    return 1;
}

// The window as it is drawn now, once the events that lay it out have been handled.
bool save(QWidget& window, const QDir& output, const QString& name) {
    Application::processEvents();
    const QString path = output.filePath(name);
    QFile::remove(path); // so that a stale picture cannot pass for a new one
    return window.grab().save(path, "PNG");
}

} // namespace

int main(int argc, char* argv[]) {
    Application application(argc, argv);
    const QStringList arguments = Application::arguments();
    if (arguments.size() != 3) {
        return fail(QStringLiteral("usage: vardimo_window_screens SOURCE.awl OUTPUT_FOLDER"));
    }
    // The window as a new user first sees it, whatever the caller's own settings hold.
    QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

    TfrmMain window;
    frmMain = &window;
    window.show();
    if (!window.openFile(arguments.at(1))) {
        return fail(QStringLiteral("cannot read %1").arg(arguments.at(1)));
    }
    window.Button1Click();
    const QDir output(arguments.at(2));
    if (!output.mkpath(QStringLiteral("."))) {
        return fail(QStringLiteral("cannot make %1").arg(output.path()));
    }
    if (!save(window, output, QStringLiteral("qt-processed.png"))) {
        return fail(QStringLiteral("cannot write qt-processed.png in %1").arg(output.path()));
    }
    auto* zoomIn = window.findChild<QAction*>(QStringLiteral("ZoomIn1"));
    if (zoomIn == nullptr) {
        return fail(QStringLiteral("the window has no View > Zoom in"));
    }
    for (int step = 0; step < 3; ++step) {
        zoomIn->trigger();
    }
    if (!save(window, output, QStringLiteral("qt-zoomed.png"))) {
        return fail(QStringLiteral("cannot write qt-zoomed.png in %1").arg(output.path()));
    }
    frmMain = nullptr;
    return 0;
}
