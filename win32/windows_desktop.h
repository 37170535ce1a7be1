// The workbench's desktop on Windows: files through the platform module, the help document
// beside the program, and the shell that opens it with the program registered for PDF files.
#pragma once

#include "desktop.h"

#include <windows.h>

class WindowsDesktop : public workbench::Desktop {
  public:
    // The window that owns the shell's dialogs; may be set after construction.
    HWND owner = nullptr;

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

    // The folder the program was started from.
    static std::string programFolder();
};
