// Keeps the rewritten lines of one run in a few large blocks of memory.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace datablock {

// Appends texts into chunks that never move, so views of them stay valid while the store
// lives. A million rewritten lines cost a few allocations instead of a million.
class TextStore {
  public:
    // Room for at most `size` bytes; give back what was not used with commit().
    char* reserve(std::size_t size);

    // Keeps the first `used` bytes of the last reserve() and returns a view of them.
    std::string_view commit(std::size_t used);

    // A copy of `text` in the store.
    std::string_view copy(std::string_view text);

  private:
    static constexpr std::size_t chunkSize = 1 << 20;

    std::vector<std::unique_ptr<char[]>> chunks_;
    char* next_ = nullptr; // the first free byte of the last chunk
    char* end_ = nullptr;  // the end of the last chunk
};

} // namespace datablock
