// The application object: runs the event loop and stands between it and every handler.
#pragma once

#include <QApplication>

// A QApplication that shows an error escaping event delivery in a critical message box and
// goes on, instead of ending the program. The handlers catch their own errors (runGuarded);
// this is the last line for an error outside them, such as in a paint event.
class Application : public QApplication {
    Q_OBJECT

  public:
    // Initialises the window system from the command line, as QApplication does.
    Application(int& argc, char** argv);

    // Delivers the event; an exception thrown while handling it is shown, not passed on.
    bool notify(QObject* receiver, QEvent* event) override;
};
