// Vardimo's entry: start-up, the event loop, and the end of the program.
#include "about.h"
#include "application.h"
#include "main.h"

#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <string_view>

namespace {

// `vardimo --help` and `vardimo --version` answer on the terminal, without a display and
// without opening a window; the manual page is made from them.
bool answeredOnTheTerminal(int argc, char* argv[]) {
    if (argc != 2) {
        return false;
    }
    const std::string_view argument = argv[1];
    if (argument == "--help" || argument == "-h") {
        std::fputs(
            "Usage: vardimo [FILE]\n"
            "Opens the Vardimo window, with FILE in its source pane when given. Paste the\n"
            "source of an S7-300/S7-400 data block into the left pane, or open its file, and\n"
            "press \"process DB\" (F5): the right pane shows the same text, in which every\n"
            "member declaration carries, as its initial value, the actual value that the\n"
            "block's BEGIN section assigns to it. Copy it to the clipboard or save it.\n"
            "\n"
            "Options:\n"
            "  -h, --help     show this help and exit\n"
            "      --version  show the version and exit\n"
            "\n"
            "The command-line filter vardimo-cli does the same for scripts and batch work.\n"
            "Help > Help (F1) in the window opens the user guide, vardimo.pdf.\n",
            stdout);
        return true;
    }
    if (argument == "--version") {
        std::printf("vardimo %s\n", VARDIMO_VERSION);
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (answeredOnTheTerminal(argc, argv)) {
        return 0;
    }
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
