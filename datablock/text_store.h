// Keeps the rewritten lines and reported targets of a run in a few large blocks of memory.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace datablock {

// Appends texts into chunks that never move, so views of them stay valid while the store
// lives and until clear(). A million rewritten lines cost a few allocations, not a million.
class TextStore {
  public:
    // A copy of `text` in the store.
    std::string_view copy(std::string_view text);

    // Forgets every text; keeps one chunk for the next ones.
    void clear();

  private:
    static constexpr std::size_t chunkSize = 1 << 20;

    std::vector<std::unique_ptr<char[]>> chunks_;
    std::size_t firstChunkSize_ = 0;
    char* next_ = nullptr; // the first free byte of the last chunk
    char* end_ = nullptr;  // the end of the last chunk
};

} // namespace datablock
