#include "help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace help {

QStringList defaultFolders() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    QStringList folders;
    for (const QString& folder :
         {QDir::currentPath(), programFolder,
          QDir(programFolder).filePath(QStringLiteral("../share/doc/vardimo")),
          QStringLiteral(VARDIMO_INSTALLED_DOC_DIR)}) {
        const QString clean = QDir::cleanPath(folder);
        if (!folders.contains(clean)) {
            folders.append(clean);
        }
    }
    return folders;
}

QString findDocument(const QStringList& folders) {
    for (const QString& folder : folders) {
        const QFileInfo candidate(QDir(folder), documentName);
        if (candidate.isFile()) {
            return candidate.absoluteFilePath();
        }
    }
    return {};
}

bool pdfViewerKnown() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Qt hands documents to xdg-open, which starts, finds no program and fails after Qt has
    // reported success. xdg-mime answers the question xdg-open would ask.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) {
        return true;
    }
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("application/pdf")});
    constexpr int patience = 3000; // ms; a shell script that reads a few small files
    if (!query.waitForFinished(patience) || query.exitStatus() != QProcess::NormalExit) {
        query.kill();
        query.waitForFinished();
        return true;
    }
    const QString entry = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
    if (entry.isEmpty()) {
        return false;
    }
    // A desktop entry that was named but is gone opens nothing either. A name such as
    // "kde4-okular.desktop" stands for kde4/okular.desktop.
    if (!QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry).isEmpty()) {
        return true;
    }
    const qsizetype dash = entry.indexOf(QLatin1Char('-'));
    return dash > 0 && !QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                               QString(entry).replace(dash, 1, QLatin1Char('/')))
                            .isEmpty();
#else
    // Windows and macOS: opening a document without a program for it fails, and says so.
    return true;
#endif
}

} // namespace help
