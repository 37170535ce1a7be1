// What the workbench needs of the machine it runs on: files, the help document and its
// viewer. The Qt window has QtDesktop, the Windows window WindowsDesktop; the tests have one in
// memory.
//
// Paths cross this interface as UTF-8.
#pragma once

#include <string>
#include <vector>

namespace workbench {

// A file's bytes, or why they cannot be read.
struct ReadResult {
    bool ok = false;
    std::string bytes;
    std::string error; // when not ok, e.g. "No such file or directory"
};

// Whether a file was written, and why not.
struct WriteResult {
    bool ok = false;
    std::string error;
};

class Desktop {
  public:
    virtual ~Desktop() = default;

    virtual ReadResult readFile(const std::string& path) = 0;
    // Writes the whole file, or leaves it as it was: a failed write leaves no half file.
    virtual WriteResult writeFileAtomically(const std::string& path, const std::string& bytes) = 0;
    // Whether something of that name exists.
    virtual bool exists(const std::string& path) = 0;
    // Whether the two names are one file, through any spelling, hard or symbolic link.
    virtual bool sameFile(const std::string& first, const std::string& second) = 0;
    // The path made absolute, as the window names the file in its title and its lists.
    virtual std::string absolutePath(const std::string& path) = 0;
    // The path as the platform writes it in a message (native separators).
    virtual std::string shownPath(const std::string& path) = 0;
    // The folder a file dialog starts in when nothing was opened yet.
    virtual std::string homeFolder() = 0;

    // The folders searched for the help document, in order.
    virtual std::vector<std::string> helpFolders() = 0;
    // Whether the desktop may know a program for PDF files (true when it cannot tell).
    virtual bool pdfViewerKnown() = 0;
    // Hands a document to the desktop's viewer; false when that failed.
    virtual bool openDocument(const std::string& path) = 0;
};

} // namespace workbench
