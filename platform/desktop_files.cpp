#include "desktop_files.h"

#include "platform_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace platform {

WholeFile readWholeFile(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openForReading(path), &std::fclose);
    if (!file) {
        return {false, {}, std::strerror(errno)};
    }
    std::string bytes;
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.append(buffer, got);
    }
    if (std::ferror(file.get())) {
        return {false, {}, std::strerror(errno)};
    }
    return {true, std::move(bytes), {}};
}

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    OutputSink sink(path);
    if (!sink.open() || !sink.write(bytes) || !sink.commit()) {
        error = sink.error();
        return false;
    }
    return true;
}

bool nameExists(const std::string& path) {
#ifdef _WIN32
    return GetFileAttributesW(systemPath(pathFromUtf8(path).wstring()).c_str()) !=
           INVALID_FILE_ATTRIBUTES;
#else
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
#endif
}

} // namespace platform
