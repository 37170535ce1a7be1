#include "datablock.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace datablock {
namespace {

using testing::expectInvariants;
using testing::readSourceFile;

// Wraps declarations and assignments into a complete data block.
std::string block(std::string_view declarations, std::string_view assignments) {
    return "DATA_BLOCK DB 1\nTITLE =\nVERSION : 0.1\n\n  STRUCT \n" + std::string(declarations) +
           "  END_STRUCT ;\nBEGIN\n" + std::string(assignments) + "END_DATA_BLOCK\n";
}

TEST(AllTypesExample, GivesItsProcessedFormExactly) {
    std::string input = readSourceFile("examples/all_types.awl");
    std::string expected = readSourceFile("datablock/testdata/all_types.processed.awl");
    Report report;
    EXPECT_EQ(processText(input, &report), expected);

    ASSERT_EQ(report.blocks.size(), 1u);
    const BlockReport& db = report.blocks[0];
    EXPECT_EQ(db.name, "DB 1");
    EXPECT_EQ(db.outcome, BlockOutcome::Processed);
    EXPECT_EQ(db.valuesApplied, 17u);

    std::vector<std::size_t> rewrittenLines;
    for (const RewrittenLine& line : report.rewritten) {
        rewrittenLines.push_back(line.index + 1);
    }
    std::vector<std::size_t> expectedLines;
    for (std::size_t line = 7; line <= 20; ++line) {
        expectedLines.push_back(line);
    }
    expectedLines.insert(expectedLines.end(), {28, 29, 30});
    EXPECT_EQ(rewrittenLines, expectedLines);

    EXPECT_EQ(summaryLine(report), "DB 1: 17 values applied; 11 assignments kept as declared "
                                   "(8 array elements, 3 structure members)");
}

TEST(AllTypesExample, ProcessedFormIsAFixedPoint) {
    std::string processed = readSourceFile("datablock/testdata/all_types.processed.awl");
    EXPECT_EQ(processText(processed), processed);
}

TEST(Invariants, HoldOverEveryFixture) {
    for (const char* file : {"examples/all_types.awl", "examples/conveyor.awl",
                             "datablock/testdata/all_types.processed.awl"}) {
        SCOPED_TRACE(file);
        expectInvariants(readSourceFile(file));
    }
}

TEST(Lines, ProcessKeepsLineCountAndEndings) {
    std::string input = "DATA_BLOCK DB 1\r\n  STRUCT\r\n   A : INT;\t//a\r\n  END_STRUCT;\r\n"
                        "BEGIN\r\n   A := 5;\r\nEND_DATA_BLOCK";
    std::vector<std::string_view> lines = splitLines(input);
    std::vector<std::string> out = process(lines);
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[2], "   A : INT := 5; \t//a\r");
    EXPECT_EQ(out[6], "END_DATA_BLOCK");
}

TEST(Lines, SplitAndJoinRestoreTheText) {
    for (std::string_view text : {"", "\n", "a", "a\n", "a\r\nb", "\n\nx\n\n"}) {
        std::vector<std::string_view> lines = splitLines(text);
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            joined += (i ? "\n" : "") + std::string(lines[i]);
        }
        EXPECT_EQ(joined, text);
        EXPECT_EQ(processText(text), text);
    }
}

