// The one place for the platform calls of the command-line programs (vardimo-cli and
// vardimo-gen): how a program is entered, how files are named and opened, how the output
// reaches its file, and the ask for large pages. Everything else in cli/ is portable C++.
//
// Names cross this interface as UTF-8. On Windows the programs take their arguments in UTF-16
// (wmain) and open files with the wide calls, so every file name works whatever the ANSI code
// page; on POSIX the bytes of a name pass through unchanged.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The program's own entry: the arguments after the program name, in UTF-8. Defined by each
// program; platform_main.cpp calls it once the standard streams are binary.
int programMain(const std::vector<std::string>& arguments);

namespace platform {

// Standard input, output and error pass bytes unchanged. (Windows opens them in text mode,
// which turns "\n" into "\r\n" and ends the input at a Ctrl-Z byte.)
void useBinaryStandardStreams();

// A path for std::filesystem from a UTF-8 name, and a path's name in UTF-8.
std::filesystem::path pathFromUtf8(std::string_view name);
std::string utf8FromPath(const std::filesystem::path& path);

#ifdef _WIN32
// UTF-16 text, such as an argument of wmain, in UTF-8.
std::string utf8FromWide(std::wstring_view text);

// A name as the wide calls take it at any length: the full path, past MAX_PATH (with room
// for a temporary file's name beside it) with the "\\?\" prefix ("\\?\UNC\" for a network
// path), which the system then takes unparsed.
std::wstring systemPath(const std::wstring& name);
#endif

// Asks the system to back a large buffer that has not been written yet with large pages,
// where it has them for the asking (Linux's transparent huge pages); elsewhere it does
// nothing. A hint only: the buffer works the same either way.
void adviseLargePages(void* data, std::size_t bytes);

// Opens the named file for reading bytes; nullptr with errno set when it cannot.
std::FILE* openForReading(const std::string& name);

// Whether the two names are the same file, through any spelling, hard link or symbolic link.
// False when either does not exist.
bool sameFile(const std::string& first, const std::string& second);

// Whether standard input reads from the named file (`< FILE`). True also when standard input
// is a file on disk and whether it is the named one cannot be told.
bool standardInputIs(const std::string& name);

// Whether standard output writes into the file read: the named one, or standard input's own
// file for "" and "-" (`FILE >> FILE`, `< FILE >> FILE`). Appending would read back its own
// output; truncating has lost the source already.
bool standardOutputIsInput(const std::string& input);

// Whether the named file (through symbolic links) exists and is marked read-only: by its
// read-only attribute on Windows, by its owner's write bit elsewhere. The file's own mark,
// not whether this process may write it, so that it holds for an administrator or root too.
bool isReadOnly(const std::string& name);

// Where the output goes: standard output, or the named file. A file is written through a
// temporary file in its folder that takes the file's place only when all of it is written
// (commit); until then the named file stays as it was, and a sink that is not committed
// removes its temporary file. A name that is a symbolic link writes the file it points to;
// one that is a device or a pipe (/dev/null, NUL) is written directly.
//
// The replaced file keeps what was set up around it: on POSIX its mode, and its owner and
// group where this process may give them; on Windows (ReplaceFileW) its attributes, access
// rights and creation time. A Windows file that another program holds open (a virus
// scanner, the search indexer, the PLC editor) is tried again for about a second; then
// commit fails saying it is in use, and the file stays as it was. Paths of any length work.
class OutputSink {
  public:
    // Standard output.
    OutputSink() = default;
    // The named file ("-" is standard output).
    explicit OutputSink(std::string name);
    ~OutputSink();
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;

    bool toStandardOutput() const { return name_.empty(); }
    const std::string& name() const { return name_; }

    // Each returns false on failure, and error() says why. Nothing is written after a failure.
    // open() refuses a file marked read-only (readOnly() then tells).
    bool open();
    bool write(std::string_view bytes);
    bool commit();
    const std::string& error() const { return error_; }
    bool readOnly() const { return readOnly_; }

    // Leaves the named file as it was: nothing written is kept.
    void abandon();

  private:
    bool fail(std::string why);
    void discard();

    std::string name_;                // empty for standard output
    std::FILE* stream_ = nullptr;     // the temporary file, or the device written directly
    std::filesystem::path target_;    // the file the temporary replaces on commit
    std::filesystem::path temporary_; // empty when writing directly
    bool existing_ = false;           // target_ is a file that commit replaces
    bool failed_ = false;
    bool readOnly_ = false;
    std::string error_;
};

} // namespace platform
