// Vardimo's entry: start-up, the event loop, and the end of the program.
#include "about.h"
#include "application.h"
#include "main.h"

int main(int argc, char* argv[]) {
    Application application(argc, argv);

    // The first window created is the main window: closing it ends the event loop.
    TfrmMain mainWindow;
    frmMain = &mainWindow;
    // Created hidden and kept to the end; the main window's menu shows it.
    TfrmAbout aboutBox(&mainWindow);
    frmAbout = &aboutBox;

    mainWindow.show();
    const int status = Application::exec();

    frmAbout = nullptr;
    frmMain = nullptr;
    return status;
}
