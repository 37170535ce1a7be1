// A file that not even root may replace or remove: Linux's immutable flag (chattr +i), the one
// way to make the last step of a replacement, the rename, fail for a test that runs as root.
#pragma once

#include <filesystem>

namespace testing_support {

// Sets the flag for its lifetime. It is set only where the system and the file system allow it
// (Linux, ext4 and the like, CAP_LINUX_IMMUTABLE); set() tells.
class ImmutableFile {
  public:
    explicit ImmutableFile(std::filesystem::path path);
    ~ImmutableFile();
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    bool set() const { return set_; }

  private:
    std::filesystem::path path_;
    bool set_ = false;
};

} // namespace testing_support
