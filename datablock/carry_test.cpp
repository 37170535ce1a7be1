// Carrying arrays and nested structures: each rule with its smallest input, the text it
// gives with the option off and on, and what the report says of what stays.

#include "datablock.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace datablock {
namespace {

using testing::expectInvariants;
using testing::readSourceFile;

Options carrying() {
    Options options;
    options.carryArraysAndStructures = true;
    return options;
}

std::string block(std::string_view declarations, std::string_view assignments) {
    return "DATA_BLOCK DB 1\n  STRUCT \n" + std::string(declarations) + "  END_STRUCT ;\nBEGIN\n" +
           std::string(assignments) + "END_DATA_BLOCK\n";
}

// A block as TIA Portal writes it: a VAR section.
std::string tia(std::string_view declarations, std::string_view assignments) {
    return "DATA_BLOCK \"DB_Tia\"\nVERSION : 0.1\nNON_RETAIN\n   VAR\n" +
           std::string(declarations) + "   END_VAR\n\nBEGIN\n" + std::string(assignments) +
           "END_DATA_BLOCK\n";
}

TEST(CarryingAll, TheReferenceTakesItsArrayAndStructureToo) {
    const std::string input = readSourceFile("examples/all_types.awl");
    Report report;
    EXPECT_EQ(processText(input, &report, carrying()),
              readSourceFile("datablock/testdata/all_types.carried.awl"));
    EXPECT_EQ(summaryLine(report), "DB 1: 21 values applied");
    // Without the option the reference output stays exact.
    EXPECT_EQ(processText(input), readSourceFile("datablock/testdata/all_types.processed.awl"));
}

// One input, the text it gives without the option (often the input itself) and with it.
struct Case {
    const char* name;
    std::string input;
    std::string byDefault;
    std::string carried;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class CarryRules : public ::testing::TestWithParam<Case> {};

TEST_P(CarryRules, GiveTheExpectedText) {
    const Case& c = GetParam();
    EXPECT_EQ(processText(c.input), c.byDefault) << "without the option";
    EXPECT_EQ(processText(c.input, nullptr, carrying()), c.carried) << "carrying";
    expectInvariants(c.input);
}

const Case carryCases[] = {
    // Nested structures: members by their path, at any depth, in STRUCT or VAR sections.
    {"NestedMembersByPath",
     block("   Axis : STRUCT\n    Speed : INT ;\t// rpm\n    Drive : STRUCT\n     On : BOOL ;\n"
           "    END_STRUCT ;\n   END_STRUCT ;\n",
           "   AXIS.speed := 150;\n   Axis.Drive.On := TRUE;\n"),
     block("   Axis : STRUCT\n    Speed : INT ;\t// rpm\n    Drive : STRUCT\n     On : BOOL ;\n"
           "    END_STRUCT ;\n   END_STRUCT ;\n",
           "   AXIS.speed := 150;\n   Axis.Drive.On := TRUE;\n"),
     block("   Axis : STRUCT\n    Speed : INT := 150; \t// rpm\n    Drive : STRUCT\n"
           "     On : BOOL := TRUE; \n    END_STRUCT ;\n   END_STRUCT ;\n",
           "   AXIS.speed := 150;\n   Axis.Drive.On := TRUE;\n")},
    {"TopLevelAndNestedMemberOfOneNameStayApart",
     block("   Speed : INT ;\n   Axis : STRUCT\n    Speed : INT ;\n   END_STRUCT ;\n",
           "   Speed := 7;\n   Axis.Speed := 9;\n"),
     block("   Speed : INT := 7; \n   Axis : STRUCT\n    Speed : INT ;\n   END_STRUCT ;\n",
           "   Speed := 7;\n   Axis.Speed := 9;\n"),
     block("   Speed : INT := 7; \n   Axis : STRUCT\n    Speed : INT := 9; \n   END_STRUCT ;\n",
           "   Speed := 7;\n   Axis.Speed := 9;\n")},
    {"VarSection",
     "DATA_BLOCK \"DB_Line\"\nNON_RETAIN\n   VAR\n      Motor : Struct\n         Speed : Int;\n"
     "      END_STRUCT;\n      Zones : Array[1..2] of Int;\n   END_VAR\nBEGIN\n"
     "   Motor.Speed := 5;\n   Zones[1] := 10;\n   Zones[2] := 20;\nEND_DATA_BLOCK\n",
     "DATA_BLOCK \"DB_Line\"\nNON_RETAIN\n   VAR\n      Motor : Struct\n         Speed : Int;\n"
     "      END_STRUCT;\n      Zones : Array[1..2] of Int;\n   END_VAR\nBEGIN\n"
     "   Motor.Speed := 5;\n   Zones[1] := 10;\n   Zones[2] := 20;\nEND_DATA_BLOCK\n",
     "DATA_BLOCK \"DB_Line\"\nNON_RETAIN\n   VAR\n      Motor : Struct\n         Speed : Int := 5; "
     "\n"
     "      END_STRUCT;\n      Zones : Array[1..2] of Int := [10, 20]; \n   END_VAR\nBEGIN\n"
     "   Motor.Speed := 5;\n   Zones[1] := 10;\n   Zones[2] := 20;\nEND_DATA_BLOCK\n"},

    // Arrays: every element assigned gives the list, last index fastest.
    {"TwoDimensionalArray",
     block("   Grid : ARRAY  [1 .. 2, 0 .. 2 ] OF\t// zones\n   INT ;\t\n",
           "   Grid[2, 2] := 6; Grid[1,0] := 1; Grid[1, 1] := 2; Grid[ 1 , 2 ] := 3;\n"
           "   Grid[2,0] := 4; Grid[2,1] := 5;\n"),
     block("   Grid : ARRAY  [1 .. 2, 0 .. 2 ] OF\t// zones\n   INT ;\t\n",
           "   Grid[2, 2] := 6; Grid[1,0] := 1; Grid[1, 1] := 2; Grid[ 1 , 2 ] := 3;\n"
           "   Grid[2,0] := 4; Grid[2,1] := 5;\n"),
     block("   Grid : ARRAY  [1 .. 2, 0 .. 2 ] OF\t// zones\n   INT := 1, 2, 3, 4, 5, 6; \t\n",
           "   Grid[2, 2] := 6; Grid[1,0] := 1; Grid[1, 1] := 2; Grid[ 1 , 2 ] := 3;\n"
           "   Grid[2,0] := 4; Grid[2,1] := 5;\n")},
    // Two arrays assigned in turn, and one whose elements come in reverse.
    {"InterleavedArrays",
     block("   A : ARRAY [1..2] OF INT ;\n   B : ARRAY [1..2] OF BOOL ;\n   C : ARRAY [0..1] OF "
           "INT ;\n",
           "   A[1] := 1; B[1] := TRUE;\n   C[1] := 9; A[2] := 2;\n   B[2] := FALSE; C[0] := 8;\n"),
     block("   A : ARRAY [1..2] OF INT ;\n   B : ARRAY [1..2] OF BOOL ;\n   C : ARRAY [0..1] OF "
           "INT ;\n",
           "   A[1] := 1; B[1] := TRUE;\n   C[1] := 9; A[2] := 2;\n   B[2] := FALSE; C[0] := 8;\n"),
     block(
         "   A : ARRAY [1..2] OF INT := 1, 2; \n   B : ARRAY [1..2] OF BOOL := TRUE, FALSE; \n"
         "   C : ARRAY [0..1] OF INT := 8, 9; \n",
         "   A[1] := 1; B[1] := TRUE;\n   C[1] := 9; A[2] := 2;\n   B[2] := FALSE; C[0] := 8;\n")},
    // The same after a block whose arrays took their values: each block counts and sorts its
    // own arrays' elements.
    {"InterleavedArraysAfterABlockWithArrays",
     block("   T : ARRAY [1..3] OF INT ;\n", "   T[1] := 1;\n   T[2] := 2;\n   T[3] := 3;\n") +
         block("   A : ARRAY [1..2] OF INT ;\n   B : ARRAY [1..2] OF INT ;\n",
               "   A[1] := 4; B[1] := 6;\n   A[2] := 5; B[2] := 7;\n"),
     block("   T : ARRAY [1..3] OF INT ;\n", "   T[1] := 1;\n   T[2] := 2;\n   T[3] := 3;\n") +
         block("   A : ARRAY [1..2] OF INT ;\n   B : ARRAY [1..2] OF INT ;\n",
               "   A[1] := 4; B[1] := 6;\n   A[2] := 5; B[2] := 7;\n"),
     block("   T : ARRAY [1..3] OF INT := 1, 2, 3; \n",
           "   T[1] := 1;\n   T[2] := 2;\n   T[3] := 3;\n") +
         block("   A : ARRAY [1..2] OF INT := 4, 5; \n   B : ARRAY [1..2] OF INT := 6, 7; \n",
               "   A[1] := 4; B[1] := 6;\n   A[2] := 5; B[2] := 7;\n")},
    // Bounds up to the largest 64-bit integer are literals like any other.
    {"BoundsAtTheLargestInteger",
     block("   U : ARRAY [9223372036854775806 .. 9223372036854775807] OF INT ;\n",
           "   U[9223372036854775806] := 5;\n   U[9223372036854775807] := 6;\n"),
     block("   U : ARRAY [9223372036854775806 .. 9223372036854775807] OF INT ;\n",
           "   U[9223372036854775806] := 5;\n   U[9223372036854775807] := 6;\n"),
     block("   U : ARRAY [9223372036854775806 .. 9223372036854775807] OF INT := 5, 6; \n",
           "   U[9223372036854775806] := 5;\n   U[9223372036854775807] := 6;\n")},
    // A path names a member of its own block, whatever the block before named by it.
    {"EachBlockResolvesItsOwnPaths",
     block("   X : INT ;\n   S : STRUCT\n    A : INT ;\n   END_STRUCT ;\n", "   S.A := 1;\n") +
         block("   S : STRUCT\n    A : INT ;\n   END_STRUCT ;\n", "   S.A := 2;\n"),
     block("   X : INT ;\n   S : STRUCT\n    A : INT ;\n   END_STRUCT ;\n", "   S.A := 1;\n") +
         block("   S : STRUCT\n    A : INT ;\n   END_STRUCT ;\n", "   S.A := 2;\n"),
     block("   X : INT ;\n   S : STRUCT\n    A : INT := 1; \n   END_STRUCT ;\n", "   S.A := 1;\n") +
         block("   S : STRUCT\n    A : INT := 2; \n   END_STRUCT ;\n", "   S.A := 2;\n")},
    {"CharArrayWithQuotesAndSemicolons",
     block("   Sep : ARRAY [0 .. 2] OF CHAR ;\n",
           "   Sep[0] := ';'; Sep[1] := '$''; Sep[2] := ' ';\n"),
     block("   Sep : ARRAY [0 .. 2] OF CHAR ;\n",
           "   Sep[0] := ';'; Sep[1] := '$''; Sep[2] := ' ';\n"),
     block("   Sep : ARRAY [0 .. 2] OF CHAR := ';', '$'', ' '; \n",
           "   Sep[0] := ';'; Sep[1] := '$''; Sep[2] := ' ';\n")},
    {"NegativeBoundsAndAnExistingListWithRepetition",
     block("   T : ARRAY  [-1 .. 1 ] OF\n   REAL  := 3 (0.0);\t//old\n",
           "   T[-1] := -1.5;\n   T[0] := 0.0;\n   T[1] := 1.5;\n   T[0] := 0.5;\n"),
     block("   T : ARRAY  [-1 .. 1 ] OF\n   REAL  := 3 (0.0);\t//old\n",
           "   T[-1] := -1.5;\n   T[0] := 0.0;\n   T[1] := 1.5;\n   T[0] := 0.5;\n"),
     block("   T : ARRAY  [-1 .. 1 ] OF\n   REAL := -1.5, 0.5, 1.5; \t//old\n",
           "   T[-1] := -1.5;\n   T[0] := 0.0;\n   T[1] := 1.5;\n   T[0] := 0.5;\n")},
    {"StringArrayInANestedStructure",
     block("   Recipe : STRUCT\n    Names : ARRAY [1..2] OF STRING [8] ;\n   END_STRUCT ;\n",
           "   Recipe.Names[1] := 'Flour';\n   Recipe.Names[2] := 'Salt';\n"),
     block("   Recipe : STRUCT\n    Names : ARRAY [1..2] OF STRING [8] ;\n   END_STRUCT ;\n",
           "   Recipe.Names[1] := 'Flour';\n   Recipe.Names[2] := 'Salt';\n"),
     block("   Recipe : STRUCT\n    Names : ARRAY [1..2] OF STRING [8] := 'Flour', 'Salt'; \n"
           "   END_STRUCT ;\n",
           "   Recipe.Names[1] := 'Flour';\n   Recipe.Names[2] := 'Salt';\n")},

    // TIA Portal reads and writes an array's initial values in brackets; STEP 7 the bare
    // list. A block with a VAR section, or with S7_Optimized_Access in its header, is TIA's.
    {"TiaBlockTakesTheBracketedList",
     tia("      Steps : Array[1..3] of Int;\n",
         "   Steps[1] := 10;\n   Steps[2] := 20;\n   Steps[3] := 30;\n"),
     tia("      Steps : Array[1..3] of Int;\n",
         "   Steps[1] := 10;\n   Steps[2] := 20;\n   Steps[3] := 30;\n"),
     tia("      Steps : Array[1..3] of Int := [10, 20, 30]; \n",
         "   Steps[1] := 10;\n   Steps[2] := 20;\n   Steps[3] := 30;\n")},
    // TIA's repetition, and a bare list a hand put there: the whole list, in brackets.
    {"TiaRepetitionAndBareListGiveWayToTheBracketedList",
     tia("      T : Array[0..3] of Real := [4(0.0)];\n      U : Array[1..2, 1..2] of Bool := "
         "FALSE, FALSE, 2(TRUE);\n",
         "   T[0] := 0.5;\n   T[1] := 1.5;\n   T[2] := 2.5;\n   T[3] := 3.5;\n"
         "   U[1,1] := TRUE;\n   U[1,2] := FALSE;\n   U[2,1] := FALSE;\n   U[2,2] := TRUE;\n"),
     tia("      T : Array[0..3] of Real := [4(0.0)];\n      U : Array[1..2, 1..2] of Bool := "
         "FALSE, FALSE, 2(TRUE);\n",
         "   T[0] := 0.5;\n   T[1] := 1.5;\n   T[2] := 2.5;\n   T[3] := 3.5;\n"
         "   U[1,1] := TRUE;\n   U[1,2] := FALSE;\n   U[2,1] := FALSE;\n   U[2,2] := TRUE;\n"),
     tia("      T : Array[0..3] of Real := [0.5, 1.5, 2.5, 3.5]; \n      U : Array[1..2, 1..2] of "
         "Bool := [TRUE, FALSE, FALSE, TRUE]; \n",
         "   T[0] := 0.5;\n   T[1] := 1.5;\n   T[2] := 2.5;\n   T[3] := 3.5;\n"
         "   U[1,1] := TRUE;\n   U[1,2] := FALSE;\n   U[2,1] := FALSE;\n   U[2,2] := TRUE;\n")},
    // A STEP 7 list whose first value opens with "[" would be read again as TIA's bracketed
    // form: it goes in brackets at once, so that processing the output again keeps it.
    {"ListOpeningWithABracketIsBracketed",
     block("   L : ARRAY [1..2] OF WORD ;\n", "   L[1] := [0] 16;\n   L[2] := W#16#0;\n"),
     block("   L : ARRAY [1..2] OF WORD ;\n", "   L[1] := [0] 16;\n   L[2] := W#16#0;\n"),
     block("   L : ARRAY [1..2] OF WORD := [[0] 16, W#16#0]; \n",
           "   L[1] := [0] 16;\n   L[2] := W#16#0;\n")},
    {"OptimizedAccessInTheHeaderMarksATiaBlock",
     "DATA_BLOCK \"DB_Axis\"\n{ S7_Optimized_Access := 'FALSE' }\nVERSION : 0.1\n  STRUCT\n"
     "   Lim : Array[1..2] of Int;\n   Axis : Struct\n    Pos : Array[0..1] of DInt;\n"
     "   END_STRUCT;\n  END_STRUCT;\nBEGIN\n   Lim[1] := -5;\n   Lim[2] := 5;\n"
     "   Axis.Pos[0] := L#1;\n   Axis.Pos[1] := L#2;\nEND_DATA_BLOCK\n",
     "DATA_BLOCK \"DB_Axis\"\n{ S7_Optimized_Access := 'FALSE' }\nVERSION : 0.1\n  STRUCT\n"
     "   Lim : Array[1..2] of Int;\n   Axis : Struct\n    Pos : Array[0..1] of DInt;\n"
     "   END_STRUCT;\n  END_STRUCT;\nBEGIN\n   Lim[1] := -5;\n   Lim[2] := 5;\n"
     "   Axis.Pos[0] := L#1;\n   Axis.Pos[1] := L#2;\nEND_DATA_BLOCK\n",
     "DATA_BLOCK \"DB_Axis\"\n{ S7_Optimized_Access := 'FALSE' }\nVERSION : 0.1\n  STRUCT\n"
     "   Lim : Array[1..2] of Int := [-5, 5]; \n   Axis : Struct\n"
     "    Pos : Array[0..1] of DInt := [L#1, L#2]; \n"
     "   END_STRUCT;\n  END_STRUCT;\nBEGIN\n   Lim[1] := -5;\n   Lim[2] := 5;\n"
     "   Axis.Pos[0] := L#1;\n   Axis.Pos[1] := L#2;\nEND_DATA_BLOCK\n"},
    // Another attribute, or the word in a comment or the title, is no sign of TIA Portal.
    {"OtherHeaderTextIsNoSignOfTia",
     "DATA_BLOCK DB 3\nTITLE = S7_Optimized_Access\n{ S7_language := '7(1) German' }\n"
     "// S7_Optimized_Access := 'TRUE'\n  STRUCT\n   T : ARRAY [1..2] OF INT ;\n"
     "  END_STRUCT ;\nBEGIN\n   T[1] := 1;\n   T[2] := 2;\nEND_DATA_BLOCK\n",
     "DATA_BLOCK DB 3\nTITLE = S7_Optimized_Access\n{ S7_language := '7(1) German' }\n"
     "// S7_Optimized_Access := 'TRUE'\n  STRUCT\n   T : ARRAY [1..2] OF INT ;\n"
     "  END_STRUCT ;\nBEGIN\n   T[1] := 1;\n   T[2] := 2;\nEND_DATA_BLOCK\n",
     "DATA_BLOCK DB 3\nTITLE = S7_Optimized_Access\n{ S7_language := '7(1) German' }\n"
     "// S7_Optimized_Access := 'TRUE'\n  STRUCT\n   T : ARRAY [1..2] OF INT := 1, 2; \n"
     "  END_STRUCT ;\nBEGIN\n   T[1] := 1;\n   T[2] := 2;\nEND_DATA_BLOCK\n"},
    // A declaration whose own initial value is in brackets keeps them, in any block, also
    // with no blank before its ":=".
    {"OwnBracketsStayInAStep7Block",
     block("   T : ARRAY  [1 .. 2 ] OF\n   INT  := [0, 0];\t//by hand\n   U : ARRAY [1..2] OF INT "
           ":=[2(7)];\n   V : ARRAY [1..2] OF INT:=[0, 0];\n",
           "   T[1] := 5;\n   T[2] := 6;\n   U[1] := 8;\n   U[2] := 9;\n   V[1] := 3;\n"
           "   V[2] := 4;\n"),
     block("   T : ARRAY  [1 .. 2 ] OF\n   INT  := [0, 0];\t//by hand\n   U : ARRAY [1..2] OF INT "
           ":=[2(7)];\n   V : ARRAY [1..2] OF INT:=[0, 0];\n",
           "   T[1] := 5;\n   T[2] := 6;\n   U[1] := 8;\n   U[2] := 9;\n   V[1] := 3;\n"
           "   V[2] := 4;\n"),
     block("   T : ARRAY  [1 .. 2 ] OF\n   INT := [5, 6]; \t//by hand\n   U : ARRAY [1..2] OF INT "
           ":= [8, 9]; \n   V : ARRAY [1..2] OF INT := [3, 4]; \n",
           "   T[1] := 5;\n   T[2] := 6;\n   U[1] := 8;\n   U[2] := 9;\n   V[1] := 3;\n"
           "   V[2] := 4;\n")},
    // Each block in its own form: a TIA block before a STEP 7 block.
    {"EachBlockInItsOwnForm",
     tia("      T : Array[1..2] of Int;\n", "   T[1] := 1;\n   T[2] := 2;\n") +
         block("   T : ARRAY [1..2] OF INT ;\n", "   T[1] := 3;\n   T[2] := 4;\n"),
     tia("      T : Array[1..2] of Int;\n", "   T[1] := 1;\n   T[2] := 2;\n") +
         block("   T : ARRAY [1..2] OF INT ;\n", "   T[1] := 3;\n   T[2] := 4;\n"),
     tia("      T : Array[1..2] of Int := [1, 2]; \n", "   T[1] := 1;\n   T[2] := 2;\n") +
         block("   T : ARRAY [1..2] OF INT := 3, 4; \n", "   T[1] := 3;\n   T[2] := 4;\n")},
    // B#( ) is one WORD or DWORD value, commas and all.
    {"ByteListLiteralsInAList",
     block("   W : ARRAY [1..2] OF WORD ;\n",
           "   W[1] := B#(1, 2);\n   W[2] := (* by tokens *) B#(3, 4);\n"),
     block("   W : ARRAY [1..2] OF WORD ;\n",
           "   W[1] := B#(1, 2);\n   W[2] := (* by tokens *) B#(3, 4);\n"),
     block("   W : ARRAY [1..2] OF WORD := B#(1, 2), B#(3, 4); \n",
           "   W[1] := B#(1, 2);\n   W[2] := (* by tokens *) B#(3, 4);\n")},

    {"ArrayOfOneElement", block("   T : ARRAY [1..1] OF INT ;\n", "   T[1] := 5;\n"),
     block("   T : ARRAY [1..1] OF INT ;\n", "   T[1] := 5;\n"),
     block("   T : ARRAY [1..1] OF INT := 5; \n", "   T[1] := 5;\n")},
    // Each path to its own member, also when the members share their name.
    {"TwoStructuresWithAMemberOfOneName",
     block("   R : STRUCT\n    A : INT ;\n   END_STRUCT ;\n   Q : STRUCT\n    A : INT ;\n"
           "   END_STRUCT ;\n",
           "   R.A := 1;\n   Q.A := 2;\n"),
     block("   R : STRUCT\n    A : INT ;\n   END_STRUCT ;\n   Q : STRUCT\n    A : INT ;\n"
           "   END_STRUCT ;\n",
           "   R.A := 1;\n   Q.A := 2;\n"),
     block("   R : STRUCT\n    A : INT := 1; \n   END_STRUCT ;\n   Q : STRUCT\n    A : INT := 2; \n"
           "   END_STRUCT ;\n",
           "   R.A := 1;\n   Q.A := 2;\n")},
    // "A : INT STRUCT" opens a structure that no declaration owns: nothing in it takes a value.
    {"StructureAfterABrokenDeclaration",
     block("   A : INT STRUCT\n    B : INT ;\n   END_STRUCT ;\n   C : INT ;\n",
           "   A.B := 1;\n   C := 2;\n"),
     block("   A : INT STRUCT\n    B : INT ;\n   END_STRUCT ;\n   C : INT := 2; \n",
           "   A.B := 1;\n   C := 2;\n"),
     block("   A : INT STRUCT\n    B : INT ;\n   END_STRUCT ;\n   C : INT := 2; \n",
           "   A.B := 1;\n   C := 2;\n")},

    // What stays as declared.
    {"PartlyAssignedArray",
     block("   T : ARRAY [1..3] OF INT ;\n", "   T[1] := 1;\n   T[3] := 3;\n"),
     block("   T : ARRAY [1..3] OF INT ;\n", "   T[1] := 1;\n   T[3] := 3;\n"),
     block("   T : ARRAY [1..3] OF INT ;\n", "   T[1] := 1;\n   T[3] := 3;\n")},
    {"ArrayOfStructures",
     block("   Zone : ARRAY [1..2] OF STRUCT\n    T : REAL ;\n   END_STRUCT ;\n",
           "   Zone[1].T := 1.0;\n   Zone[2].T := 2.0;\n"),
     block("   Zone : ARRAY [1..2] OF STRUCT\n    T : REAL ;\n   END_STRUCT ;\n",
           "   Zone[1].T := 1.0;\n   Zone[2].T := 2.0;\n"),
     block("   Zone : ARRAY [1..2] OF STRUCT\n    T : REAL ;\n   END_STRUCT ;\n",
           "   Zone[1].T := 1.0;\n   Zone[2].T := 2.0;\n")},
    {"UdtMembersAndArraysOfUdts",
     block("   Drive : \"UDT_Drive\" ;\n   Drives : ARRAY [1..1] OF \"UDT_Drive\" ;\n",
           "   Drive.Speed := 1;\n   Drives[1].Speed := 2;\n"),
     block("   Drive : \"UDT_Drive\" ;\n   Drives : ARRAY [1..1] OF \"UDT_Drive\" ;\n",
           "   Drive.Speed := 1;\n   Drives[1].Speed := 2;\n"),
     block("   Drive : \"UDT_Drive\" ;\n   Drives : ARRAY [1..1] OF \"UDT_Drive\" ;\n",
           "   Drive.Speed := 1;\n   Drives[1].Speed := 2;\n")},
    {"ElementValueSpanningLinesKeepsTheArray",
     block("   S : ARRAY [1..2] OF INT ;\n", "   S[1] := 1;\n   S[2] := 1\n   + 1;\n"),
     block("   S : ARRAY [1..2] OF INT ;\n", "   S[1] := 1;\n   S[2] := 1\n   + 1;\n"),
     block("   S : ARRAY [1..2] OF INT ;\n", "   S[1] := 1;\n   S[2] := 1\n   + 1;\n")},
    // Only the value counts, wherever the line breaks around it stand.
    {"ElementValueOnTheNextLine",
     block("   S : ARRAY [1..2] OF STRING [9] ;\n", "   S[1] := 'a';\n   S[2] :=\n   'b';\n"),
     block("   S : ARRAY [1..2] OF STRING [9] ;\n", "   S[1] := 'a';\n   S[2] :=\n   'b';\n"),
     block("   S : ARRAY [1..2] OF STRING [9] := 'a', 'b'; \n",
           "   S[1] := 'a';\n   S[2] :=\n   'b';\n")},
    {"ListOverLinesIsKept",
     block("   T : ARRAY [1..2] OF\n   INT := 0,\n   0;\n", "   T[1] := 1;\n   T[2] := 2;\n"),
     block("   T : ARRAY [1..2] OF\n   INT := 0,\n   0;\n", "   T[1] := 1;\n   T[2] := 2;\n"),
     block("   T : ARRAY [1..2] OF\n   INT := 0,\n   0;\n", "   T[1] := 1;\n   T[2] := 2;\n")},
    {"OutOfBoundsAndSymbolicBounds",
     block("   T : ARRAY [1..2] OF INT ;\n   U : ARRAY [1..MAX] OF INT ;\n",
           "   T[1] := 1;\n   T[2] := 2;\n   T[3] := 3;\n   U[1] := 1;\n"),
     block("   T : ARRAY [1..2] OF INT ;\n   U : ARRAY [1..MAX] OF INT ;\n",
           "   T[1] := 1;\n   T[2] := 2;\n   T[3] := 3;\n   U[1] := 1;\n"),
     // T[3] has no place in T: the values may not belong to this declaration at all.
     block("   T : ARRAY [1..2] OF INT ;\n   U : ARRAY [1..MAX] OF INT ;\n",
           "   T[1] := 1;\n   T[2] := 2;\n   T[3] := 3;\n   U[1] := 1;\n")},
    // One sign at most before a bound, and none after it: anything else is an expression.
    {"BoundsWithMoreSignsThanALiteral",
     block("   T : ARRAY [+-1 .. 1] OF INT ;\n   U : ARRAY [1 .. 2 -] OF INT ;\n",
           "   T[-1] := 1;\n   T[0] := 2;\n   T[1] := 3;\n   U[1] := 1;\n   U[2] := 2;\n"),
     block("   T : ARRAY [+-1 .. 1] OF INT ;\n   U : ARRAY [1 .. 2 -] OF INT ;\n",
           "   T[-1] := 1;\n   T[0] := 2;\n   T[1] := 3;\n   U[1] := 1;\n   U[2] := 2;\n"),
     block("   T : ARRAY [+-1 .. 1] OF INT ;\n   U : ARRAY [1 .. 2 -] OF INT ;\n",
           "   T[-1] := 1;\n   T[0] := 2;\n   T[1] := 3;\n   U[1] := 1;\n   U[2] := 2;\n")},
};

INSTANTIATE_TEST_SUITE_P(Cases, CarryRules, ::testing::ValuesIn(carryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reasons, one line each, of what a text keeps as declared when carrying everything.
std::vector<std::string> keptCarrying(std::string_view text) {
    Report report;
    processText(text, &report, carrying());
    std::vector<std::string> kept;
    for (const BlockReport& block : report.blocks) {
        for (const KeptAssignment& assignment : block.kept) {
            kept.push_back(std::to_string(assignment.line) + " " + describe(assignment));
        }
    }
    return kept;
}

TEST(CarryingAll, SaysWhyEachValueStays) {
    const std::string text =
        block("   T : ARRAY [1..3] OF INT ;\n"                                            // 3
              "   U : ARRAY [1..MAX] OF INT ;\n"                                          // 4
              "   Zone : ARRAY [1..2] OF STRUCT\n    X : REAL ;\n   END_STRUCT ;\n"       // 5
              "   Drive : \"UDT_Drive\" ;\n"                                              // 8
              "   S : ARRAY [1..2] OF INT ;\n"                                            // 9
              "   L : ARRAY [1..2] OF\n   INT := 0,\n   0;\n"                             // 10
              "   R : STRUCT\n    A : INT ;\n    B : INT (* b *) ;\n   END_STRUCT ;\n",   // 13
              "   T[1] := 1;\n   T[3] := 3;\n   T[1] := 4;\n"                             // 19-21
              "   T[4] := 4;\n   T[1, 1] := 5;\n"                                         // 22-23
              "   U[1] := 1;\n   Zone[1].X := 1.0;\n   Drive.Speed := 1;\n"               // 24-26
              "   S[1] := 1;\n   S[2] := 1\n   + 1;\n"                                    // 27-29
              "   L[1] := 1;\n   L[2] := 2;\n"                                            // 30-31
              "   R.C := 1;\n   R.B := 2;\n   R := 3;\n   T.A := 1;\n   R.A := 1, 2;\n"); // 32-36
    EXPECT_EQ(
        keptCarrying(text),
        (std::vector<std::string>{
            "20 T[3]: kept as declared (not every element assigned (2 of 3))",
            "21 T[1]: kept as declared (not every element assigned (2 of 3))",
            "22 T[4]: kept as declared (an index outside the array's bounds)",
            "23 T[1, 1]: kept as declared (an index outside the array's bounds)",
            "24 U[1]: kept as declared (the array's bounds are not plain integer literals)",
            "25 Zone[1].X: kept as declared (member of an array of structures)",
            "26 Drive.Speed: kept as declared (member of a member whose type is a UDT)",
            "27 S[1]: kept as declared (another element of the array cannot take its value)",
            "28 S[2]: kept as declared (the value spans lines)",
            "30 L[1]: kept as declared (declared at line 10 as a declaration spread over lines)",
            "31 L[2]: kept as declared (declared at line 10 as a declaration spread over lines)",
            "32 R.C: kept as declared (no declaration of that member or element)",
            "33 R.B: kept as declared (declared at line 15 as a declaration with a comment "
            "between its parts)",
            "34 R: kept as declared (declared at line 13 as a structure)",
            "35 T.A: kept as declared (no declaration of that member or element)",
            "36 R.A: kept as declared (not an assignment of the form target := value;)",
        }));
}

// An element assigned again: the later value is the one that counts, and the earlier
// statement is neither carried nor listed, whether every element is assigned or only some
// (then the array is kept and each element it names is told once). The counts without the
// list say the same.
TEST(CarryingAll, TheLastAssignmentOfAnElementIsTheOneThatCounts) {
    const struct {
        const char* declaration;
        const char* assignments; // from line 6
        const char* declared;    // the declaration as it comes out
        std::vector<std::string> kept;
    } cases[] = {
        {"   T : ARRAY [1..2] OF INT ;\n",
         "   T[1] := 1;\n   T[2] := 2;\n   T[1] := 3;\n",
         "   T : ARRAY [1..2] OF INT := 3, 2; \n",
         {}},
        {"   T : ARRAY [1..4] OF INT ;\n",
         "   T[1] := 1;\n   T[2] := 2;\n   T[1] := 3;\n",
         "   T : ARRAY [1..4] OF INT ;\n",
         {"7 T[2]: kept as declared (not every element assigned (2 of 4))",
          "8 T[1]: kept as declared (not every element assigned (2 of 4))"}},
        {"   T : ARRAY [1..4] OF INT ;\n",
         "   T[3] := 1;\n   T[3] := 2;\n   T[3] := 3;\n   T[4] := 4;\n",
         "   T : ARRAY [1..4] OF INT ;\n",
         {"8 T[3]: kept as declared (not every element assigned (2 of 4))",
          "9 T[4]: kept as declared (not every element assigned (2 of 4))"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignments);
        const std::string text = block(c.declaration, c.assignments);
        const std::string out = processText(text, nullptr, carrying());
        EXPECT_NE(out.find(c.declared), std::string::npos) << out;
        EXPECT_EQ(keptCarrying(text), c.kept);
        Options unlisted = carrying();
        unlisted.listKept = false;
        Report report;
        processText(text, &report, unlisted);
        ASSERT_EQ(report.blocks.size(), 1u);
        EXPECT_EQ(report.blocks[0].keptCounts.total, c.kept.size());
        EXPECT_EQ(report.blocks[0].keptCounts.of(KeptReason::ElementMissing), c.kept.size());
        expectInvariants(text);
    }
}

// Bounds that are not a range of integer literals in every dimension: the array keeps its
// declaration, and each of its assignments says why, however much of it is a range.
TEST(CarryingAll, BoundsThatAreNoRangesOfLiteralsKeepTheArray) {
    for (const char* bounds : {"[1..2, 3]", "[1]", "[1..]", "[..2]", "[1..2,]", "[1..2 3]",
                               "[1..2, 1..2 .. 3]", "[1..2, -]", "[1..2, 1..N]"}) {
        SCOPED_TRACE(bounds);
        const std::string text = block("   A : ARRAY " + std::string(bounds) + " OF INT ;\n",
                                       "   A[1] := 1;\n   A[2] := 2;\n");
        EXPECT_EQ(processText(text, nullptr, carrying()), text);
        const std::string why =
            ": kept as declared (the array's bounds are not plain integer literals)";
        EXPECT_EQ(keptCarrying(text), (std::vector<std::string>{"6 A[1]" + why, "7 A[2]" + why}));
        expectInvariants(text);
    }
}

TEST(CarryingAll, AnElementOutsideTheBoundsKeepsTheWholeArray) {
    const std::string text =
        block("   T : ARRAY [1..2] OF INT ;\n", "   T[1] := 1;\n   T[2] := 2;\n   T[0] := 0;\n");
    EXPECT_EQ(processText(text, nullptr, carrying()), text);
    EXPECT_EQ(keptCarrying(text),
              (std::vector<std::string>{
                  "6 T[1]: kept as declared (another element of the array cannot take its value)",
                  "7 T[2]: kept as declared (another element of the array cannot take its value)",
                  "8 T[0]: kept as declared (an index outside the array's bounds)"}));
}

TEST(CarryingAll, NamesDeclaredTwiceOnThePathTakeNoValue) {
    const std::string text = block("   R : STRUCT\n    A : INT ;\n    A : INT ;\n   END_STRUCT ;\n"
                                   "   Q : STRUCT\n    B : INT ;\n   END_STRUCT ;\n"
                                   "   Q : STRUCT\n    B : INT ;\n   END_STRUCT ;\n",
                                   "   R.A := 1;\n   Q.B := 2;\n");
    EXPECT_EQ(processText(text, nullptr, carrying()), text);
    EXPECT_EQ(keptCarrying(text),
              (std::vector<std::string>{
                  "15 R.A: kept as declared (declared more than once, at lines 4 and 5)",
                  "16 Q.B: kept as declared (declared more than once, at lines 7 and 10)"}));
}

} // namespace
} // namespace datablock
