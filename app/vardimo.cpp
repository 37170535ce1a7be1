// Vardimo's entry: start-up, the event loop, and the end of the program.
#include "about.h"
#include "application.h"
#include "main.h"

#include <QStringList>
#include <QTimer>

int main(int argc, char* argv[]) {
    Application application(argc, argv);

    // The first window created is the main window: closing it ends the event loop.
    TfrmMain mainWindow;
    frmMain = &mainWindow;
    // Created hidden and kept to the end; the main window's menu shows it.
    TfrmAbout aboutBox(&mainWindow);
    frmAbout = &aboutBox;

    mainWindow.show();
    // `vardimo FILE`, as the desktop starts it for a source dropped on the program's icon:
    // the file opens once the window is up, so that a message about it has its window.
    const QStringList arguments = Application::arguments();
    if (arguments.size() > 1) {
        const QString path = arguments.at(1);
        QTimer::singleShot(0, &mainWindow, [&mainWindow, path] { mainWindow.openFile(path); });
    }
    const int status = Application::exec();

    frmAbout = nullptr;
    frmMain = nullptr;
    return status;
}
