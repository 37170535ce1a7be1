// Helpers shared by the library's tests.
#pragma once

#include "datablock.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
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
// the same output.
inline void expectInvariants(std::string_view input) {
    Report report;
    std::string output = processText(input, &report);
    std::vector<std::string_view> in = splitLines(input);
    std::vector<std::string_view> out = splitLines(output);
    ASSERT_EQ(in.size(), out.size()) << "line count changed";

    std::set<std::size_t> rewritten;
    for (const RewrittenLine& line : report.rewritten) {
        EXPECT_TRUE(rewritten.insert(line.index).second) << "line " << line.index << " twice";
        ASSERT_LT(line.index, out.size());
        EXPECT_EQ(out[line.index], line.text);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (!rewritten.contains(i)) {
            EXPECT_EQ(in[i], out[i]) << "line " << i + 1 << " changed without being rewritten";
        }
    }
    EXPECT_EQ(processText(output), output) << "processing the output again changed it";
}

} // namespace datablock::testing
