#include "application.h"

#include "guarded.h"
#include "heap_policy.h"

#include <QMessageBox>
#include <exception>

namespace {

void showError(const QString& message) {
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Vardimo"), message);
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // A large source comes and goes as whole blocks of memory: the clipboard's text, the
    // panes' documents, the run's result.
    platform::keepLargeBlocksApart();
    setApplicationName(QStringLiteral("vardimo"));
    setApplicationVersion(QStringLiteral(VARDIMO_VERSION));
    setOrganizationName(QStringLiteral("QUENLOW"));
    setDesktopFileName(QStringLiteral("vardimo"));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    } catch (...) {
        showError(QString::fromUtf8(workbench::unexpectedFailure.data(),
                                    static_cast<qsizetype>(workbench::unexpectedFailure.size())));
    }
    return false;
}
