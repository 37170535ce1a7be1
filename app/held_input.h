// The user's input to the program's widgets held back while a piece of work runs in the
// background, and handed on once it is done, in the order it came.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QEvent;

class HeldInput : public QObject {
  public:
    // Holds input from now on.
    HeldInput();
    // Posts what was held to where it was going, and closes the windows the user closed
    // meanwhile.
    ~HeldInput() override;
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::vector<Held> held;
    std::vector<QPointer<QObject>> closed; // widgets and windows
};
