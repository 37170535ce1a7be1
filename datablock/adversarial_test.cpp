// Hostile and broken input, as a paste can bring it: each case must keep the invariants
// (same line count, untouched lines byte for byte, processing twice changes nothing) and,
// where the rules say what must happen, do exactly that.

#include "datablock.h"
#include "invariants_check.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using datablock::BlockOutcome;
using datablock::Report;
using namespace std::string_literals;

// The exact length is reserved first, so building a text of several megabytes does not reallocate
// on the way.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Comparing the whole list with an expected one checks the number, the order and the bytes of the
// rewritten lines at once, and an empty list shows that no declaration took a value.
std::vector<std::string> rewrittenTexts(const Report& report) {
    std::vector<std::string> texts;
    for (const auto& line : report.rewritten) {
        texts.emplace_back(line.text);
    }
    return texts;
}

// One row of the table. Both members are plain function pointers, so the lambdas in the table must
// capture nothing. The text is built only when its test runs, so the large inputs are not all in
// memory together.
struct Adversary {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    std::string (*make)();
    // What the rules say must come of it, beyond the invariants; null when only those apply.
    void (*expect)(const Report& report);
};

// Each row becomes a test of its own; adding a case needs nothing but a new row.
const Adversary kAdversaries[] = {
    {"TenMegabyteCommentOnARewrittenLine",
     [] {
         // The long comment stands on the very line that is rewritten, so it has to be carried
         // into the new text whole, with the tab in front of it.
         return "DATA_BLOCK DB 1\n  STRUCT \n   Big : INT ;\t//" + repeated("x", 10'000'000) +
                "\n  END_STRUCT ;\nBEGIN\n   Big := 5; \nEND_DATA_BLOCK\n";
     },
     [](const Report& report) {
         // The size is asserted, not just expected, because the next line indexes the first
         // element.
         ASSERT_EQ(report.rewritten.size(), 1u);
         EXPECT_EQ(report.rewritten[0].text, "   Big : INT := 5; \t//" + repeated("x", 10'000'000));
     }},
    {"TenMegabytesOfAssignmentsOnOneLine",
     [] {
         // "A := 1; " is 8 bytes, and 1,250,000 of them make the ten megabytes. The final 7
         // differs from the others so that the result shows which assignment was used.
         return "DATA_BLOCK DB 1\n  STRUCT \n   A : INT ;\n  END_STRUCT ;\nBEGIN\n" +
                repeated("A := 1; ", 1'250'000) + "A := 7; \nEND_DATA_BLOCK\n";
     },
     [](const Report& report) {
         // The last assignment wins.
         EXPECT_EQ(rewrittenTexts(report), std::vector<std::string>{"   A : INT := 7; "});
     }},
    {"TenMegabytesOfBinaryOnOneLine",
     [] {
         std::string text(10'000'000, '\0');
         // A fixed seed gives the same bytes on each run, so a failure can be repeated. The
         // unsigned arithmetic wraps modulo 2^32 by definition.
         std::uint32_t state = 12345;
         for (char& c : text) {
             state = state * 1103515245u + 12345u;
             // The top byte is taken because the low bits of such a generator repeat after short
             // periods. The first state is 3554416254, which gives the byte 0xD3.
             c = static_cast<char>(state >> 24);
             // A newline would split the text; replacing it keeps all ten million bytes on one
             // line.
             if (c == '\n') {
                 c = '\r';
             }
         }
         return text;
     },
     nullptr},
    {"MillionStructOpenings",
     [] {
         // A is declared before the openings and assigned after BEGIN, so it would take 1 if the
         // block were accepted. With a million levels open, code that recursed once per level
         // could run out of stack.
         return "DATA_BLOCK DB 1\n  STRUCT \n   A : INT ;\n" +
                repeated("   S : STRUCT \n", 1'000'000) + "BEGIN\n   A := 1; \nEND_DATA_BLOCK\n";
     },
     [](const Report& report) {
         ASSERT_EQ(report.blocks.size(), 1u);
         // The block is still reported, with the reason it was refused, and none of its lines is
         // touched.
         EXPECT_EQ(report.blocks[0].outcome, BlockOutcome::StructNotClosed);
         EXPECT_TRUE(report.rewritten.empty());
     }},
    {"MillionStructOpeningsOnOneLine",
     [] {
         // The same depth without line breaks: seven megabytes of openings on one line, so that
         // work repeated over the line for each keyword would show.
         return "DATA_BLOCK DB 1\n" + repeated("STRUCT ", 1'000'000) + "\nBEGIN\nEND_DATA_BLOCK\n";
     },
     [](const Report& report) {
         ASSERT_EQ(report.blocks.size(), 1u);
         EXPECT_EQ(report.blocks[0].outcome, BlockOutcome::StructNotClosed);
         EXPECT_TRUE(report.rewritten.empty());
     }},
    {"HundredThousandNestedStructuresClosedAgain",
     [] {
         // With the outer STRUCT there are 100,001 openings. The 100,000 closings before A leave
         // exactly one open, so A is a direct member of the block; a depth count off by one would
         // lose its value.
         return "DATA_BLOCK DB 1\n  STRUCT \n" + repeated("   S : STRUCT \n", 100'000) +
                repeated("   END_STRUCT ;\n", 100'000) +
                "   A : INT ;\n  END_STRUCT ;\nBEGIN\n   A := 4; \nEND_DATA_BLOCK\n";
     },
     [](const Report& report) {
         // The member after the deep nesting is back at the top level.
         EXPECT_EQ(rewrittenTexts(report), std::vector<std::string>{"   A : INT := 4; "});
     }},
    // Time linear in the number of blocks; bench/ times a million of them.
    {"HundredThousandOneLineBlocks",
     [] {
         // The blocks all carry the same name, DB 1, and must still be counted one by one.
         return repeated("DATA_BLOCK DB 1 STRUCT A : INT ; END_STRUCT BEGIN A := 1; "
                         "END_DATA_BLOCK\n",
                         100'000);
     },
     [](const Report& report) {
         // Each block counts, but no declaration stands on a line of its own.
         EXPECT_EQ(report.blocks.size(), 100'000u);
         EXPECT_TRUE(report.rewritten.empty());
     }},
    {"UnclosedStrings",
     [] {
         // The apostrophes in the title and in A's comment must not open strings, or the
         // declarations after them would be lost. The quote before "open" does open one, and
         // nothing closes it.
         return std::string("DATA_BLOCK DB 1\nTITLE = it's\n  STRUCT \n"
                            "   A : STRING  [8 ];\t//don't\n   B : INT ;\n   C : INT ;\n"
                            "  END_STRUCT ;\nBEGIN\n   A := 'open; \n   B := 2; \n   C := 3; \n"
                            "END_DATA_BLOCK\n");
     },
     [](const Report& report) {
         // A's string ends with its line, so its statement runs on to B's ";": unreadable,
         // and B is reported as swallowed by it. C stands alone again.
         EXPECT_EQ(rewrittenTexts(report), std::vector<std::string>{"   C : INT := 3; "});
         ASSERT_EQ(report.blocks.size(), 1u);
         const auto& kept = report.blocks[0].kept;
         ASSERT_EQ(kept.size(), 2u) << datablock::summaryLine(report);
         EXPECT_EQ(kept[0].reason, datablock::KeptReason::NotAnAssignment);
         EXPECT_EQ(kept[0].line, 9u);
         EXPECT_EQ(kept[1].reason, datablock::KeptReason::InBrokenStatement);
         EXPECT_EQ(kept[1].target, "B");
         EXPECT_EQ(kept[1].line, 10u);
         EXPECT_EQ(kept[1].otherLine, 9u);
     }},
    {"UnclosedStringAsAValue",
     [] {
         // Here the quote is the last character of its line and the next line holds just the ";",
         // so the statement ends before B and B keeps its own assignment.
         return std::string("DATA_BLOCK DB 1\n  STRUCT \n   A : WORD ;\t//it's\n"
                            "   B : INT ;\n  END_STRUCT ;\nBEGIN\n   A := '\n   ; \n"
                            "   B := 2; \nEND_DATA_BLOCK\n");
     },
     [](const Report& report) {
         // The string runs on past its line, so the value does too; written into A's
         // declaration it would swallow the comment when the output is read again.
         EXPECT_EQ(rewrittenTexts(report), std::vector<std::string>{"   B : INT := 2; "});
         ASSERT_EQ(report.blocks.size(), 1u);
         ASSERT_EQ(report.blocks[0].kept.size(), 1u);
         EXPECT_EQ(report.blocks[0].kept[0].reason, datablock::KeptReason::ValueSpansLines);
     }},
    {"UnclosedStringsEverywhere",
     [] {
         // Each of the five lines in the piece opens a string that it does not close, and no
         // END_DATA_BLOCK ever comes. Only the invariants are checked.
         return repeated("DATA_BLOCK 'x\n  STRUCT 'y\n   A : INT ;'\nBEGIN '\n A := '1;\n", 50'000);
     },
     nullptr},
    {"QuotedNamesHoldingKeywords",
     [] {
         // The quoted names hold END_DATA_BLOCK and END_STRUCT, and a comment holds "BEGIN". Taken
         // as keywords, they would end the block or its structure before A is reached.
         return std::string("DATA_BLOCK \"END_DATA_BLOCK\"\nTITLE =\n  STRUCT \n"
                            "   M : \"END_STRUCT\";\t//UDT with an odd name\n"
                            "   A : INT ;\t//\"BEGIN\"\n  END_STRUCT ;\nBEGIN\n"
                            "   M.X := 1; \n   A := 2; \nEND_DATA_BLOCK\n");
     },
     [](const Report& report) {
         ASSERT_EQ(report.blocks.size(), 1u);
         // The reported name keeps its quotation marks.
         EXPECT_EQ(report.blocks[0].name, "\"END_DATA_BLOCK\"");
         EXPECT_EQ(report.blocks[0].outcome, BlockOutcome::Processed);
         EXPECT_EQ(rewrittenTexts(report),
                   std::vector<std::string>{"   A : INT := 2; \t//\"BEGIN\""});
     }},
    {"UnclosedQuotedNames",
     [] {
         // The counterpart of UnclosedStringsEverywhere for double quotes: the block name, the
         // declared name and the assigned name each stay open at the end of their line.
         return repeated("DATA_BLOCK \"open\n  STRUCT \n   \"A : INT ;\nBEGIN\n \"A := 1;\n",
                         50'000);
     },
     nullptr},
    {"BlockCommentHidingTheSyntax",
     [] {
         // The three values tell the cases apart: 9 would come from the comment across lines, 8
         // from the one after the assignment, and only 1 from real code.
         return std::string("DATA_BLOCK DB 1\n  STRUCT \n   A : INT ;\t//real\n"
                            "(* END_STRUCT ;\nBEGIN\n   A := 9; \nEND_DATA_BLOCK *)\n"
                            "  END_STRUCT ;\nBEGIN\n   A := 1; (* A := 8; *)\nEND_DATA_BLOCK\n");
     },
     [](const Report& report) {
         EXPECT_EQ(rewrittenTexts(report), std::vector<std::string>{"   A : INT := 1; \t//real"});
     }},
    {"CommentOpeningsInsideStrings",
     [] {
         // No "*)" follows anywhere in this text, so a single "(*" wrongly taken as an opening
         // would hide all the rest. S and C also show that an existing initial value is replaced,
         // not joined by a second one.
         return std::string("DATA_BLOCK DB 1\n  STRUCT \n"
                            "   S : STRING  [20 ] := 'Pumpe (* aus';\t//old\n"
                            "   \"Q(*\" : INT ;\n   C : CHAR  := '(';\t// (* not here either\n"
                            "  END_STRUCT ;\nBEGIN\n   S := 'an (* b'; \n   \"Q(*\" := 2; \n"
                            "   C := '*'; \nEND_DATA_BLOCK\n");
     },
     [](const Report& report) {
         // A "(*" inside a string or quoted name opens no comment.
         EXPECT_EQ(rewrittenTexts(report),
                   (std::vector<std::string>{"   S : STRING [20 ] := 'an (* b'; \t//old",
                                             "   \"Q(*\" : INT := 2; ",
                                             "   C : CHAR := '*'; \t// (* not here either"}));
     }},
    {"StructRightAfterAnElementaryType",
     [] {
         // STRUCT follows the type on the same line, on the next line, and after an initial value.
         // Each is closed again, so the nesting of the block balances.
         return std::string("DATA_BLOCK DB 1\n  STRUCT \n   A : INT STRUCT \n    B : INT ;\n"
                            "   END_STRUCT ;\n   T : TIME\n   STRUCT END_STRUCT ;\n"
                            "   V : BOOL := STRUCT END_STRUCT ;\n  END_STRUCT ;\nBEGIN\n"
                            "   A := 1; \n   T := T#6S; \n   V := TRUE; \nEND_DATA_BLOCK\n");
     },
     [](const Report& report) {
         // A STRUCT after a complete type makes no declaration that can take a value.
         EXPECT_EQ(rewrittenTexts(report), std::vector<std::string>{});
     }},
    {"KeywordsAsValues",
     [] {
         // C's value has its keyword in second place, so looking at the first word of a value is
         // not enough. D shows that the refused statements do not disturb the one after them.
         return std::string("DATA_BLOCK DB 1\n  STRUCT \n   A : INT ;\n   B : INT ;\n"
                            "   C : INT ;\n   D : INT ;\n  END_STRUCT ;\nBEGIN\n"
                            "   A := END_STRUCT; \n   B := BEGIN; \n   C := x STRUCT; \n"
                            "   D := 4; \nEND_DATA_BLOCK\n");
     },
     [](const Report& report) {
         // Written into a declaration, such a value would end or open a section.
         EXPECT_EQ(rewrittenTexts(report), std::vector<std::string>{"   D : INT := 4; "});
         ASSERT_EQ(report.blocks.size(), 1u);
         ASSERT_EQ(report.blocks[0].kept.size(), 3u);
         for (const auto& kept : report.blocks[0].kept) {
             EXPECT_EQ(kept.reason, datablock::KeptReason::NotAnAssignment) << kept.target;
         }
     }},
    {"StatementsWithoutTarget",
     [] {
         // The last line holds a complete assignment and then one without a target, so a statement
         // is judged by itself and not by its line.
         return std::string("DATA_BLOCK DB 1\n  STRUCT \n   A : INT ;\n  END_STRUCT ;\nBEGIN\n"
                            "   '';\n   := ;\n   A := 1; := 2;\nEND_DATA_BLOCK\n");
     },
     [](const Report& report) {
         ASSERT_EQ(report.blocks.size(), 1u);
         std::vector<std::size_t> lines;
         for (const auto& kept : report.blocks[0].kept) {
             EXPECT_EQ(kept.reason, datablock::KeptReason::NotAnAssignment) << kept.target;
             lines.push_back(kept.line);
         }
         EXPECT_EQ(lines, (std::vector<std::size_t>{6, 7, 8}));
     }},
    {"UnclosedBlockComment",
     [] {
         // Each of the 10,000 blocks is well formed by itself, so the empty report can only come
         // from the comment that runs over them.
         return "(* until the end\n" +
                repeated("DATA_BLOCK DB 1\n  STRUCT \n   A : INT ;\n  END_STRUCT ;\nBEGIN\n"
                         "   A := 1; \nEND_DATA_BLOCK\n",
                         10'000);
     },
     [](const Report& report) {
         EXPECT_TRUE(report.blocks.empty());
         EXPECT_TRUE(report.rewritten.empty());
     }},
    {"ManyCommentOpenings", [] { return repeated("(* (* { '\" // *) } \n", 200'000) + "*)\n"; },
     nullptr},
    {"NulBytes",
     [] {
         // The s suffix makes a std::string of the literal's full length; built from a plain
         // literal, the text would stop at its first NUL. The million NULs at the end lie outside
         // any block.
         return "DATA_BLOCK DB 1\n  STRUCT \n   A : INT ;\t//\0x\n"
                "  END_STRUCT ;\nBEGIN\n   A := 1; \0\nEND_DATA_BLOCK\n"s +
                std::string(1'000'000, '\0');
     },
     [](const Report& report) {
         EXPECT_EQ(rewrittenTexts(report), std::vector<std::string>{"   A : INT := 1; \t//\0x"s});
     }},
    {"InvalidUtf8",
     [] {
         // The bytes include a lead byte without its continuation, a cut-off sequence, an overlong
         // form and an encoded surrogate. They must pass through unchanged, and those in T's value
         // must also reach its declaration unaltered.
         return std::string("DATA_BLOCK DB 1\nTITLE = \xC3\n  STRUCT \n"
                            "   T : STRING  [4 ];\t//\xFF\xFE \xE2\x82\n"
                            "  END_STRUCT ;\nBEGIN\n   T := '\xC3\x28\xA0'; \nEND_DATA_BLOCK\n") +
                repeated("\xF0\x28\x8C\xBC \xC0\xAF\xED\xA0\x80\n", 100'000);
     },
     [](const Report& report) {
         EXPECT_EQ(rewrittenTexts(report),
                   std::vector<std::string>{
                       "   T : STRING [4 ] := '\xC3\x28\xA0'; \t//\xFF\xFE \xE2\x82"});
     }},
    {"MixedLineEndings",
     [] {
         // The assignment to A ends in a carriage return as well, and this one must not slip into
         // the value written to the declaration.
         return std::string("DATA_BLOCK DB 1\r\nTITLE =\n  STRUCT \t\r\n"
                            "   A : INT ;\t//crlf\r\n   B : BOOL ;\t//lf\n  END_STRUCT ;\t\r\n"
                            "BEGIN\n   A := 5; \r\n   B := TRUE; \nEND_DATA_BLOCK\r\n");
     },
     [](const Report& report) {
         // Each line keeps its own ending; the carriage return stays at the end.
         EXPECT_EQ(rewrittenTexts(report),
                   (std::vector<std::string>{"   A : INT := 5; \t//crlf\r",
                                             "   B : BOOL := TRUE; \t//lf"}));
     }},
    {"LoneCarriageReturns",
     [] { return repeated("DATA_BLOCK DB 1\r  STRUCT \r   A : INT ;\r\r\n", 100'000); }, nullptr},
    {"TwentyThousandDeclarationsAfterALineOfBlanks",
     [] {
         // The line has 100,000 blanks and 120,000 bytes of declarations. Starting again at its
         // beginning for each of the 20,000 declarations would mean passing over the blanks two
         // billion times in all.
         return "DATA_BLOCK DB 1\n  STRUCT \n" + std::string(100'000, ' ') +
                repeated("A:INT;", 20'000) +
                "\n   B : INT ;\n  END_STRUCT ;\nBEGIN\n"
                "   A := 1; \n   B := 2; \nEND_DATA_BLOCK\n";
     },
     [](const Report& report) {
         // Each declaration on the long line is read once, not the line once per declaration;
         // A is declared 20,000 times, so it takes no value.
         EXPECT_EQ(rewrittenTexts(report), std::vector<std::string>{"   B : INT := 2; "});
         ASSERT_EQ(report.blocks.size(), 1u);
         ASSERT_EQ(report.blocks[0].kept.size(), 1u);
         EXPECT_EQ(report.blocks[0].kept[0].reason, datablock::KeptReason::DuplicateDeclaration);
         // The long line is the third of the text, after DATA_BLOCK and STRUCT.
         EXPECT_EQ(report.blocks[0].kept[0].declarationLine, 3u);
     }},
    {"ThousandsOfStatementsSwallowedByOne",
     [] {
         // No assignment to T has a ";" of its own, so the statement begun by S runs through all
         // 5,000 of them to the lone ";" near the end.
         return "DATA_BLOCK DB 1\n  STRUCT \n   S : STRING [4] ;\n   T : INT ;\n  END_STRUCT ;\n"
                "BEGIN\n   S := 'open\n" +
                repeated("   T := 1\n", 5'000) + "   ;\nEND_DATA_BLOCK\n";
     },
     [](const Report& report) {
         EXPECT_TRUE(report.rewritten.empty());
         ASSERT_EQ(report.blocks.size(), 1u);
         const auto& kept = report.blocks[0].kept;
         // One entry for the broken statement and 5,000 for the assignments inside it.
         ASSERT_EQ(kept.size(), 5'001u);
         EXPECT_EQ(kept[0].reason, datablock::KeptReason::NotAnAssignment);
         for (std::size_t i = 1; i < kept.size(); ++i) {
             ASSERT_EQ(kept[i].reason, datablock::KeptReason::InBrokenStatement);
             ASSERT_EQ(kept[i].line, 7 + i);
             ASSERT_EQ(kept[i].otherLine, 7u);
         }
     }},
    {"BeginWithoutDataBlock",
     [] {
         // Declaration and assignment would match, but no DATA_BLOCK opens them, so END_DATA_BLOCK
         // has nothing to end and A stays as it is.
         return std::string("  STRUCT \n   A : INT ;\n  END_STRUCT ;\nBEGIN\n   A := 1; \n"
                            "END_DATA_BLOCK\nBEGIN\n   A := 2; \n");
     },
     [](const Report& report) {
         EXPECT_TRUE(report.blocks.empty());
         EXPECT_TRUE(report.rewritten.empty());
     }},
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const Adversary& adversary, std::ostream* out) {
    *out << adversary.name;
}

class Adversarial : public testing::TestWithParam<Adversary> {};

// Runs each text twice: with the default options, where the row's own expectations apply as well,
// and with arrays and structures carried, where only the invariants are checked.
TEST_P(Adversarial, KeepsTheInvariants) {
    const std::string text = GetParam().make();
    Report report;
    // An empty string means that no invariant was broken. The check also fills `report`, which the
    // row's expectations then examine.
    EXPECT_EQ(datablock::checks::invariantViolation(text, &report), "");
    if (GetParam().expect != nullptr) {
        // A failed ASSERT inside `expect` returns only from that function, so the second run below
        // still takes place.
        GetParam().expect(report);
    }
    datablock::Options carrying;
    carrying.carryArraysAndStructures = true;
    EXPECT_EQ(datablock::checks::invariantViolation(text, nullptr, carrying), "")
        << "carrying arrays and structures";
}

INSTANTIATE_TEST_SUITE_P(Inputs, Adversarial, testing::ValuesIn(kAdversaries),
                         [](const testing::TestParamInfo<Adversary>& info) {
                             // Without this function the tests would be numbered, and a failure
                             // would not tell which input caused it.
                             return std::string(info.param.name);
                         });

} // namespace
