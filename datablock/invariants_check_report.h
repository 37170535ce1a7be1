// The invariants of a report on its own and between two reports of the same text: the parts
// of invariantViolation() that look only at reports. Each returns an empty string when all
// hold, else a description of the first one broken.
#pragma once

#include "datablock.h"

#include <cstddef>
#include <string>

namespace datablock::checks {

// Two reports of the same text tell the same: the same blocks with the same outcomes, values
// and counts, the same rewritten lines, and with `compareLists` the same kept assignments.
std::string reportDifference(const Report& a, const Report& b, bool compareLists);
std::string blockDifference(const BlockReport& a, const BlockReport& b, bool compareLists);

// One report of a text of `lineCount` lines holds together: blocks and kept assignments in
// order and inside the text, the counts by reason those of the list (when `listed`), one
// rewritten line per value applied, each inside its block; every text it shows free of
// control bytes, and every number in those texts the report's own.
std::string reportViolation(const Report& report, std::size_t lineCount, bool listed);

// The texts of one block, and of one kept assignment, as reportViolation() checks them.
std::string blockTextViolation(const BlockReport& block);
std::string keptTextViolation(const KeptAssignment& kept);

} // namespace datablock::checks
