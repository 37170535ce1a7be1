// A rewritten declaration closes every run of spaces in its name and type to one, wherever
// the run stands. The look for runs takes eight bytes at a time, so the runs are tried here
// at every offset from the name's start, across every boundary of those words.

#include "datablock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace datablock {
namespace {

std::string spaces(std::size_t count) {
    return std::string(count, ' ');
}

TEST(DeclarationSpacing, RunsOfSpacesCloseUpAtEveryOffset) {
    struct Type {
        std::string written; // as the declaration writes it, "<GAP>" for a run to close
        std::string closed;  // as the rewritten line shows it
        std::string value;
    };
    const std::vector<Type> types = {
        {"INT", "INT", "5"},
        {"STRING<GAP>[8 ]", "STRING [8 ]", "'ab'"},
        {"STRING [<GAP>8]", "STRING [ 8]", "'a  b'"},
    };
    // One block for each way of spacing, with a member for each length of name: the run
    // before the ":" starts at every offset, and so do the ones after it.
    struct Expected {
        std::size_t line; // 0-based
        std::string declaration;
        std::string rewritten;
    };
    std::vector<Expected> expected;
    std::string text;
    std::size_t lines = 0;
    const auto add = [&](const std::string& line) {
        text += line + "\n";
        ++lines;
    };
    for (const Type& type : types) {
        for (const std::size_t indent : {0u, 3u}) {
            for (std::size_t before = 1; before <= 3; ++before) {
                for (std::size_t after = 1; after <= 3; ++after) {
                    for (std::size_t inType = 1; inType <= 3; ++inType) {
                        std::string written = type.written;
                        if (const std::size_t gap = written.find("<GAP>");
                            gap != std::string::npos) {
                            written.replace(gap, 5, spaces(inType));
                        } else if (inType > 1) {
                            continue;
                        }
                        add("DATA_BLOCK DB 1");
                        add("  STRUCT");
                        for (std::size_t length = 1; length <= 17; ++length) {
                            const std::string name(length, 'X');
                            const std::string declaration = spaces(indent) + name + spaces(before) +
                                                            ":" + spaces(after) + written + " ;";
                            expected.push_back({lines, declaration,
                                                spaces(indent) + name + " : " + type.closed +
                                                    " := " + type.value + "; "});
                            add(declaration);
                        }
                        add("  END_STRUCT ;");
                        add("BEGIN");
                        for (std::size_t length = 1; length <= 17; ++length) {
                            add("  " + std::string(length, 'X') + " := " + type.value + ";");
                        }
                        add("END_DATA_BLOCK");
                    }
                }
            }
        }
    }
    const std::vector<std::string> output = process(splitLines(text), nullptr, {});
    ASSERT_EQ(output.size(), lines + 1);
    for (const Expected& e : expected) {
        EXPECT_EQ(output[e.line], e.rewritten) << "from \"" << e.declaration << "\"";
    }
}

} // namespace
} // namespace datablock
