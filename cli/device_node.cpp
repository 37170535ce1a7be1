#include "device_node.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#endif

namespace testing_support {

std::filesystem::path deviceLike(const std::filesystem::path& device,
                                 const std::filesystem::path& node) {
#ifndef _WIN32
    struct stat status;
    if (::stat(device.c_str(), &status) == 0 && S_ISCHR(status.st_mode) &&
        ::mknod(node.c_str(), S_IFCHR | 0666, status.st_rdev) == 0) {
        return node;
    }
#else
    (void)node;
#endif
    return device;
}

} // namespace testing_support
