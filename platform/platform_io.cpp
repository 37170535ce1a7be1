// The platform calls behind platform_io.h: Windows (the wide-character C runtime and Win32)
// and POSIX, each in its own #if branch.

#include "platform_io.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace platform {

namespace {

// How many names a temporary file may try before giving up: another file of the same
// name means another run writes beside this one, which a second random name avoids.
constexpr int kTemporaryNameTries = 16;
// As many symbolic links as the system follows in one name (Linux's limit) before ELOOP.
constexpr int kMostLinksFollowed = 40;
// How much of the target's name a temporary file's name begins with: a name of 255 bytes (or
// UTF-16 units on Windows), the most a folder takes, then leaves room for the suffix.
constexpr std::size_t kTemporaryNameStart = 64;

// The temporary file's name starts with the target's, so that a file left by a power cut
// shows what it belongs to; only the start of a long name, for a name of as many bytes as a
// folder takes must still leave room for the suffix.
std::string temporaryName(const fs::path& target) {
    static std::mt19937_64 generator{std::random_device{}()};
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".vardimo-%08llx.tmp",
                  static_cast<unsigned long long>(generator() & 0xffffffffu));
    std::string name = utf8FromPath(target.filename());
    if (name.size() > kTemporaryNameStart) {
        std::size_t cut = kTemporaryNameStart;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut; // not inside a UTF-8 sequence
        }
        name.resize(cut);
    }
    return name + suffix;
}

} // namespace

#ifdef _WIN32

namespace {

std::wstring wideFromUtf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

// The system's text for a Win32 error code, in UTF-8, without the closing full stop.
std::string systemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = length > 0 ? utf8FromWide(buffer) : "Windows error " + std::to_string(code);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) {
        text.pop_back();
    }
    return text;
}

