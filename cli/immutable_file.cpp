#include "immutable_file.h"

#include <utility>

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace testing_support {

namespace {

#ifdef __linux__
bool setImmutable(const std::filesystem::path& path, bool immutable) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(descriptor);
    return done;
}
#else
bool setImmutable(const std::filesystem::path&, bool) {
    return false;
}
#endif

} // namespace

ImmutableFile::ImmutableFile(std::filesystem::path path)
    : path_(std::move(path)), set_(setImmutable(path_, true)) {}

ImmutableFile::~ImmutableFile() {
    if (set_) {
        setImmutable(path_, false);
    }
}

} // namespace testing_support
