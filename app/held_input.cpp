#include "held_input.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

HeldInput::HeldInput() {
    QCoreApplication::instance()->installEventFilter(this);
}

HeldInput::~HeldInput() {
    QCoreApplication::instance()->removeEventFilter(this);
    for (Held& input : held) {
        if (input.receiver) {
            QCoreApplication::postEvent(input.receiver, input.event.release());
        }
    }
    for (const QPointer<QObject>& window : closed) {
        if (auto* widget = qobject_cast<QWidget*>(window)) {
            QMetaObject::invokeMethod(
                widget, [widget] { widget->close(); }, Qt::QueuedConnection);
        } else if (auto* shown = qobject_cast<QWindow*>(window)) {
            QMetaObject::invokeMethod(
                shown, [shown] { shown->close(); }, Qt::QueuedConnection);
        }
    }
}

bool HeldInput::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken by the widget, so that no shortcut fires now; the key itself is held, and
        // its shortcut fires when it comes in.
        event->accept();
        return true;
    case QEvent::Close:
        // A close event accepted (as it starts) closes the window at once; it is asked again
        // once the work is done, when the window may ask the user first.
        if (watched->isWindowType() ||
            (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())) {
            closed.emplace_back(watched);
        }
        event->ignore();
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        event->ignore(); // nothing is opened while the work runs
        return true;
    case QEvent::Shortcut:
        held.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
        return true;
    default:
        if (event->isInputEvent()) {
            held.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
            return true;
        }
        return false;
    }
}