// An existing file or device opened for its identity only: no access asked, every sharing
// allowed, so that it never stands in another program's way.
HANDLE openForIdentity(const std::wstring& path) {
    return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool sameIdentity(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// Whether a standard stream writes or reads the same file as `named`; `unknown` when the
// stream is a file on disk whose identity cannot be read.
bool streamIsFile(int descriptor, HANDLE named, bool unknown) {
    const auto stream = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (stream == INVALID_HANDLE_VALUE || GetFileType(stream) != FILE_TYPE_DISK) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION streamInfo;
    BY_HANDLE_FILE_INFORMATION namedInfo;
    if (!GetFileInformationByHandle(stream, &streamInfo) ||
        !GetFileInformationByHandle(named, &namedInfo)) {
        return unknown;
    }
    return sameIdentity(streamInfo, namedInfo);
}

void removeFile(const fs::path& path) {
    DeleteFileW(path.c_str());
}

bool fileExists(const fs::path& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int createExclusively(const std::wstring& path) {
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

std::FILE* openStream(int descriptor) {
    return _fdopen(descriptor, "wb");
}

bool flushToDisk(std::FILE* stream) {
    return _commit(_fileno(stream)) == 0;
}

// The errors of a file that another program holds open for a moment: a virus scanner, the
// search indexer, or an editor that opened it without FILE_SHARE_DELETE.
bool heldByAnotherProgram(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_ACCESS_DENIED ||
           error == ERROR_USER_MAPPED_FILE;
}

// How long a held file is waited for: about a second in all.
constexpr int kReplaceTries = 20;
constexpr DWORD kReplacePauseMs = 50;

// ReplaceFileW keeps the replaced file's attributes, access rights and creation time; a new
// file is moved into place. Both stay within the folder, so neither copies.
bool replace(const fs::path& temporary, const fs::path& target, bool existing, std::string& why) {
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kReplaceTries; ++attempt) {
        if (attempt > 0) {
            Sleep(kReplacePauseMs);
        }
        // ReplaceFileW needs to delete the old file: a handle that does not share deletion
        // stands in the way. Asked first, so that a failed replace leaves nothing behind
        // (wine's leaves a temporary file of its own).
        if (existing) {
            const HANDLE probe = CreateFileW(
                target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            if (probe == INVALID_HANDLE_VALUE) {
                // Only a sharing conflict says another program holds it; a file whose own
                // rights deny deletion may still be replaced by the rights of its folder.
                error = GetLastError();
                if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
                    continue;
                }
            } else {
                CloseHandle(probe);
            }
        }
        const BOOL done =
            existing ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                    REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                                    nullptr, nullptr)
                     : MoveFileExW(temporary.c_str(), target.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (done) {
            return true;
        }
        error = GetLastError();
        // Without a backup name, a replace that removed the old file but could not rename the
        // new one leaves only the new one, under its temporary name: move it into place.
        if (existing && GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES &&
            GetFileAttributesW(temporary.c_str()) != INVALID_FILE_ATTRIBUTES) {
            existing = false;
            if (MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
                return true;
            }
            error = GetLastError();
        }
        if (!heldByAnotherProgram(error)) {
            break;
        }
    }
    why = error == ERROR_ACCESS_DENIED || !heldByAnotherProgram(error)
              ? systemMessage(error)
              : "it is in use by another program";
    return false;
}

std::wstring systemPath(const std::string& utf8Name) {
    return platform::systemPath(wideFromUtf8(utf8Name));
}

} // namespace

// A full path as the wide calls take it at any length: past MAX_PATH (with room for the
// temporary file's name beside it) as "\\?\C:\..." or "\\?\UNC\server\share\...", which the
// system passes on unparsed, so it must be full and use backslashes. A device name (NUL,
// CON) or a path given with a prefix already stays as it is.
std::wstring systemPath(const std::wstring& name) {
    if (name.empty() || name.starts_with(L"\\\\?\\") || name.starts_with(L"\\\\.\\")) {
        return name;
    }
    const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return name;
    }
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(name.c_str(), size, full.data(), nullptr));
    constexpr std::size_t temporarySuffix = 22; // ".vardimo-XXXXXXXX.tmp" and a spare
    if (full.starts_with(L"\\\\.\\") || full.size() + temporarySuffix < MAX_PATH) {
        return full;
    }
    if (full.starts_with(L"\\\\")) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

std::string utf8FromWide(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

void useBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void adviseLargePages(void*, std::size_t) {} // large pages need a privilege there

fs::path pathFromUtf8(std::string_view name) {
    return fs::path(wideFromUtf8(name));
}

std::string utf8FromPath(const fs::path& path) {
    return utf8FromWide(path.native());
}

std::FILE* openForReading(const std::string& name) {
    return _wfopen(systemPath(name).c_str(), L"rb");
}

bool standardInputIs(const std::string& name) {
    // Only a file on disk has an identity to compare; a console or a pipe is never OUTPUT.
    const HANDLE file = openForIdentity(systemPath(name));
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const auto input = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdin)));
        const bool inputIsFile =
            input != INVALID_HANDLE_VALUE && GetFileType(input) == FILE_TYPE_DISK;
        // A named file that exists but cannot be opened cannot be told apart: do not risk it.
        return inputIsFile && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    }
    const bool same =
        GetFileType(file) == FILE_TYPE_DISK && streamIsFile(_fileno(stdin), file, true);
    CloseHandle(file);
    return same;
}

bool standardOutputIsInput(const std::string& input) {
    if (input.empty() || input == "-") {
        const auto in = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdin)));
        return in != INVALID_HANDLE_VALUE && GetFileType(in) == FILE_TYPE_DISK &&
               streamIsFile(_fileno(stdout), in, false);
    }
    const HANDLE file = openForIdentity(systemPath(input));
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool same =
        GetFileType(file) == FILE_TYPE_DISK && streamIsFile(_fileno(stdout), file, false);
    CloseHandle(file);
    return same;
}