// One small input per rule, with the output it must give. Lines that must not change are
// written the same on both sides.
struct Case {
    const char* name;
    std::string input;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Rules : public ::testing::TestWithParam<Case> {};

TEST_P(Rules, GiveTheExpectedText) {
    const Case& c = GetParam();
    EXPECT_EQ(processText(c.input), c.expected);
    expectInvariants(c.input);
}

const Case ruleCases[] = {
    // Scope: several blocks, each taking values from its own BEGIN section only.
    {"BlocksAreIndependent",
     block("   A : INT ;\n", "   A := 1;\n") +
         block("   A : INT ;\n   B : INT ;\n", "   B := 2;\n"),
     block("   A : INT := 1; \n", "   A := 1;\n") +
         block("   A : INT ;\n   B : INT := 2; \n", "   B := 2;\n")},
    {"CodeOutsideDataBlocksIsUntouched",
     "FUNCTION_BLOCK FB 1\nVAR\n  A : INT ;\nEND_VAR\nBEGIN\n  A := 1;\nEND_FUNCTION_BLOCK\n",
     "FUNCTION_BLOCK FB 1\nVAR\n  A : INT ;\nEND_VAR\nBEGIN\n  A := 1;\nEND_FUNCTION_BLOCK\n"},
    {"TypeBeforeTheBlockIsUntouched",
     "TYPE UDT 5\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\nEND_TYPE\n" +
         block("   A : INT ;\n", "   A := 3;\n"),
     "TYPE UDT 5\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\nEND_TYPE\n" +
         block("   A : INT := 3; \n", "   A := 3;\n")},

    // Keywords in any case, never inside strings, quoted names, comments or attributes.
    {"KeywordsInAnyCase",
     "data_block db 1\n  Struct\n   A : int ;\n  end_struct ;\nbegin\n   a := 7;\nEnd_Data_Block\n",
     "data_block db 1\n  Struct\n   A : int := 7; \n  end_struct ;\nbegin\n   a := "
     "7;\nEnd_Data_Block\n"},
    {"KeywordsInCommentsAndStringsAreText",
     block("   A : INT ;\t// END_STRUCT BEGIN\n   (* END_STRUCT\n   BEGIN *)\n   B : CHAR ;\n",
           "   B := ';'; // END_DATA_BLOCK\n   A := 1;\n"),
     block("   A : INT := 1; \t// END_STRUCT BEGIN\n   (* END_STRUCT\n   BEGIN *)\n"
           "   B : CHAR := ';'; \n",
           "   B := ';'; // END_DATA_BLOCK\n   A := 1;\n")},
    {"AttributeBlockIsKept",
     block("   A  { S7_m_c  := 'a  b'; X := '}' } : INT ;\n", "   A := 4;\n"),
     block("   A { S7_m_c := 'a  b'; X := '}' } : INT := 4; \n", "   A := 4;\n")},
    {"HeaderLinesHoldFreeText",
     "DATA_BLOCK DB 2\nTITLE = STRUCT BEGIN 'x\nAUTHOR : END_DATA_BLOCK\nNAME : (*\nVERSION : 0.1\n"
     "  STRUCT\n   Name : INT ;\n   Title : BOOL ;\n  END_STRUCT ;\nBEGIN\n   Name := 9;\n"
     "   Title := TRUE;\nEND_DATA_BLOCK\n",
     "DATA_BLOCK DB 2\nTITLE = STRUCT BEGIN 'x\nAUTHOR : END_DATA_BLOCK\nNAME : (*\nVERSION : 0.1\n"
     "  STRUCT\n   Name : INT := 9; \n   Title : BOOL := TRUE; \n  END_STRUCT ;\nBEGIN\n"
     "   Name := 9;\n   Title := TRUE;\nEND_DATA_BLOCK\n"},

    // Strings: $ escapes, and an unclosed quote ends at the end of its line.
    {"DollarEscapesInStrings",
     block("   S : STRING [10] ;\n   C : CHAR ;\n", "   S := 'it$'s; $$5';\n   C := '$'';\n"),
     block("   S : STRING [10] := 'it$'s; $$5'; \n   C : CHAR := '$''; \n",
           "   S := 'it$'s; $$5';\n   C := '$'';\n")},
    {"UnclosedQuoteEndsAtEndOfLine",
     block("   X : 'INT ;\n   B : INT ;\n   C : INT ;\n", "   B := 2;\n   C := 3;\n"),
     block("   X : 'INT ;\n   B : INT ;\n   C : INT := 3; \n", "   B := 2;\n   C := 3;\n")},

    // Which declarations take a value.
    {"EveryElementaryTypeAndString",
     block("   A : BOOL;\n   B : BYTE;\n   C : WORD;\n   D : DWORD;\n   E : INT;\n   F : DINT;\n"
           "   G : REAL;\n   H : S5TIME;\n   I : TIME;\n   J : DATE;\n   K : TOD;\n"
           "   L : TIME_OF_DAY;\n   M : CHAR;\n   N : DT;\n   O : DATE_AND_TIME;\n"
           "   P : STRING;\n   Q : STRING[8];\n",
           "   A := 1; B := 1; C := 1; D := 1; E := 1; F := 1; G := 1; H := 1; I := 1;\n"
           "   J := 1; K := 1; L := 1; M := 1; N := 1; O := 1; P := 1; Q := 1;\n"),
     block("   A : BOOL := 1; \n   B : BYTE := 1; \n   C : WORD := 1; \n   D : DWORD := 1; \n"
           "   E : INT := 1; \n   F : DINT := 1; \n   G : REAL := 1; \n   H : S5TIME := 1; \n"
           "   I : TIME := 1; \n   J : DATE := 1; \n   K : TOD := 1; \n"
           "   L : TIME_OF_DAY := 1; \n   M : CHAR := 1; \n   N : DT := 1; \n"
           "   O : DATE_AND_TIME := 1; \n   P : STRING := 1; \n   Q : STRING[8] := 1; \n",
           "   A := 1; B := 1; C := 1; D := 1; E := 1; F := 1; G := 1; H := 1; I := 1;\n"
           "   J := 1; K := 1; L := 1; M := 1; N := 1; O := 1; P := 1; Q := 1;\n")},
    {"NamesCompareWithoutCase", block("   MotorSpeed : INT ;\n", "   MOTORSPEED := 3;\n"),
     block("   MotorSpeed : INT := 3; \n", "   MOTORSPEED := 3;\n")},
    {"NestedMemberOfSameNameIsToldApart",
     block("   R : STRUCT\n    A : INT ;\n   END_STRUCT ;\n   A : INT ;\n",
           "   R.A := 1;\n   A := 2;\n"),
     block("   R : STRUCT\n    A : INT ;\n   END_STRUCT ;\n   A : INT := 2; \n",
           "   R.A := 1;\n   A := 2;\n")},
    {"OnlyTheTopLevelTakesValues",
     block("   R : STRUCT\n    A : INT ;\n    S : STRUCT\n     B : INT ;\n    END_STRUCT ;\n"
           "   END_STRUCT ;\n",
           "   A := 1;\n   B := 2;\n   R.S.B := 3;\n"),
     block("   R : STRUCT\n    A : INT ;\n    S : STRUCT\n     B : INT ;\n    END_STRUCT ;\n"
           "   END_STRUCT ;\n",
           "   A := 1;\n   B := 2;\n   R.S.B := 3;\n")},
    // A STRUCT without a name declares no member: what it holds takes no value, and its
    // END_STRUCT closes only it.
    {"StructureWithoutANameHoldsNoMembers",
     block("   STRUCT\n    A : INT ;\n   END_STRUCT ;\n   B : INT ;\n", "   A := 1;\n   B := 2;\n"),
     block("   STRUCT\n    A : INT ;\n   END_STRUCT ;\n   B : INT := 2; \n",
           "   A := 1;\n   B := 2;\n")},
    {"DeclarationOverLinesIsKept",
     block("   A :\n   INT ;\n   B : INT\n   ;\n", "   A := 1;\n   B := 2;\n"),
     block("   A :\n   INT ;\n   B : INT\n   ;\n", "   A := 1;\n   B := 2;\n")},
    {"TextAroundTheDeclarationKeepsIt",
     block("   A : INT ; B : INT ;\n   C : INT ; (* c *) E : INT ;\n   D : INT ;\t// d\r\n",
           "   A := 1;\n   B := 2;\n   C := 3;\n   D := 4;\n"),
     block("   A : INT ; B : INT ;\n   C : INT ; (* c *) E : INT ;\n   D : INT := 4; \t// d\r\n",
           "   A := 1;\n   B := 2;\n   C := 3;\n   D := 4;\n")},
    // A (* *) comment that closes on the line after the ";" is like a // comment; one that
    // runs on to the next line is not.
    {"CommentAfterTheSemicolon",
     block("   A : INT ; (* after *)\n   B : INT ;\t(* b *) // more\n   C : INT ; (* runs\n"
           "   on *)\n",
           "   A := 1;\n   B := 2;\n   C := 3;\n"),
     block(
         "   A : INT := 1; (* after *)\n   B : INT := 2; \t(* b *) // more\n   C : INT ; (* runs\n"
         "   on *)\n",
         "   A := 1;\n   B := 2;\n   C := 3;\n")},
    // Plain lines one after the other are read on from the bytes: past blank lines, a byte
    // order mark and comment lines, stopping at a comment before a name and at a keyword.
    {"PlainDeclarationsLineAfterLine",
     block("   A : INT ;\n\n   B : INT ;\n\xEF\xBB\xBF   C : INT ;\n   // note\n   D : INT ;\n"
           "   Retain : INT ;\n   (* h *) H : INT ;\n   S : STRUCT\n    E : INT ;\n"
           "   END_STRUCT ;\n   F : INT ;\n",
           "   A := 1;\n   B := 2;\n   C := 3;\n   D := 4;\n   Retain := 5;\n   H := 8;\n"
           "   S.E := 6;\n   F := 7;\n"),
     block("   A : INT := 1; \n\n   B : INT := 2; \n\xEF\xBB\xBF   C : INT := 3; \n   // note\n"
           "   D : INT := 4; \n   Retain : INT := 5; \n   (* h *) H : INT ;\n   S : STRUCT\n"
           "    E : INT ;\n   END_STRUCT ;\n   F : INT := 7; \n",
           "   A := 1;\n   B := 2;\n   C := 3;\n   D := 4;\n   Retain := 5;\n   H := 8;\n"
           "   S.E := 6;\n   F := 7;\n")},
    {"TightDeclarationAndAssignment", block("A:INT;\nB:STRING[2];\n", "A:=1;B:='x';\n"),
     block("A:INT := 1; \nB:STRING[2] := 'x'; \n", "A:=1;B:='x';\n")},
    {"OtherTypesAreKept",
     block("   A : \"Motor\" ;\n   B : UDT 7 ;\n   C : POINTER ;\n   D : FB 2 ;\n   E : ARRAY "
           "[1..2] OF INT ;\n",
           "   A := 1;\n   B := 1;\n   C := 1;\n   D := 1;\n   E := 1;\n"),
     block("   A : \"Motor\" ;\n   B : UDT 7 ;\n   C : POINTER ;\n   D : FB 2 ;\n   E : ARRAY "
           "[1..2] OF INT ;\n",
           "   A := 1;\n   B := 1;\n   C := 1;\n   D := 1;\n   E := 1;\n")},

    // Arrays, their element-type and initial-value lines, and structures are copied.
    {"ArrayContinuationIsNoDeclaration",
     block("   IP : ARRAY [1..4] OF\n   BYTE  := B#16#C0, B#16#A8;\t\n   Mask : BYTE ;\n",
           "   IP[1] := B#16#C0;\n   Mask := 5;\n"),
     block("   IP : ARRAY [1..4] OF\n   BYTE  := B#16#C0, B#16#A8;\t\n   Mask : BYTE := 5; \n",
           "   IP[1] := B#16#C0;\n   Mask := 5;\n")},
    {"ArrayOfStructIsSkippedWhole",
     block("   T : ARRAY [1..2] OF STRUCT\n    A : INT ;\n   END_STRUCT ;\n   A : INT ;\n",
           "   T[1].A := 1;\n   A := 2;\n"),
     block("   T : ARRAY [1..2] OF STRUCT\n    A : INT ;\n   END_STRUCT ;\n   A : INT := 2; \n",
           "   T[1].A := 1;\n   A := 2;\n")},

    {"CommentInsideADeclarationKeepsIt",
     block("   A : INT (* rpm *) ;\n   B (* b *) : INT := 1;\n   (* c *) C : INT ;\n",
           "   A := 1;\n   B := 2;\n   C := 3;\n"),
     block("   A : INT (* rpm *) ;\n   B (* b *) : INT := 1;\n   (* c *) C : INT ;\n",
           "   A := 1;\n   B := 2;\n   C := 3;\n")},
    {"ParenStarParenOpensAComment",
     block("   A : INT ;\n   (*) B : INT ;\n   C : INT ; *)\n   D : INT ;\n",
           "   A := 1;\n   B := 2;\n   C := 3;\n   D := 4;\n"),
     block("   A : INT := 1; \n   (*) B : INT ;\n   C : INT ; *)\n   D : INT := 4; \n",
           "   A := 1;\n   B := 2;\n   C := 3;\n   D := 4;\n")},
    {"ByteOrderMarkBeforeTheFirstBlock", "\xEF\xBB\xBF" + block("   A : INT ;\n", "   A := 1;\n"),
     "\xEF\xBB\xBF" + block("   A : INT := 1; \n", "   A := 1;\n")},

    {"ByteOrderMarkBeforeALaterBlock",
     "\xEF\xBB\xBF" + block("   A : INT ;\n", "   A := 1;\n") + "\xEF\xBB\xBF" +
         block("   A : INT ;\n", "   A := 2;\n"),
     "\xEF\xBB\xBF" + block("   A : INT := 1; \n", "   A := 1;\n") + "\xEF\xBB\xBF" +
         block("   A : INT := 2; \n", "   A := 2;\n")},

    // TIA Portal's declaration section: VAR ... END_VAR, types in mixed case, Struct nested.
    {"TiaVarSection",
     "DATA_BLOCK \"DB_Line\"\n{ S7_Optimized_Access := 'FALSE' }\nVERSION : 0.1\nNON_RETAIN\n"
     "   VAR\n      Speed : Int;\n      Motor : Struct\n         Speed : Int;\n"
     "         Enable : Bool;\n      END_STRUCT;\n      Enable : Bool;\n   END_VAR\n"
     "BEGIN\n   Speed := 7;\n   Motor.Speed := 5;\n   Enable := TRUE;\nEND_DATA_BLOCK\n",
     "DATA_BLOCK \"DB_Line\"\n{ S7_Optimized_Access := 'FALSE' }\nVERSION : 0.1\nNON_RETAIN\n"
     "   VAR\n      Speed : Int := 7; \n      Motor : Struct\n         Speed : Int;\n"
     "         Enable : Bool;\n      END_STRUCT;\n      Enable : Bool := TRUE; \n   END_VAR\n"
     "BEGIN\n   Speed := 7;\n   Motor.Speed := 5;\n   Enable := TRUE;\nEND_DATA_BLOCK\n"},
    {"SeveralVarSections",
     "DATA_BLOCK \"DB_R\"\n   VAR\n      A : Int;\n   END_VAR\n   VAR RETAIN\n"
     "      B : Real;\n      A : Int;\n   END_VAR\nBEGIN\n   A := 1;\n   B := 2.0;\n"
     "END_DATA_BLOCK\n",
     "DATA_BLOCK \"DB_R\"\n   VAR\n      A : Int;\n   END_VAR\n   VAR RETAIN\n"
     "      B : Real := 2.0; \n      A : Int;\n   END_VAR\nBEGIN\n   A := 1;\n   B := 2.0;\n"
     "END_DATA_BLOCK\n"},

    // A name declared twice: the compiler rejects it, and which one is meant is not known.
    {"NameDeclaredTwiceTakesNoValue",
     block("   A : INT ;\n   B : INT ;\n   a : REAL ;\n", "   A := 1;\n   B := 2;\n"),
     block("   A : INT ;\n   B : INT := 2; \n   a : REAL ;\n", "   A := 1;\n   B := 2;\n")},
    // Assigned in the order they are declared, the second declaration of a name is not taken
    // for the member that follows the one assigned before it.
    {"NameDeclaredTwiceAssignedInDeclarationOrder",
     block("   A : INT ;\n   B : INT ;\n   A : INT ;\n   C : INT ;\n",
           "   A := 1;\n   B := 2;\n   A := 3;\n   C := 4;\n"),
     block("   A : INT ;\n   B : INT := 2; \n   A : INT ;\n   C : INT := 4; \n",
           "   A := 1;\n   B := 2;\n   A := 3;\n   C := 4;\n")},
    // Quotes only let a name hold other characters: "Speed" and Speed are one member.
    {"QuotedNames",
     block("   \"Set-Point\" : INT ;\n   Speed : INT ;\n   \"Motor 1\" : STRUCT\n"
           "    Speed : INT ;\n   END_STRUCT ;\n",
           "   \"Set-Point\" := 3;\n   \"Speed\" := 4;\n   \"Motor 1\".Speed := 5;\n"),
     block("   \"Set-Point\" : INT := 3; \n   Speed : INT := 4; \n   \"Motor 1\" : STRUCT\n"
           "    Speed : INT ;\n   END_STRUCT ;\n",
           "   \"Set-Point\" := 3;\n   \"Speed\" := 4;\n   \"Motor 1\".Speed := 5;\n")},
    // An unclosed quote runs to the end of its line, and its statement takes in the next one.
    {"StatementSwallowedByABrokenOne",
     block("   S : STRING [8] ;\n   T : INT ;\n   U : INT ;\n",
           "   S := 'abc;\n   T := 2;\n   U := 3;\n"),
     block("   S : STRING [8] ;\n   T : INT ;\n   U : INT := 3; \n",
           "   S := 'abc;\n   T := 2;\n   U := 3;\n")},
    // "1, 2" is a list: no member of elementary type takes it.
    {"ValueWithACommaIsNotApplied",
     block("   A : INT ;\n   B : CHAR ;\n", "   A := 1, 2;\n   B := ',';\n"),
     block("   A : INT ;\n   B : CHAR := ','; \n", "   A := 1, 2;\n   B := ',';\n")},
    // B#( ) is STEP 7's byte list for WORD and DWORD: its commas belong to one value, read
    // straight from the bytes or, after a comment, through tokens.
    {"ByteListLiterals",
     block("   W : WORD ;\n   D : DWORD ;\n   L : WORD ;\n   E : WORD ;\n",
           "   W := B#(1, 2);\n   D := b#(1,2,3,4) ;\n   L := (* by tokens *) B#(16, 255);\n"
           "   E := B#( 0 , 0 ) (* by tokens *);\n"),
     block("   W : WORD := B#(1, 2); \n   D : DWORD := b#(1,2,3,4); \n   L : WORD := B#(16, 255); "
           "\n   E : WORD := B#( 0 , 0 ); \n",
           "   W := B#(1, 2);\n   D := b#(1,2,3,4) ;\n   L := (* by tokens *) B#(16, 255);\n"
           "   E := B#( 0 , 0 ) (* by tokens *);\n")},
    // A comma outside B#( ), or in brackets that are no byte list, makes a list.
    {"CommaOutsideAByteListIsAList",
     block("   A : WORD ;\n   B : WORD ;\n   C : WORD ;\n   D : WORD ;\n   E : WORD ;\n",
           "   A := B#(1, 2), 3;\n   B := (1, 2);\n   C := B#(1, 2;\n   D := XB#(1, 2);\n"
           "   E := B #(1, 2);\n"),
     block("   A : WORD ;\n   B : WORD ;\n   C : WORD ;\n   D : WORD ;\n   E : WORD ;\n",
           "   A := B#(1, 2), 3;\n   B := (1, 2);\n   C := B#(1, 2;\n   D := XB#(1, 2);\n"
           "   E := B #(1, 2);\n")},
    // Targets of every shape, read the same whether straight from the bytes or as tokens.
    {"TargetsOfEveryShape",
     block("   A : INT ;\n   B : INT ;\n",
           "   S.A[1][2] := 1;\n   A[1].B[2] := 2;\n   R [ - 1 ] . X := 3;\n   T[1a] := 4;\n"
           "   U.Begin := 5;\n   V := 'a;b' ;\n   A := 6 ;   B:=7;\n"),
     block("   A : INT := 6; \n   B : INT := 7; \n",
           "   S.A[1][2] := 1;\n   A[1].B[2] := 2;\n   R [ - 1 ] . X := 3;\n   T[1a] := 4;\n"
           "   U.Begin := 5;\n   V := 'a;b' ;\n   A := 6 ;   B:=7;\n")},
    // A byte order mark at a line's start is read past, also inside BEGIN, where joined
    // exports can bring one; elsewhere on a line it is part of the name.
    {"ByteOrderMarkBeforeAnAssignment",
     block("   A : INT ;\n   B : INT ;\n   C : INT ;\n", "   A := 1;\n\xEF\xBB\xBF"
                                                         "B := 2;\n   A := 3; \xEF\xBB\xBF"
                                                         "C := 4;\n"),
     block("   A : INT := 3; \n   B : INT := 2; \n   C : INT ;\n",
           "   A := 1;\n\xEF\xBB\xBF"
           "B := 2;\n   A := 3; \xEF\xBB\xBF"
           "C := 4;\n")},
    // RETAIN, NON_RETAIN and CONSTANT qualify VAR only on VAR's own line; on the next they
    // are members' names.
    {"QualifierOnlyOnVarsOwnLine",
     "DATA_BLOCK \"DB_Q\"\n   VAR RETAIN\n      Retain : Int;\n      Constant : Bool;\n"
     "   END_VAR\nBEGIN\n   Retain := 3;\n   Constant := TRUE;\nEND_DATA_BLOCK\n",
     "DATA_BLOCK \"DB_Q\"\n   VAR RETAIN\n      Retain : Int := 3; \n      Constant : Bool := "
     "TRUE; \n"
     "   END_VAR\nBEGIN\n   Retain := 3;\n   Constant := TRUE;\nEND_DATA_BLOCK\n"},
    // Section keywords are never written into a declaration.
    {"SectionKeywordIsNoValue",
     block("   A : INT ;\n   B : INT ;\n", "   A := VAR;\n   B := END_VAR;\n"),
     block("   A : INT ;\n   B : INT ;\n", "   A := VAR;\n   B := END_VAR;\n")},
    // Text after the type that is no initial value keeps the declaration, the text and all.
    {"StrayTextAfterTheTypeKeepsTheDeclaration", block("   A : INT 5;\n", "   A := 7;\n"),
     block("   A : INT 5;\n", "   A := 7;\n")},
    // What the plain-statement reader must leave to the tokens: in each, reading on to the
    // first ";" of the line would take a wrong value.
    {"ValuesThePlainReaderLeavesToTheTokens",
     block("   A : INT ;\n   B : INT ;\n   C : INT ;\n   D : INT ;\n   E : INT ;\n   F : INT ;\n",
           "   A := 5 // ; not the end\n   ;\n   B := C := 2;\n   D := \"x;y\";\n"
           "   E := 7 { a; b };\n   F := ;\n"),
     block("   A : INT := 5; \n   B : INT ;\n   C : INT ;\n   D : INT := \"x;y\"; \n"
           "   E : INT := 7 { a; b }; \n   F : INT ;\n",
           "   A := 5 // ; not the end\n   ;\n   B := C := 2;\n   D := \"x;y\";\n"
           "   E := 7 { a; b };\n   F := ;\n")},
    // A keyword or a number is no target, even where a quoted name of those letters is declared.
    {"KeywordOrNumberIsNoTarget",
     block("   \"Of\" : INT ;\n   \"1A\" : INT ;\n", "   OF := 5;\n   1A := 6;\n"),
     block("   \"Of\" : INT ;\n   \"1A\" : INT ;\n", "   OF := 5;\n   1A := 6;\n")},
    // The last assignment wins even when it cannot be read: the earlier value is not meant.
    {"UnreadableLastAssignmentWins", block("   A : INT ;\n", "   A := 1;\n   A := END_STRUCT;\n"),
     block("   A : INT ;\n", "   A := 1;\n   A := END_STRUCT;\n")},

    // Blocks that are copied unchanged.
    {"InstanceBlockIsCopied",
     "DATA_BLOCK DB 3\nTITLE =\n FB 1\nBEGIN\n   A := 1;\nEND_DATA_BLOCK\n",
     "DATA_BLOCK DB 3\nTITLE =\n FB 1\nBEGIN\n   A := 1;\nEND_DATA_BLOCK\n"},
    {"StructNotClosedIsCopied",
     "DATA_BLOCK DB 4\n  STRUCT\n   A : INT ;\nBEGIN\n   A := 1;\nEND_DATA_BLOCK\n",
     "DATA_BLOCK DB 4\n  STRUCT\n   A : INT ;\nBEGIN\n   A := 1;\nEND_DATA_BLOCK\n"},
    {"NoEndIsCopied",
     "DATA_BLOCK DB 5\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\nBEGIN\n   A := 1;\n",
     "DATA_BLOCK DB 5\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\nBEGIN\n   A := 1;\n"},
    {"UnfinishedBlockDoesNotStopTheNext",
     "DATA_BLOCK DB 5\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\nBEGIN\n   A := 1;\n" +
         block("   A : INT ;\n", "   A := 2;\n"),
     "DATA_BLOCK DB 5\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\nBEGIN\n   A := 1;\n" +
         block("   A : INT := 2; \n", "   A := 2;\n")},

    // The assignment section.
    {"AssignmentsInAnyLayout",
     block("   A : INT ;\n   B : INT ;\n   C : REAL ;\n",
           "   A := 1; B :=\n     2\n   ; C\n   := 3.5 ;\n"),
     block("   A : INT := 1; \n   B : INT := 2; \n   C : REAL := 3.5; \n",
           "   A := 1; B :=\n     2\n   ; C\n   := 3.5 ;\n")},
    {"CommentsInTheSectionAreSkipped",
     block("   A : INT ;\n   B : INT ;\n",
           "   // A := 9;\n   (* B := 9; *)\n   A := (* old 4 *) 5; // was 4\n   B := 6 (*;*);\n"),
     block("   A : INT := 5; \n   B : INT := 6; \n",
           "   // A := 9;\n   (* B := 9; *)\n   A := (* old 4 *) 5; // was 4\n   B := 6 (*;*);\n")},
    {"ValueSpanningLinesIsNotApplied", block("   A : STRING [20] ;\n", "   A := 'ab\n   cd';\n"),
     block("   A : STRING [20] ;\n", "   A := 'ab\n   cd';\n")},
    {"StatementWithoutSemicolonIsNotApplied", block("   A : INT ;\n", "   A := 1\n"),
     block("   A : INT ;\n", "   A := 1\n")},
    {"LastAssignmentWins",
     block("   A : INT ;\n   B : INT ;\n",
           "   A := 1;\n   a := 2;\n   B := 3;\n   B := 4\n   + 1;\n"),
     block("   A : INT := 2; \n   B : INT ;\n",
           "   A := 1;\n   a := 2;\n   B := 3;\n   B := 4\n   + 1;\n")},

    // The rewritten line.
    {"BlanksCloseUpButNotInsideQuotes",
     block("   S   :   STRING  [ 5 ]  ;\t // s\n", "   S := 'a   b';\n"),
     block("   S : STRING [ 5 ] := 'a   b'; \t // s\n", "   S := 'a   b';\n")},
    {"ExistingInitialValueIsReplaced",
     block("   Speed : INT  := 20;\t//motor speed\n", "   Speed := 150;\n"),
     block("   Speed : INT := 150; \t//motor speed\n", "   Speed := 150;\n")},
    {"TabsOfIndentationAndCommentStay", block("\tA : INT ;   \t//x\n", "A := 1;\n"),
     block("\tA : INT := 1; \t//x\n", "A := 1;\n")},
    {"NonAsciiBytesPassThrough",
     block("   Drehzahl\xc3\xa4 : INT ;\t// Motor \xe4\xf6\xfc\n   T : STRING [9] ;\n",
           "   DREHZAHL\xc3\xa4 := 1;\n   T := 'Gr\xc3\xbc\xc3\x9f';\n"),
     block("   Drehzahl\xc3\xa4 : INT := 1; \t// Motor \xe4\xf6\xfc\n"
           "   T : STRING [9] := 'Gr\xc3\xbc\xc3\x9f'; \n",
           "   DREHZAHL\xc3\xa4 := 1;\n   T := 'Gr\xc3\xbc\xc3\x9f';\n")},
};

// The same cases with CRLF line ends, as STEP 7 writes them: the carriage return stays at
// the end of each line, rewritten or not.
std::vector<Case> withCrLf(std::span<const Case> cases) {
    const auto convert = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            out += c == '\n' ? "\r\n" : std::string(1, c);
        }
        return out;
    };
    std::vector<Case> converted;
    for (const Case& c : cases) {
        converted.push_back({c.name, convert(c.input), convert(c.expected)});
    }
    return converted;
}

const auto caseName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Lf, Rules, ::testing::ValuesIn(ruleCases), caseName);
INSTANTIATE_TEST_SUITE_P(CrLf, Rules, ::testing::ValuesIn(withCrLf(ruleCases)), caseName);

} // namespace
} // namespace datablock
