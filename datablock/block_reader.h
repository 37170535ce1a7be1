// Finds the data blocks of a text and works out which declarations take which values.
#pragma once

#include "datablock.h"

#include <span>
#include <string_view>

namespace datablock {

// Reads every DATA_BLOCK ... END_DATA_BLOCK of the lines and fills `report` with what each
// block does, including the rewritten lines. Everything outside data blocks is only read
// past. Runs in one pass and in time linear in the text.
void readBlocks(std::span<const std::string_view> lines, Report& report);

} // namespace datablock