bool isReadOnly(const std::string& name) {
    // Through symbolic links: the attributes of the file the name leads to.
    const HANDLE file = openForIdentity(systemPath(name));
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return known && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool sameFile(const std::string& first, const std::string& second) {
    const HANDLE a = openForIdentity(systemPath(first));
    if (a == INVALID_HANDLE_VALUE) {
        return false;
    }
    const HANDLE b = openForIdentity(systemPath(second));
    BY_HANDLE_FILE_INFORMATION infoA;
    BY_HANDLE_FILE_INFORMATION infoB;
    const bool same = b != INVALID_HANDLE_VALUE && GetFileInformationByHandle(a, &infoA) &&
                      GetFileInformationByHandle(b, &infoB) && sameIdentity(infoA, infoB);
    CloseHandle(a);
    if (b != INVALID_HANDLE_VALUE) {
        CloseHandle(b);
    }
    return same;
}

bool OutputSink::open() {
    if (toStandardOutput()) {
        return true;
    }
    const std::wstring path = systemPath(name_);
    target_ = path;
    existing_ = false;
    // Opened through any symbolic link: the file it leads to is the one to replace, so that
    // the link stays a link.
    const HANDLE file = openForIdentity(path);
    if (file != INVALID_HANDLE_VALUE) {
        const DWORD type = GetFileType(file);
        BY_HANDLE_FILE_INFORMATION info;
        const bool known = type == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info);
        std::wstring final(32768, L'\0');
        const DWORD length =
            known ? GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS)
                  : 0;
        CloseHandle(file);
        if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) {
            // A device or a pipe has no contents to keep and cannot be replaced by a file.
            stream_ = _wfopen(path.c_str(), L"wb");
            return stream_ ? true : fail(std::strerror(errno));
        }
        if (known && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return fail(std::strerror(EISDIR));
        }
        if (known && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
            readOnly_ = true;
            return fail("it is read-only");
        }
        if (known) {
            existing_ = true;
            if (length > 0 && length < final.size()) {
                final.resize(length);
                target_ = final;
            }
        }
    }
    const std::wstring target = target_.native();
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder =
        slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::wstring temporary = folder + wideFromUtf8(temporaryName(target_));
        const int descriptor = createExclusively(temporary);
        if (descriptor < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return fail(std::strerror(errno));
        }
        temporary_ = temporary;
        stream_ = openStream(descriptor);
        return stream_ ? true : fail(std::strerror(errno));
    }
    return fail("no free name for a temporary file beside it");
}

#else // POSIX

namespace {

bool isDeviceOrPipe(const fs::file_status& status) {
    return fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

void removeFile(const fs::path& path) {
    ::unlink(path.c_str());
}

bool fileExists(const fs::path& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

int createExclusively(const fs::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

std::FILE* openStream(int descriptor) {
    return ::fdopen(descriptor, "wb");
}

bool flushToDisk(std::FILE* stream) {
    return ::fsync(::fileno(stream)) == 0;
}

// rename() replaces the target in one step within a file system.
bool replace(const fs::path& temporary, const fs::path& target, bool, std::string& why) {
    if (std::rename(temporary.c_str(), target.c_str()) == 0) {
        return true;
    }
    why = std::strerror(errno);
    return false;
}

// The new file keeps the owner, group and mode of the one it replaces, as `sed -i` does, so
// that a file shared with a group, or kept for another user, stays theirs. Only root may give
// a file away; anyone may give it one of their own groups; where neither is permitted the
// mode is kept alone. Owner first: a change of owner clears the set-user-ID bits.
void keepOwnerAndMode(int descriptor, const fs::path& target) {
    struct stat replaced;
    if (::stat(target.c_str(), &replaced) != 0 || !S_ISREG(replaced.st_mode)) {
        return;
    }
    if (::fchown(descriptor, replaced.st_uid, replaced.st_gid) != 0) {
        [[maybe_unused]] const int ignored =
            ::fchown(descriptor, static_cast<uid_t>(-1), replaced.st_gid);
    }
    ::fchmod(descriptor, replaced.st_mode & 07777);
}

} // namespace

void useBinaryStandardStreams() {}

void adviseLargePages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    // madvise takes whole pages: the ones that lie inside the buffer.
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) {
        return;
    }
    const auto page = static_cast<std::uintptr_t>(pageSize);
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
    if (begin < end) {
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // a hint: may fail
    }
#else
    (void)data;
    (void)bytes;
#endif
}

fs::path pathFromUtf8(std::string_view name) {
    return fs::path(name);
}

std::string utf8FromPath(const fs::path& path) {
    return path.native();
}

std::FILE* openForReading(const std::string& name) {
    return std::fopen(name.c_str(), "rb");
}

bool standardInputIs(const std::string& name) {
    struct stat input;
    struct stat named;
    return ::fstat(STDIN_FILENO, &input) == 0 && S_ISREG(input.st_mode) &&
           ::stat(name.c_str(), &named) == 0 && input.st_dev == named.st_dev &&
           input.st_ino == named.st_ino;
}

bool standardOutputIsInput(const std::string& input) {
    struct stat output;
    struct stat read;
    const bool fromStandardInput = input.empty() || input == "-";
    return ::fstat(STDOUT_FILENO, &output) == 0 && S_ISREG(output.st_mode) &&
           (fromStandardInput ? ::fstat(STDIN_FILENO, &read) : ::stat(input.c_str(), &read)) == 0 &&
           S_ISREG(read.st_mode) && output.st_dev == read.st_dev && output.st_ino == read.st_ino;
}

bool isReadOnly(const std::string& name) {
    struct stat status;
    return ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           (status.st_mode & S_IWUSR) == 0;
}

bool sameFile(const std::string& first, const std::string& second) {
    std::error_code error;
    const bool same = fs::equivalent(pathFromUtf8(first), pathFromUtf8(second), error);
    return !error && same;
}

bool OutputSink::open() {
    if (toStandardOutput()) {
        return true;
    }
    const fs::path path = pathFromUtf8(name_);
    std::error_code error;
    const fs::file_status status = fs::status(path, error); // through symbolic links
    if (fs::is_directory(status)) {
        return fail(std::strerror(EISDIR));
    }
    if (fs::is_regular_file(status) && isReadOnly(name_)) {
        // Replacing it would go round its mark: rename replaces a read-only file on POSIX.
        readOnly_ = true;
        return fail("it is read-only");
    }
    if (isDeviceOrPipe(status)) {
        // A device or a pipe has no contents to keep and cannot be replaced by a file.
        stream_ = std::fopen(path.c_str(), "wb");
        return stream_ ? true : fail(std::strerror(errno));
    }
    existing_ = fs::is_regular_file(status);
    // A symbolic link stays a link: the file it points to is the one replaced.
    // The links are followed one by one, not through weakly_canonical, which stops at a link
    // to a file not made yet and would have the new file replace the link itself.
    target_ = path;
    for (int hops = 0; fs::is_symlink(fs::symlink_status(target_, error)); ++hops) {
        if (hops == kMostLinksFollowed) {
            return fail(std::strerror(ELOOP));
        }
        const fs::path next = fs::read_symlink(target_, error);
        if (error) {
            return fail(error.message());
        }
        target_ = next.is_absolute() ? next : target_.parent_path() / next;
    }
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const fs::path temporary = target_.parent_path() / pathFromUtf8(temporaryName(target_));
        const int descriptor = createExclusively(temporary);
        if (descriptor < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return fail(std::strerror(errno));
        }
        temporary_ = temporary;
        keepOwnerAndMode(descriptor, target_);
        stream_ = openStream(descriptor);
        return stream_ ? true : fail(std::strerror(errno));
    }
    return fail("no free name for a temporary file beside it");
}

