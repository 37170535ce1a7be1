#include "qt_desktop.h"

#include "help.h"
#include "platform_io.h"
#include "qt_text.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QtDesktop::QtDesktop()
    : openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      viewerCheck(&help::pdfViewerKnown) {}

workbench::ReadResult QtDesktop::readFile(const std::string& path) {
    QFile file(fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return {false, {}, toUtf8(file.errorString())};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return {false, {}, toUtf8(file.errorString())};
    }
    return {true, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), {}};
}

workbench::WriteResult QtDesktop::writeFileAtomically(const std::string& path,
                                                      const std::string& bytes) {
    platform::OutputSink sink(path);
    if (!sink.open() || !sink.write(bytes) || !sink.commit()) {
        return {false, sink.error()};
    }
    return {true, {}};
}

bool QtDesktop::exists(const std::string& path) {
    const QFileInfo info(fromUtf8(path));
    return info.exists() || info.isSymLink();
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
