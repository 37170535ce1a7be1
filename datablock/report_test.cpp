#include "datablock.h"

#include <gtest/gtest.h>
#include <string>

namespace datablock {
namespace {

const char* const mixedBlock = "DATA_BLOCK \"Line data\"\n"
                               "  STRUCT\n"
                               "   A : INT ;\n" // 3
                               "   T : ARRAY [1..2] OF INT ;\n"
                               "   R : STRUCT\n"
                               "    X : INT ;\n"
                               "   END_STRUCT ;\n"
                               "   L : INT\n" // 8
                               "   ;\n"
                               "   S : STRING [4] ;\n" // 10
                               "  END_STRUCT ;\n"
                               "BEGIN\n"
                               "   A := 1;\n" // 13
                               "   T[1] := 1; T[2] := 2;\n"
                               "   R.X := 3;\n"
                               "   Gone := 4;\n" // 16
                               "   L := 5;\n"
                               "   S := 'ab'\n" // 18
                               "        'cd';\n"
                               "   T := 6;\n" // 20
                               "   junk;\n"   // 21
                               "END_DATA_BLOCK\n";

TEST(Report, NamesEveryAssignmentThatWasNotApplied) {
    Report report = analyse(splitLines(mixedBlock));
    ASSERT_EQ(report.blocks.size(), 1u);
    const BlockReport& block = report.blocks[0];
    EXPECT_EQ(block.name, "\"Line data\"");
    EXPECT_EQ(block.firstLine, 1u);
    EXPECT_EQ(block.valuesApplied, 1u);

    std::vector<std::string> kept;
    for (const KeptAssignment& assignment : block.kept) {
        kept.push_back(std::to_string(assignment.line) + " " + describe(assignment));
    }
    EXPECT_EQ(kept, (std::vector<std::string>{
                        "14 T[1]: kept as declared (array element)",
                        "14 T[2]: kept as declared (array element)",
                        "15 R.X: kept as declared (member of a structure or UDT)",
                        "16 Gone: kept as declared (no top-level declaration of that name)",
                        "17 L: kept as declared (declared at line 8 as a declaration spread "
                        "over lines)",
                        "18 S: kept as declared (the value spans lines)",
                        "20 T: kept as declared (declared at line 4 as an array)",
                        "21 junk: kept as declared (not an assignment of the form target := "
                        "value;)",
                    }));
    EXPECT_EQ(summaryLine(report),
              "\"Line data\": 1 value applied; 8 assignments kept as declared (2 array elements, "
              "1 structure member, 1 without declaration, 2 for declarations that take no value, "
              "1 value spanning lines, 1 unreadable statement)");
}

TEST(Report, SaysWhyABlockIsCopiedUnchanged) {
    struct Case {
        std::string text;
        BlockOutcome outcome;
        std::string summary;
    };
    const Case cases[] = {
        {"DATA_BLOCK DB 3\nTITLE =\n FB 12\nBEGIN\n A := 1;\nEND_DATA_BLOCK\n",
         BlockOutcome::NoDeclarationSection,
         "DB 3: copied unchanged (no declaration section: structure of FB 12)"},
        {"DATA_BLOCK DB 4\n \"Motor\"\nBEGIN\nEND_DATA_BLOCK\n", BlockOutcome::NoDeclarationSection,
         "DB 4: copied unchanged (no declaration section: structure of \"Motor\")"},
        {"DATA_BLOCK DB 20\n UDT 20\nBEGIN\nEND_DATA_BLOCK\n", BlockOutcome::NoDeclarationSection,
         "DB 20: copied unchanged (no declaration section: structure of UDT 20)"},
        {"DATA_BLOCK DB 5\n STRUCT\n A : INT;\nBEGIN\n A := 1;\nEND_DATA_BLOCK\n",
         BlockOutcome::StructNotClosed,
         "DB 5: copied unchanged (the STRUCT section does not close)"},
        {"DATA_BLOCK DB 6\n STRUCT\n A : INT;\n END_STRUCT;\nEND_DATA_BLOCK\n",
         BlockOutcome::NoBegin, "DB 6: copied unchanged (no BEGIN section)"},
        {"DATA_BLOCK DB 7\n STRUCT\n A : INT;\n END_STRUCT;\nBEGIN\n A := 1;\n",
         BlockOutcome::NoEnd,
         "DB 7: copied unchanged (the assignment section does not reach END_DATA_BLOCK)"},
        {"DATA_BLOCK\n", BlockOutcome::NoBegin,
         "DATA_BLOCK at line 1: copied unchanged (no BEGIN section)"},
    };
    for (const Case& c : cases) {
        Report report = analyse(splitLines(c.text));
        ASSERT_EQ(report.blocks.size(), 1u) << c.text;
        EXPECT_EQ(report.blocks[0].outcome, c.outcome) << c.text;
        EXPECT_EQ(summaryLine(report), c.summary);
        EXPECT_TRUE(report.rewritten.empty());
    }
}

TEST(Report, SummarisesTheWholeText) {
    struct Case {
        std::string text;
        std::string summary;
    };
    const std::string good =
        "DATA_BLOCK DB 1\n STRUCT\n A : INT;\n B : INT;\n END_STRUCT;\nBEGIN\n A := 1; B := 2;"
        " C[1] := 0;\nEND_DATA_BLOCK\n";
    const Case cases[] = {
        {"", "the text is empty"},
        {" \t\r\n\n", "the text is empty"},
        {"FUNCTION FC 1 : VOID\nBEGIN\nEND_FUNCTION\n", "no data block found"},
        {good, "DB 1: 2 values applied; 1 assignment kept as declared (1 array element)"},
        {good + good + "DATA_BLOCK DB 9\n FB 9\nBEGIN\nEND_DATA_BLOCK\n",
         "3 data blocks: 4 values applied; 2 assignments kept as declared (2 array elements); "
         "1 block copied unchanged"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(summaryLine(analyse(splitLines(c.text))), c.summary);
    }
}

} // namespace
} // namespace datablock
