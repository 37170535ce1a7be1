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

// Rewrites the declarations that take a value into `rewrites`, and lists the assignments
// kept as declared in the block's report. `text` is the text the block was read from; the
// new lines and the targets go into `store`.
void applyValues(Block& block, std::string_view text, TextStore& store,
                 std::vector<Rewrite>& rewrites);

} // namespace datablock
