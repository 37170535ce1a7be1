#include "datablock.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace datablock {
namespace {

using namespace std::string_literals;
using testing::expectInvariants;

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
    expectInvariants(mixedBlock);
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

TEST(Report, NamesDuplicatesSwallowedStatementsAndQuotedTargets) {
    const char* const text = "DATA_BLOCK DB 2\n"
                             "  STRUCT\n"
                             "   Speed : INT ;\n" // 3
                             "   SPEED : INT ;\n" // 4: declared twice
                             "   \"Set-Point\" : INT ;\n"
                             "   C : INT (* rpm *) ;\n" // 6
                             "   S : STRING [8] ;\n"
                             "   T : INT ;\n"
                             "   \"Motor 1\" : STRUCT\n"
                             "    Speed : INT ;\n"
                             "   END_STRUCT ;\n"
                             "   \"Zone Temp\" : ARRAY [0..1] OF REAL ;\n"
                             "  END_STRUCT ;\n"
                             "BEGIN\n"
                             "   Speed := 7;\n" // 15
                             "   \"Set-Point\" := 3;\n"
                             "   C := 1;\n"
                             "   S := 'abc;\n" // 18: the quote never closes
                             "   T := 2;\n"
                             "   \"Motor 1\".Speed := 5;\n" // 20
                             "   \"Zone Temp\"[0] := 1.5;\n"
                             "END_DATA_BLOCK\n";
    expectInvariants(text);
    Report report;
    const std::string processed = processText(text, &report);
    ASSERT_EQ(report.blocks.size(), 1u);
    EXPECT_EQ(report.blocks[0].valuesApplied, 1u);
    ASSERT_EQ(report.rewritten.size(), 1u);
    EXPECT_EQ(report.rewritten[0].text, "   \"Set-Point\" : INT := 3; ");

    std::vector<std::string> kept;
    for (const KeptAssignment& assignment : report.blocks[0].kept) {
        kept.push_back(std::to_string(assignment.line) + " " + describe(assignment));
    }
    EXPECT_EQ(kept, (std::vector<std::string>{
                        "15 Speed: kept as declared (declared more than once, at lines 3 and 4)",
                        "17 C: kept as declared (declared at line 6 as a declaration with a "
                        "comment between its parts)",
                        "18 S: kept as declared (not an assignment of the form target := value;)",
                        "19 T: kept as declared (inside the unreadable statement at line 18)",
                        "20 \"Motor 1\".Speed: kept as declared (member of a structure or UDT)",
                        "21 \"Zone Temp\"[0]: kept as declared (array element)",
                    }));
}

// The report's line for each assignment a text keeps as declared, "LINE TARGET: reason".
std::vector<std::string> keptLines(std::string_view text, const Options& options = {}) {
    expectInvariants(text);
    std::vector<std::string> lines;
    for (const BlockReport& block : analyse(splitLines(text), options).blocks) {
        for (const KeptAssignment& kept : block.kept) {
            lines.push_back(std::to_string(kept.line) + " " + describe(kept));
        }
    }
    return lines;
}

Options carryingAll() {
    Options options;
    options.carryArraysAndStructures = true;
    return options;
}

// The reason names the real cause, not the nearest one.
TEST(Report, NamesTheCauseItself) {
    EXPECT_EQ(keptLines("DATA_BLOCK DB 1\n STRUCT\n  A : INT 5;\n  B : ARRAY [1..2] OF INT 0;\n"
                        " END_STRUCT;\nBEGIN\n  A := 7;\nEND_DATA_BLOCK\n"),
              std::vector<std::string>{"7 A: kept as declared (declared at line 3 as a declaration "
                                       "with stray text after its type)"});
    EXPECT_EQ(keptLines("DATA_BLOCK DB 1\n STRUCT\n  B : ARRAY [1..2] OF INT 0;\n"
                        " END_STRUCT;\nBEGIN\n  B[1] := 1;\n  B[2] := 2;\nEND_DATA_BLOCK\n",
                        carryingAll()),
              (std::vector<std::string>{"6 B[1]: kept as declared (declared at line 3 as a "
                                        "declaration with stray text after its type)",
                                        "7 B[2]: kept as declared (declared at line 3 as a "
                                        "declaration with stray text after its type)"}));
    EXPECT_EQ(keptLines("DATA_BLOCK DB 1\n STRUCT\n  T : ARRAY [2 .. 1] OF INT;\n"
                        "  U : ARRAY [1 .. 2, 3 .. -3] OF INT;\n END_STRUCT;\nBEGIN\n"
                        "  T[1] := 1;\n  U[1, 0] := 2;\nEND_DATA_BLOCK\n",
                        carryingAll()),
              (std::vector<std::string>{
                  "7 T[1]: kept as declared (the array's upper bound is below its lower bound)",
                  "8 U[1, 0]: kept as declared (the array's upper bound is below its lower "
                  "bound)"}));
    // A dimension of one element beside a symbolic one: the bounds are not literals.
    EXPECT_EQ(keptLines("DATA_BLOCK DB 1\n STRUCT\n  V : ARRAY [1 .. 1, 1 .. MAX] OF INT;\n"
                        " END_STRUCT;\nBEGIN\n  V[1, 1] := 1;\nEND_DATA_BLOCK\n",
                        carryingAll()),
              std::vector<std::string>{"6 V[1, 1]: kept as declared (the array's bounds are not "
                                       "plain integer literals)"});
    Report report = analyse(splitLines("DATA_BLOCK DB 1\n STRUCT\n  T : ARRAY [2 .. 1] OF INT;\n"
                                       " END_STRUCT;\nBEGIN\n  T[1] := 1;\n  T[2] := 1;\n"
                                       "END_DATA_BLOCK\n"),
                            carryingAll());
    EXPECT_EQ(summaryLine(report), "DB 1: 0 values applied; 2 assignments kept as declared (2 "
                                   "elements of arrays with reversed bounds)");
}

// One row per reason and per form of a declaration that takes no value: the report's line of
// each assignment kept as declared, and the summary that counts them.
struct ReasonCase {
    const char* name;
    bool carrying;
    std::string assignments; // from line 20 on, below the declarations of `reasonBlock`
    std::vector<std::string> kept;
    std::string summary;
};

void PrintTo(const ReasonCase& c, std::ostream* os) {
    *os << c.name;
}

std::string reasonBlock(std::string_view assignments) {
    return "DATA_BLOCK DB 1\n"
           "  STRUCT\n"
           "   A : INT ;\n"                                   // 3
           "   T : ARRAY [1..2] OF INT ;\n"                   // 4
           "   R : STRUCT\n    X : INT ;\n   END_STRUCT ;\n"  // 5
           "   Tool : \"UDT_Tool\" ;\n"                       // 8
           "   L : INT\n   ;\n"                               // 9
           "   P : INT ; Q : INT ;\n"                         // 11
           "   C : INT (* rpm *) ;\n"                         // 12
           "   D : INT 5;\n"                                  // 13
           "   Dup : INT ;\n   DUP : INT ;\n   dup : INT ;\n" // 14
           "   Z : ARRAY [1..2] OF STRUCT\n"                  // 17
           "  END_STRUCT ; END_STRUCT ;\n"
           "BEGIN\n" +
           std::string(assignments) + "END_DATA_BLOCK\n";
}

class Reasons : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(Reasons, AreReportedInTheirOwnWords) {
    const ReasonCase& c = GetParam();
    Options options;
    options.carryArraysAndStructures = c.carrying;
    const std::string text = reasonBlock(c.assignments);
    EXPECT_EQ(keptLines(text, options), c.kept);
    EXPECT_EQ(summaryLine(analyse(splitLines(text), options)), c.summary);
    expectInvariants(text);
}

const ReasonCase reasonCases[] = {
    {"ArrayElement",
     false,
     "   T[1] := 1;\n   T[2] := 2;\n",
     {"20 T[1]: kept as declared (array element)", "21 T[2]: kept as declared (array element)"},
     "DB 1: 0 values applied; 2 assignments kept as declared (2 array elements)"},
    {"StructureMember",
     false,
     "   R.X := 1;\n",
     {"20 R.X: kept as declared (member of a structure or UDT)"},
     "DB 1: 0 values applied; 1 assignment kept as declared (1 structure member)"},
    // An index that is no integer literal, or none at all, makes the target unreadable.
    {"IndexThatIsNoLiteral",
     false,
     "   T[i] := 1;\n   T[ := 2;\n   T[] := 3;\n",
     {"20 T[i]: kept as declared (not an assignment of the form target := value;)",
      "21 T[: kept as declared (not an assignment of the form target := value;)",
      "22 T[]: kept as declared (not an assignment of the form target := value;)"},
     "DB 1: 0 values applied; 3 assignments kept as declared (3 unreadable statements)"},
    {"NoDeclaration",
     false,
     "   Ghost := 1;\n   GHOST := 2;\n   A := 3;\n",
     {"21 GHOST: kept as declared (no top-level declaration of that name)"},
     "DB 1: 1 value applied; 1 assignment kept as declared (1 without declaration)"},
    {"AnArray",
     false,
     "   T := 1;\n",
     {"20 T: kept as declared (declared at line 4 as an array)"},
     "DB 1: 0 values applied; 1 assignment kept as declared (1 for a declaration that takes no "
     "value)"},
    {"AStructure",
     false,
     "   R := 1;\n",
     {"20 R: kept as declared (declared at line 5 as a structure)"},
     "DB 1: 0 values applied; 1 assignment kept as declared (1 for a declaration that takes no "
     "value)"},
    {"AnotherType",
     false,
     "   Tool := 1;\n",
     {"20 Tool: kept as declared (declared at line 8 as a type whose values are not carried (a "
      "UDT, an FB, or beyond the S7-300/400 elementary types and STRING))"},
     "DB 1: 0 values applied; 1 assignment kept as declared (1 for a declaration that takes no "
     "value)"},
    {"SpreadOverLines",
     false,
     "   L := 1;\n",
     {"20 L: kept as declared (declared at line 9 as a declaration spread over lines)"},
     "DB 1: 0 values applied; 1 assignment kept as declared (1 for a declaration that takes no "
     "value)"},
    {"SharingItsLine",
     false,
     "   P := 1;\n   Q := 2;\n",
     {"20 P: kept as declared (declared at line 11 as a declaration sharing its line with other "
      "text)",
      "21 Q: kept as declared (declared at line 11 as a declaration sharing its line with other "
      "text)"},
     "DB 1: 0 values applied; 2 assignments kept as declared (2 for declarations that take no "
     "value)"},
    {"CommentInside",
     false,
     "   C := 1;\n",
     {"20 C: kept as declared (declared at line 12 as a declaration with a comment between its "
      "parts)"},
     "DB 1: 0 values applied; 1 assignment kept as declared (1 for a declaration that takes no "
     "value)"},
    {"StrayText",
     false,
     "   D := 1;\n",
     {"20 D: kept as declared (declared at line 13 as a declaration with stray text after its "
      "type)"},
     "DB 1: 0 values applied; 1 assignment kept as declared (1 for a declaration that takes no "
     "value)"},
    // A name declared three times is named at its first two lines.
    {"DeclaredMoreThanOnce",
     false,
     "   dUP := 1;\n",
     {"20 dUP: kept as declared (declared more than once, at lines 14 and 15)"},
     "DB 1: 0 values applied; 1 assignment kept as declared (1 for a name declared more than "
     "once)"},
    {"ValueSpansLines",
     false,
     "   A := 1\n   + 2;\n",
     {"20 A: kept as declared (the value spans lines)"},
     "DB 1: 0 values applied; 1 assignment kept as declared (1 value spanning lines)"},
    // What the plain-statement reader leaves to the tokens and they cannot read either.
    {"NotAnAssignment",
     false,
     "   N1 := VAR;\n   N2 := ;\n   OF := 1;\n   T[i] := 1;\n   A B := 1;\n   A := 1, 2;\n",
     {"20 N1: kept as declared (not an assignment of the form target := value;)",
      "21 N2: kept as declared (not an assignment of the form target := value;)",
      "22 OF: kept as declared (not an assignment of the form target := value;)",
      "23 T[i]: kept as declared (not an assignment of the form target := value;)",
      "24 A B: kept as declared (not an assignment of the form target := value;)",
      "25 A: kept as declared (not an assignment of the form target := value;)"},
     "DB 1: 0 values applied; 6 assignments kept as declared (6 unreadable statements)"},
    // An open string runs to its line's end, and its statement on to the next ";". The
    // targets it swallows are named by their whole paths.
    {"InBrokenStatement",
     false,
     "   A := 'open;\n   R.X := 2\n   T[1] := 3;\n   Dup := 4;\n",
     {"20 A: kept as declared (not an assignment of the form target := value;)",
      "21 R.X: kept as declared (inside the unreadable statement at line 20)",
      "22 T[1]: kept as declared (inside the unreadable statement at line 20)",
      "23 Dup: kept as declared (declared more than once, at lines 14 and 15)"},
     "DB 1: 0 values applied; 4 assignments kept as declared (1 for a name declared more than "
     "once, 1 unreadable statement, 2 inside unreadable statements)"},
    {"NoMember",
     true,
     "   R.Y := 1;\n   A.B := 2;\n   T[1].B := 3;\n",
     {"20 R.Y: kept as declared (no declaration of that member or element)",
      "21 A.B: kept as declared (no declaration of that member or element)",
      "22 T[1].B: kept as declared (no declaration of that member or element)"},
     "DB 1: 0 values applied; 3 assignments kept as declared (3 members without declaration)"},
    // An element that cannot be read is named so, not as one of an array not fully assigned.
    {"UnreadableElement",
     true,
     "   T[1] := 1, 2;\n",
     {"20 T[1]: kept as declared (not an assignment of the form target := value;)"},
     "DB 1: 0 values applied; 1 assignment kept as declared (1 unreadable statement)"},
    {"ElementMissing",
     true,
     "   T[2] := 1;\n   T[2] := 2;\n",
     {"21 T[2]: kept as declared (not every element assigned (1 of 2))"},
     "DB 1: 0 values applied; 1 assignment kept as declared (1 element of an array not fully "
     "assigned)"},
    // A second pair of brackets makes no target; the array's own elements take their list.
    {"SecondIndexIsUnreadable",
     true,
     "   T[1] := 1;\n   T[2] := 2;\n   T[1][1] := 3;\n",
     {"22 T[1][1]: kept as declared (not an assignment of the form target := value;)"},
     "DB 1: 1 value applied; 1 assignment kept as declared (1 unreadable statement)"},
    {"IndexOutOfBounds",
     true,
     "   T[3] := 3;\n",
     {"20 T[3]: kept as declared (an index outside the array's bounds)"},
     "DB 1: 0 values applied; 1 assignment kept as declared (1 element outside the bounds)"},
    {"ArrayOfStructures",
     true,
     "   Z[1].Q := 1;\n",
     {"20 Z[1].Q: kept as declared (member of an array of structures)"},
     "DB 1: 0 values applied; 1 assignment kept as declared (1 member of an array of "
     "structures)"},
    {"UdtMember",
     true,
     "   Tool.Length := 1;\n   Tool.Head.Id := 2;\n",
     {"20 Tool.Length: kept as declared (member of a member whose type is a UDT)",
      "21 Tool.Head.Id: kept as declared (member of a member whose type is a UDT)"},
     "DB 1: 0 values applied; 2 assignments kept as declared (2 UDT members)"},
    {"ArrayKeptWhole",
     true,
     "   T[1] := 1;\n   T[2] := 1\n   + 1;\n",
     {"20 T[1]: kept as declared (another element of the array cannot take its value)",
      "21 T[2]: kept as declared (the value spans lines)"},
     "DB 1: 0 values applied; 2 assignments kept as declared (1 value spanning lines, 1 element "
     "of an array kept whole)"},
    // Carrying, the default mode's reasons hold for paths too.
    {"DefaultReasonsByPath",
     true,
     "   R := 1;\n   DUP := 2;\n   Ghost := 3;\n   A := 1\n   + 1;\n",
     {"20 R: kept as declared (declared at line 5 as a structure)",
      "21 DUP: kept as declared (declared more than once, at lines 14 and 15)",
      "22 Ghost: kept as declared (no top-level declaration of that name)",
      "23 A: kept as declared (the value spans lines)"},
     "DB 1: 0 values applied; 4 assignments kept as declared (1 without declaration, 1 for a "
     "declaration that takes no value, 1 for a name declared more than once, 1 value spanning "
     "lines)"},
};

INSTANTIATE_TEST_SUITE_P(Each, Reasons, ::testing::ValuesIn(reasonCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Report, SaysWhyABlockIsCopiedUnchangedAndWhere) {
    struct Case {
        std::string text;
        BlockOutcome outcome;
        std::size_t outcomeLine;
        std::string summary;
    };
    const Case cases[] = {
        {"DATA_BLOCK DB 3\nTITLE =\n FB 12\nBEGIN\n A := 1;\nEND_DATA_BLOCK\n",
         BlockOutcome::NoDeclarationSection, 3,
         "DB 3: copied unchanged (no declaration section: structure of FB 12); 1 assignment kept "
         "as declared"},
        {"DATA_BLOCK DB 4\n \"Motor\"\nBEGIN\nEND_DATA_BLOCK\n", BlockOutcome::NoDeclarationSection,
         2, "DB 4: copied unchanged (no declaration section: structure of \"Motor\")"},
        {"DATA_BLOCK DB 20\n UDT 20\nBEGIN\nEND_DATA_BLOCK\n", BlockOutcome::NoDeclarationSection,
         2, "DB 20: copied unchanged (no declaration section: structure of UDT 20)"},
        // A block typed by an array: its whole type line, without the line's end.
        {"DATA_BLOCK DB 22\r\n ARRAY [1..10] OF INT\r\nBEGIN\r\nEND_DATA_BLOCK\r\n",
         BlockOutcome::NoDeclarationSection, 2,
         "DB 22: copied unchanged (no declaration section: structure of ARRAY [1..10] OF INT)"},
        {"DATA_BLOCK DB 21\nTITLE = x\nBEGIN\nEND_DATA_BLOCK\n", BlockOutcome::NoDeclarationSection,
         3, "DB 21: copied unchanged (no declaration section)"},
        {"DATA_BLOCK DB 5\n STRUCT\n A : INT;\nBEGIN\n A := 1;\nEND_DATA_BLOCK\n",
         BlockOutcome::StructNotClosed, 2,
         "DB 5: copied unchanged (the STRUCT section does not close: STRUCT at line 2); 1 "
         "assignment kept as declared"},
        // The innermost structure still open when BEGIN comes.
        {"DATA_BLOCK DB 5\n STRUCT\n R : STRUCT\n A : INT;\n END_STRUCT;\n S : STRUCT\n"
         "BEGIN\nEND_DATA_BLOCK\n",
         BlockOutcome::StructNotClosed, 6,
         "DB 5: copied unchanged (the STRUCT section does not close: STRUCT at line 6)"},
        {"DATA_BLOCK DB 8\n VAR\n A : INT;\nBEGIN\n A := 1;\nEND_DATA_BLOCK\n",
         BlockOutcome::VarNotClosed, 2,
         "DB 8: copied unchanged (the VAR section does not close: VAR at line 2); 1 assignment "
         "kept as declared"},
        // END_STRUCT where END_VAR belongs: the nesting cannot be trusted.
        {"DATA_BLOCK DB 8\n VAR\n A : INT;\n END_STRUCT;\nBEGIN\n A := 1;\nEND_DATA_BLOCK\n",
         BlockOutcome::VarNotClosed, 2,
         "DB 8: copied unchanged (the VAR section does not close: VAR at line 2); 1 assignment "
         "kept as declared"},
        {"DATA_BLOCK DB 6\n STRUCT\n A : INT;\n END_STRUCT;\nEND_DATA_BLOCK\n",
         BlockOutcome::NoBegin, 5,
         "DB 6: copied unchanged (no BEGIN section: the block stops at line 5)"},
        {"DATA_BLOCK DB 7\n STRUCT\n A : INT;\n END_STRUCT;\nBEGIN\n A := 1;\n",
         BlockOutcome::NoEnd, 6,
         "DB 7: copied unchanged (the assignment section does not reach END_DATA_BLOCK: it stops "
         "at line 6); 1 assignment kept as declared"},
        {"DATA_BLOCK\n", BlockOutcome::NoBegin, 1,
         "DATA_BLOCK at line 1: copied unchanged (no BEGIN section: the block stops at line 1)"},
    };
    for (const Case& c : cases) {
        Report report = analyse(splitLines(c.text));
        ASSERT_EQ(report.blocks.size(), 1u) << c.text;
        EXPECT_EQ(report.blocks[0].outcome, c.outcome) << c.text;
        EXPECT_EQ(report.blocks[0].outcomeLine, c.outcomeLine) << c.text;
        EXPECT_EQ(summaryLine(report), c.summary);
        EXPECT_TRUE(report.rewritten.empty());
        expectInvariants(c.text);
    }
}

// The assignments of a block copied unchanged stay in BEGIN: each is counted and listed with
// the reason the block is copied, in either mode, and a summary over several blocks counts
// them too.
TEST(Report, ListsTheAssignmentsOfABlockCopiedUnchanged) {
    const std::string text = "DATA_BLOCK DB 3\n FB 12\nBEGIN\n Setpoint := 1450;\n"
                             " Mode := 2; Tab[1] := 3;\n ;\n Broken 5;\nEND_DATA_BLOCK\n"
                             "DATA_BLOCK DB 5\n STRUCT\n A : INT;\nBEGIN\n A := 1;\n"
                             "END_DATA_BLOCK\n"
                             "DATA_BLOCK DB 6\n STRUCT\n B : INT;\n END_STRUCT;\nBEGIN\n B := 2;\n"
                             "END_DATA_BLOCK\n";
    for (const bool carry : {false, true}) {
        Options options;
        options.carryArraysAndStructures = carry;
        const Report report = analyse(splitLines(text), options);
        ASSERT_EQ(report.blocks.size(), 3u);
        std::vector<std::string> kept;
        for (const BlockReport& block : report.blocks) {
            EXPECT_EQ(block.kept.size(), block.keptCounts.total);
            for (const KeptAssignment& assignment : block.kept) {
                kept.push_back(std::to_string(assignment.line) + " " + describe(assignment));
            }
        }
        EXPECT_EQ(kept, (std::vector<std::string>{
                            "4 Setpoint: kept as declared (in a block copied unchanged: no "
                            "declaration section)",
                            "5 Mode: kept as declared (in a block copied unchanged: no declaration "
                            "section)",
                            "5 Tab[1]: kept as declared (in a block copied unchanged: no "
                            "declaration section)",
                            "7 Broken 5: kept as declared (in a block copied unchanged: no "
                            "declaration section)",
                            "13 A: kept as declared (in a block copied unchanged: the STRUCT "
                            "section does not close)",
                        }));
        EXPECT_EQ(summaryLine(report),
                  "3 data blocks: 1 value applied; 5 assignments kept as declared (5 in blocks "
                  "copied unchanged); 2 blocks copied unchanged");
        // Counted alike when they are not listed.
        Options counting = options;
        counting.listKept = false;
        Report counted;
        processText(text, &counted, counting);
        EXPECT_EQ(summaryLine(counted), summaryLine(report));
        EXPECT_TRUE(counted.blocks[0].kept.empty());
    }
}

// What each block of a text holds: name, outcome and the line where it was decided.
std::vector<std::string> blocksOf(std::string_view text) {
    expectInvariants(text);
    std::vector<std::string> blocks;
    for (const BlockReport& block : analyse(splitLines(text)).blocks) {
        blocks.push_back(std::to_string(block.firstLine) + " " + block.name + ": " +
                         std::string(describe(block.outcome)) + " (" +
                         std::to_string(block.outcomeLine) + ")");
    }
    return blocks;
}

TEST(Report, FindsEveryBlockAndNoOther) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> blocks;
    };
    const std::string good = "DATA_BLOCK DB 1\n STRUCT\n A : INT;\n END_STRUCT;\nBEGIN\n A := 1;\n"
                             "END_DATA_BLOCK\n";
    const Case cases[] = {
        // Two exports joined with cat, each with its byte order mark.
        {"ByteOrderMarkBeforeALaterBlock",
         "\xEF\xBB\xBF" + good + "\xEF\xBB\xBF" + good,
         {"1 DB 1: processed (7)", "8 DB 1: processed (14)"}},
        // Header lines are header lines after the instance's type too.
        {"HeaderTextAfterTheInstanceLine",
         "DATA_BLOCK DB 9\nFB 1\nTITLE = copy of DATA_BLOCK DB 3\nAUTHOR : DATA_BLOCK\nBEGIN\n"
         "   A := 1;\nEND_DATA_BLOCK\n",
         {"1 DB 9: no declaration section (2)"}},
        {"FunctionBlockEndsAnUnfinishedBlock",
         "DATA_BLOCK DB 1\n STRUCT\n A : INT;\n END_STRUCT;\nBEGIN\n A := 1;\n"
         "FUNCTION_BLOCK FB 1\nVAR\n X : INT;\nEND_VAR\nBEGIN\nEND_FUNCTION_BLOCK\n" +
             good,
         {"1 DB 1: the assignment section does not reach END_DATA_BLOCK (7)",
          "13 DB 1: processed (19)"}},
        {"LowerCaseHeaderWordsHoldFreeText",
         "data_block db 3\ntitle = no BEGIN here, no STRUCT\nversion : 0.1\nstruct\n a : int;\n"
         "end_struct;\nbegin\n a := 1;\nend_data_block\n",
         {"1 db 3: processed (9)"}},
        // Outside the blocks a DATA_BLOCK starts one after other text on its line too, and
        // a title there names one without starting it.
        {"BlockAfterOtherTextOnItsLine",
         "FUNCTION FC 1 : VOID\nTITLE = copy of DATA_BLOCK DB 5\nBEGIN\nEND_FUNCTION " + good,
         {"4 DB 1: processed (10)"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(blocksOf(c.text), c.blocks) << c.name;
    }
}

TEST(Report, ShowsControlBytesOfNamesEscaped) {
    const std::string text = "DATA_BLOCK \"A\0B\tC\"\n STRUCT\n X : INT;\n END_STRUCT;\n"
                             "BEGIN\n \"x\x01y\" := 1;\nEND_DATA_BLOCK\n"s;
    expectInvariants(text);
    const Report report = analyse(splitLines(text));
    ASSERT_EQ(report.blocks.size(), 1u);
    EXPECT_EQ(report.blocks[0].name, std::string("\"A\0B\tC\"", 7));
    EXPECT_EQ(summaryLine(report), "\"A\\x00B\\x09C\": 0 values applied; 1 assignment kept as "
                                   "declared (1 without declaration)");
    ASSERT_EQ(report.blocks[0].kept.size(), 1u);
    EXPECT_EQ(describe(report.blocks[0].kept[0]),
              "\"x\\x01y\": kept as declared (no top-level declaration of that name)");
}

TEST(Report, EveryReasonAndFormHasItsWording) {
    for (KeptReason reason :
         {KeptReason::ArrayElement, KeptReason::StructureMember, KeptReason::NoDeclaration,
          KeptReason::ExcludedDeclaration, KeptReason::ValueSpansLines, KeptReason::NotAnAssignment,
          KeptReason::DuplicateDeclaration, KeptReason::InBrokenStatement, KeptReason::NoMember,
          KeptReason::ElementMissing, KeptReason::IndexOutOfBounds, KeptReason::UnreadableBounds,
          KeptReason::ArrayOfStructures, KeptReason::UdtMember, KeptReason::ArrayKeptWhole,
          KeptReason::ReversedBounds}) {
        EXPECT_NE(describe(reason), "?") << static_cast<int>(reason);
        KeptAssignment kept;
        kept.reason = reason;
        Report report;
        report.blocks.push_back({});
        report.blocks[0].name = "DB 1";
        report.blocks[0].kept.push_back(kept);
        report.blocks[0].keptCounts.add(reason);
        EXPECT_EQ(summaryLine(report).find('?'), std::string::npos) << summaryLine(report);
        EXPECT_NE(summaryLine(report).find("1 assignment kept as declared ("), std::string::npos)
            << summaryLine(report);
    }
    for (DeclarationForm form :
         {DeclarationForm::Eligible, DeclarationForm::Array, DeclarationForm::Structure,
          DeclarationForm::OtherType, DeclarationForm::SpansLines, DeclarationForm::SharesLine,
          DeclarationForm::CommentInside, DeclarationForm::StrayText}) {
        EXPECT_NE(describe(form), "?") << static_cast<int>(form);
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
        expectInvariants(c.text);
    }
}

} // namespace
} // namespace datablock

namespace datablock {
namespace {

// A table shows the name in a column of its own and the rest of the line beside it: the
// parts must add up to the lines the filter writes.
TEST(Report, PartsAfterTheNameMakeTheWholeLines) {
    const Report report = analyse(splitLines(std::string(mixedBlock) + "DATA_BLOCK DB 9\nBEGIN\n"));
    ASSERT_EQ(report.blocks.size(), 2u);
    for (const BlockReport& block : report.blocks) {
        EXPECT_EQ(summaryLine(block), shownInReport(block.name) + ": " + outcomeText(block));
        for (const KeptAssignment& kept : block.kept) {
            const std::string target =
                kept.target.empty() ? "statement" : shownInReport(kept.target);
            EXPECT_EQ(describe(kept), target + ": " + keptReasonText(kept));
            EXPECT_TRUE(keptReasonText(kept).starts_with("kept as declared (")) << describe(kept);
        }
    }
    EXPECT_EQ(outcomeText(report.blocks[1]).substr(0, 16), "copied unchanged");
}

} // namespace
} // namespace datablock
