// Finds the data blocks of a text and works out which declarations take which values.
#pragma once

#include "datablock.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace datablock {

class TextStore;

// A line that the reader rewrote.
struct Rewrite {
    std::size_t line = 0;  // 0-based
    std::size_t begin = 0; // offset of the line's first byte in the text
    std::size_t end = 0;   // offset of its line break, or the text's end
    std::string_view text; // the new line, without line break
};

// Hears of each data block once it has been read.
class BlockListener {
  public:
    // `rewrites` are in line order. The texts of both, and the targets of `block.kept`, live
    // in the store that readBlocks was given; `block` may be moved from.
    virtual void blockRead(BlockReport& block, std::span<const Rewrite> rewrites) = 0;

  protected:
    ~BlockListener() = default;
};

// Reads every DATA_BLOCK ... END_DATA_BLOCK of `text`, in one pass and in time linear in the
// text, and tells `listener` what each block does. Everything outside data blocks is only
// read past.
void readBlocks(std::string_view text, const Options& options, TextStore& store,
                BlockListener& listener);

} // namespace datablock
