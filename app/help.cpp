#include "help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace help {

QStringList defaultFolders() {
    return {QDir::currentPath(), QCoreApplication::applicationDirPath(),
            QStringLiteral(VARDIMO_INSTALLED_DOC_DIR)};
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

} // namespace help
