// The report made without the list of kept assignments, as the filter makes it without
// --verbose, tells in its counts and summaries what the report with the list tells.

#include "datablock.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace datablock {
namespace {

Report reportOf(const std::string& text, bool listKept) {
    Options options;
    options.listKept = listKept;
    Report report;
    processText(text, &report, options);
    return report;
}

// A block whose assignment section never reaches END_DATA_BLOCK is copied unchanged: the
// assignments read before that was known count for the block's reason only, as the list
// has them, and not for the reasons they would have been kept for in a processed block.
TEST(ReportWithoutList, ACopiedBlockCountsItsAssignmentsForTheBlocksReasonOnly) {
    const std::string processed = "DATA_BLOCK DB 1\n  STRUCT\n   A : INT ;\n"
                                  "   T : ARRAY [1 .. 2] OF INT ;\n  END_STRUCT ;\nBEGIN\n"
                                  "   A := 1;\n   T[1] := 2;\nEND_DATA_BLOCK\n";
    const std::string unfinished = "DATA_BLOCK DB 2\n  STRUCT\n   B : INT ;\n  END_STRUCT ;\n"
                                   "BEGIN\n   Gone := 1;\n   T[1] := 2;\n   B := 3;\n";
    for (const std::string& text : {unfinished, processed + unfinished}) {
        SCOPED_TRACE(text);
        const Report listed = reportOf(text, true);
        const Report counted = reportOf(text, false);
        ASSERT_EQ(counted.blocks.size(), listed.blocks.size());
        const BlockReport& copied = counted.blocks.back();
        EXPECT_EQ(copied.outcome, BlockOutcome::NoEnd);
        EXPECT_EQ(copied.keptCounts.total, 3u);
        EXPECT_EQ(copied.keptCounts.of(KeptReason::BlockCopied), 3u);
        EXPECT_EQ(copied.keptCounts.byReason, listed.blocks.back().keptCounts.byReason);
        EXPECT_EQ(summaryLine(counted), summaryLine(listed));
        testing::expectInvariants(text);
    }
    EXPECT_EQ(summaryLine(reportOf(processed + unfinished, false)),
              "2 data blocks: 1 value applied; "
              "4 assignments kept as declared (1 array element, 3 in blocks copied unchanged); "
              "1 block copied unchanged");
}

} // namespace
} // namespace datablock
