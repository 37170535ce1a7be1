// The invariants the transformation keeps for every input, as one check that the tests, the
// corpus replay and the fuzzer share.
#pragma once

#include "datablock.h"

#include <string>
#include <string_view>

namespace datablock::checks {

// Processes `text` and checks the invariants of every output:
// - the lines: as many out as in; every line not reported as rewritten comes out byte for
//   byte; the rewritten lines are the report's; processing the output again changes nothing;
// - the report on its own: blocks and kept assignments in order and inside the text, the
//   counts by reason those of the list, one rewritten line per value applied, every text it
//   shows without line breaks or other control bytes, and every number in those texts and
//   in the summary the report's own (see invariants_check_report.h);
// - the report and the text: every line the report names holds what the report says stands
//   there, and with the values compared, the counts are those of the list and the comparison
//   is the same whichever way the statements are read (see invariants_check_places.h);
// - every other way to the result gives the same bytes and the same report: analyse() and
//   processText(), reading the plain statements straight from the bytes and through tokens,
//   with the list of kept assignments and without (then the same but for the list), without
//   the rewritten lines' texts (then the same but for those texts), and processing as a
//   stream in pieces, whose "changed" is whether the bytes differ.
// Returns an empty string when all hold, else a description of the first one broken; the
// report of processing the text goes to `report` when given.
std::string invariantViolation(std::string_view text, Report* report = nullptr,
                               const Options& options = {});

// invariantViolation in both modes: with arrays and structures carried and without.
std::string invariantViolationInEitherMode(std::string_view text);

} // namespace datablock::checks
