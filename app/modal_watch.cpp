#include "modal_watch.h"

#include <QAbstractButton>
#include <QApplication>

namespace {

constexpr int pollInterval = 10; // ms
constexpr int pollLimit = 500;   // five seconds of polls

} // namespace

bool ModalWatch::messageBox(QWidget* widget) {
    return qobject_cast<QMessageBox*>(widget) != nullptr;
}

ModalWatch::ModalWatch(std::function<void(QWidget*)> visitModal,
                       std::function<bool(QWidget*)> wantedModal)
    : visit(std::move(visitModal)), wanted(std::move(wantedModal)), pollsLeft(pollLimit) {
    connect(&timer, &QTimer::timeout, this, &ModalWatch::poll);
    timer.start(pollInterval);
}

void ModalWatch::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible() && wanted(modal)) {
        timer.stop();
        visited = true;
        visit(modal);
    } else if (--pollsLeft <= 0) {
        timer.stop();
    }
}

MessageBoxWatch::MessageBoxWatch()
    : watch([this](QWidget* widget) {
          auto* box = qobject_cast<QMessageBox*>(widget);
          contents.shown = true;
          contents.title = box->windowTitle();
          contents.text = box->text();
          contents.icon = box->icon();
          const QList<QAbstractButton*> buttons = box->buttons();
          for (const QAbstractButton* button : buttons) {
              contents.buttons.append(button->text().remove(QLatin1Char('&')));
          }
          if (buttons.isEmpty()) {
              box->reject();
          } else {
              buttons.first()->click();
          }
      }) {}
