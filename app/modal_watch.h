// Test helper: catches the next modal window while the code under test runs its event loop.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

// Calls `visit` once with the first modal widget that `wanted` picks; `visit` looks at it
// and must close it. Gives up after a few seconds, so a missing window cannot hang a test.
class ModalWatch : public QObject {
    Q_OBJECT

  public:
    // Picks message boxes only.
    static bool messageBox(QWidget* widget);

    // Starts watching at once.
    explicit ModalWatch(std::function<void(QWidget*)> visit,
                        std::function<bool(QWidget*)> wanted = messageBox);

    // Whether a wanted modal widget showed and was visited.
    bool seen() const { return visited; }

  private:
    void poll();

    std::function<void(QWidget*)> visit;
    std::function<bool(QWidget*)> wanted;
    QTimer timer;
    int pollsLeft;
    bool visited = false;
};

// What a message box showed, read before it was closed.
struct MessageBoxSeen {
    bool shown = false;                           // a message box appeared
    QString title;                                // its window title
    QString text;                                 // its text
    QMessageBox::Icon icon = QMessageBox::NoIcon; // its icon
    QStringList buttons;                          // the texts of its buttons, in order
};

// Watches for the next message box, notes what it shows into `seen` and closes it.
class MessageBoxWatch {
  public:
    // Starts watching at once.
    MessageBoxWatch();
    // What the box showed; `shown` stays false when none appeared.
    const MessageBoxSeen& seen() const { return contents; }

  private:
    MessageBoxSeen contents;
    ModalWatch watch;
};
