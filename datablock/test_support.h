// Helpers shared by the library's tests.
#pragma once

#include "datablock.h"
#include "invariants_check.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace datablock::testing {

// The bytes of a file below the source tree, e.g. "examples/all_types.awl".
inline std::string readSourceFile(const std::string& relative) {
    std::ifstream in(std::string(VARDIMO_SOURCE_DIR) + "/" + relative, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot open " << relative;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Checks what must hold for any input: as many lines out as in, every line that is not
// reported as rewritten unchanged byte for byte, and processing the output again gives
// the same output; with arrays and structures carried and without.
inline void expectInvariants(std::string_view input) {
    EXPECT_EQ(checks::invariantViolationInEitherMode(input), "");
}

} // namespace datablock::testing
