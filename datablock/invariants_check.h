// The invariants the transformation keeps for every input, as one check that the tests, the
// corpus replay and the fuzzer share.
#pragma once

#include "datablock.h"

#include <string>
#include <string_view>

namespace datablock::checks {

// Processes `text` and checks the invariants: as many lines out as in; every line not
// reported as rewritten comes out byte for byte; the rewritten lines are the report's;
// analysing, processing and processing the text as a whole agree; processing the output
// again changes nothing; the report's line numbers lie inside the text and in order.
// Returns an empty string when all hold, else a description of the first one broken; the
// report of processing the text goes to `report` when given.
std::string invariantViolation(std::string_view text, Report* report = nullptr,
                               const Options& options = {});

// invariantViolation in both modes: with arrays and structures carried and without.
std::string invariantViolationInEitherMode(std::string_view text);

} // namespace datablock::checks
