// The invariants between a report and the text it is of: every line the report names holds
// what the report says stands there, and the counts of a comparison are those of its list.
// The part of invariantViolation() that reads the text again, on its own, to tell a line
// number off by one, a target cut at the wrong byte or a member named by the wrong path.
#pragma once

#include "datablock.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace datablock::checks {

// Each block's first line holds DATA_BLOCK, its outcome line what the outcome names there
// (END_DATA_BLOCK, STRUCT, VAR, BEGIN, the instance's type); each kept assignment's line its
// target, the declarations its reason names the target's name; each value compared its
// type, name and old value on its declaration's line, its new value there in `output`, and
// its target and value on the line of the assignment that gives it; each member not assigned
// its name on its line. Empty when all hold, else the first one broken.
std::string placeViolation(std::span<const std::string_view> lines,
                           const std::vector<std::string>& output, const Report& report);

// With the values compared and every value listed (Options::listKept): the counts of values
// applied, changing, not compared and not fitting are those of the list, an array's element
// count the entries after it, and the comparison line tells those counts.
std::string comparisonCountViolation(const Report& report);

// Two reports of the same text made with the values compared tell the same comparison: the
// same counts, values applied with their paths, lines, texts and outcomes, and members not
// assigned.
std::string comparisonDifference(const Report& a, const Report& b);

} // namespace datablock::checks
