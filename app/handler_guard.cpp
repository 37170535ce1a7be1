#include "handler_guard.h"

#include <QMessageBox>
#include <exception>

void runGuarded(QWidget* parent, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        QMessageBox::critical(parent, QStringLiteral("Vardimo"), QString::fromUtf8(error.what()));
    } catch (...) {
        QMessageBox::critical(parent, QStringLiteral("Vardimo"),
                              QStringLiteral("An unknown error occurred."));
    }
}