#endif

OutputSink::OutputSink(std::string name) : name_(name == "-" ? std::string() : std::move(name)) {}

OutputSink::~OutputSink() {
    discard();
}

void OutputSink::abandon() {
    failed_ = true;
    discard();
}

bool OutputSink::fail(std::string why) {
    failed_ = true;
    error_ = std::move(why);
    discard();
    return false;
}

void OutputSink::discard() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        removeFile(temporary_);
        temporary_.clear();
    }
}

bool OutputSink::write(std::string_view bytes) {
    if (failed_) {
        return false;
    }
    std::FILE* stream = toStandardOutput() ? stdout : stream_;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
        return fail(std::strerror(errno));
    }
    return true;
}

bool OutputSink::commit() {
    if (failed_) {
        return false;
    }
    if (toStandardOutput()) {
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            return fail(std::strerror(errno));
        }
        return true;
    }
    // On disk before the rename, so that a power cut leaves the old file or the whole new one.
    if (std::fflush(stream_) != 0 || std::ferror(stream_) ||
        (!temporary_.empty() && !flushToDisk(stream_))) {
        return fail(std::strerror(errno));
    }
    const int closed = std::fclose(stream_);
    stream_ = nullptr;
    if (closed != 0) {
        return fail(std::strerror(errno));
    }
    if (temporary_.empty()) {
        return true;
    }
    std::string why;
    if (!replace(temporary_, target_, existing_, why)) {
        if (existing_ && !fileExists(target_) && fileExists(temporary_)) {
            // The old file is gone already: the temporary file is the only copy of the text.
            why += "; the whole new text is in " + utf8FromPath(temporary_);
            temporary_.clear();
        }
        return fail(why);
    }
    temporary_.clear();
    return true;
}

} // namespace platform
