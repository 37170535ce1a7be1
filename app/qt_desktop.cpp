#include "qt_desktop.h"

#include "desktop_files.h"
#include "help.h"
#include "platform_io.h"
#include "qt_text.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QtDesktop::QtDesktop()
    : openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      viewerCheck(&help::pdfViewerKnown) {}

workbench::ReadResult QtDesktop::readFile(const std::string& path) {
    platform::WholeFile file = platform::readWholeFile(path);
    return {file.ok, std::move(file.bytes), std::move(file.error)};
}

workbench::WriteResult QtDesktop::writeFileAtomically(const std::string& path,
                                                      const std::string& bytes) {
    std::string error;
    return {platform::writeWholeFile(path, bytes, error), error};
}

bool QtDesktop::exists(const std::string& path) {
    return platform::nameExists(path);
}

bool QtDesktop::sameFile(const std::string& first, const std::string& second) {
    return platform::sameFile(first, second);
}

std::string QtDesktop::absolutePath(const std::string& path) {
    return toUtf8(QFileInfo(fromUtf8(path)).absoluteFilePath());
}

std::string QtDesktop::shownPath(const std::string& path) {
    return toUtf8(QDir::toNativeSeparators(fromUtf8(path)));
}

std::string QtDesktop::homeFolder() {
    return toUtf8(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
}

std::vector<std::string> QtDesktop::helpFolders() {
    std::vector<std::string> folders;
    for (const QString& folder : folders_ ? *folders_ : help::defaultFolders()) {
        folders.push_back(toUtf8(folder));
    }
    return folders;
}

bool QtDesktop::pdfViewerKnown() {
    return viewerCheck();
}

bool QtDesktop::openDocument(const std::string& path) {
    return openUrl(QUrl::fromLocalFile(fromUtf8(path)));
}
