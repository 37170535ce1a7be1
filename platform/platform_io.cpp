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

std::string temporaryName(const fs::path& target) {
    static std::mt19937_64 generator{std::random_device{}()};
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".vardimo-%08llx.tmp",
                  static_cast<unsigned long long>(generator() & 0xffffffffu));
    return utf8FromPath(target.filename()) + suffix;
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

// NUL, CON, COM1 and the like, or a named pipe: the stat of the C runtime does not tell them
// from a missing file.
bool isDeviceOrPipe(const fs::path& path, const fs::file_status&) {
    const HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

int createExclusively(const fs::path& path) {
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

std::FILE* openStream(int descriptor) {
    return _fdopen(descriptor, "wb");
}

std::FILE* openDirectly(const fs::path& path) {
    return _wfopen(path.c_str(), L"wb");
}

bool flushToDisk(std::FILE* stream) {
    return _commit(_fileno(stream)) == 0;
}

// Replaces the target in one step; the temporary file is in the target's folder, so no copy.
bool replace(const fs::path& temporary, const fs::path& target, std::string& why) {
    if (MoveFileExW(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    why = systemMessage(GetLastError());
    return false;
}

void keepPermissions(const fs::path&, const fs::path&) {
    // A new file takes the folder's access rights; copying a read-only attribute would only
    // keep the temporary file from being removed.
}

} // namespace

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
    return _wfopen(pathFromUtf8(name).c_str(), L"rb");
}

bool standardInputIs(const std::string& name) {
    // Only a file on disk has an identity to compare; a console or a pipe is never OUTPUT.
    const auto input = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdin)));
    if (input == INVALID_HANDLE_VALUE || GetFileType(input) != FILE_TYPE_DISK) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION read;
    if (!GetFileInformationByHandle(input, &read)) {
        return true; // it cannot be told apart from the named file: do not risk it
    }
    const HANDLE file = CreateFileW(pathFromUtf8(name).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    }
    BY_HANDLE_FILE_INFORMATION named;
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    const bool known = disk && GetFileInformationByHandle(file, &named);
    CloseHandle(file);
    if (!disk) {
        return false;
    }
    return !known || (read.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
                      read.nFileIndexHigh == named.nFileIndexHigh &&
                      read.nFileIndexLow == named.nFileIndexLow);
}

bool isReadOnly(const std::string& name) {
    const DWORD attributes = GetFileAttributesW(pathFromUtf8(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

#else // POSIX

namespace {

bool isDeviceOrPipe(const fs::path&, const fs::file_status& status) {
    return fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

int createExclusively(const fs::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

std::FILE* openStream(int descriptor) {
    return ::fdopen(descriptor, "wb");
}

std::FILE* openDirectly(const fs::path& path) {
    return std::fopen(path.c_str(), "wb");
}

bool flushToDisk(std::FILE* stream) {
    return ::fsync(::fileno(stream)) == 0;
}

// rename() replaces the target in one step within a file system.
bool replace(const fs::path& temporary, const fs::path& target, std::string& why) {
    if (std::rename(temporary.c_str(), target.c_str()) == 0) {
        return true;
    }
    why = std::strerror(errno);
    return false;
}

// The new file keeps the mode of the one it replaces (a file shared with a group stays so).
void keepPermissions(const fs::path& temporary, const fs::path& target) {
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (!error && fs::exists(status)) {
        fs::permissions(temporary, status.permissions(), error);
    }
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

bool isReadOnly(const std::string& name) {
    struct stat status;
    return ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           (status.st_mode & S_IWUSR) == 0;
}

#endif

bool sameFile(const std::string& first, const std::string& second) {
    std::error_code error;
    const bool same = fs::equivalent(pathFromUtf8(first), pathFromUtf8(second), error);
    return !error && same;
}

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
        std::error_code ignored;
        fs::remove(temporary_, ignored);
        temporary_.clear();
    }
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
    if (isDeviceOrPipe(path, status)) {
        // A device or a pipe has no contents to keep and cannot be replaced by a file.
        stream_ = openDirectly(path);
        return stream_ ? true : fail(std::strerror(errno));
    }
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
        stream_ = openStream(descriptor);
        if (!stream_) {
            return fail(std::strerror(errno));
        }
        keepPermissions(temporary_, target_);
        return true;
    }
    return fail("no free name for a temporary file beside it");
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
    if (!replace(temporary_, target_, why)) {
        return fail(why);
    }
    temporary_.clear();
    return true;
}

} // namespace platform
