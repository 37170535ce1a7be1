// Build tool: draws the main window, with an example source opened and processed, into a
// PNG for the user guide.
//
//     vardimo_window_picture -platform offscreen SOURCE.awl OUTPUT.png
#include "application.h"
#include "main.h"

#include <QFile>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "vardimo_window_picture: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    Application application(argc, argv);
    const QStringList arguments = Application::arguments();
    if (arguments.size() != 3) {
        return fail(QStringLiteral("usage: vardimo_window_picture SOURCE.awl OUTPUT.png"));
    }
    // The window as a new user first sees it, whatever the builder's own settings hold.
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
    Application::processEvents();

    const QString output = arguments.at(2);
    QFile::remove(output);
    if (!window.grab().save(output, "PNG")) {
        return fail(QStringLiteral("cannot write %1").arg(output));
    }
    frmMain = nullptr;
    return 0;
}
