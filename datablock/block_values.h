// What a block that was read to its END_DATA_BLOCK does: which declarations take which
// values, and which assignments stay only in the assignment section, and why.
#pragma once

#include "block.h"
#include "block_reader.h"

#include <string>
#include <string_view>
#include <vector>

namespace datablock {

class TextStore;

// Hands the declarations that take a value, rewritten, to `listener` in line order, and
// counts the assignments kept as declared in the block's report, listing them with
// Options::listKept; with Options::compareValues compares each value with the one it
// replaces. `text` is the text the block was read from; the listed texts go into `store`.
void applyValues(Block& block, std::string_view text, const Options& options, TextStore& store,
                 BlockListener& listener);

} // namespace datablock
