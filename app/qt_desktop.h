// The workbench's desktop on Qt: files through the platform module (the same-file check and
// the atomic write of vardimo-cli), the help document through QDesktopServices.
#pragma once

#include "desktop.h"

#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QtDesktop : public workbench::Desktop {
  public:
    QtDesktop();

    // Replaces the folders searched for the help document (by default help::defaultFolders()).
    void setHelpFolders(QStringList folders) { folders_ = std::move(folders); }
    // Replaces the function that hands a document to the desktop's viewer.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { openUrl = std::move(opener); }
    // Replaces the question whether the desktop knows a program for PDF files.
    void setPdfViewerCheck(std::function<bool()> check) { viewerCheck = std::move(check); }

    workbench::ReadResult readFile(const std::string& path) override;
    workbench::WriteResult writeFileAtomically(const std::string& path,
                                               const std::string& bytes) override;
    bool exists(const std::string& path) override;
    bool sameFile(const std::string& first, const std::string& second) override;
    std::string absolutePath(const std::string& path) override;
    std::string shownPath(const std::string& path) override;
    std::string homeFolder() override;
    std::vector<std::string> helpFolders() override;
    bool pdfViewerKnown() override;
    bool openDocument(const std::string& path) override;

  private:
    std::optional<QStringList> folders_;
    std::function<bool(const QUrl&)> openUrl;
    std::function<bool()> viewerCheck;
};
