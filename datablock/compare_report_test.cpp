// The report's comparison of each value applied with the initial value it replaces, and its
// list of the members that BEGIN leaves out.

#include "datablock.h"
#include "test_support.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace datablock {
namespace {

const std::string block = "DATA_BLOCK DB 1\n"                             // 1
                          "STRUCT\n"                                      // 2
                          " A : INT := 5;\n"                              // 3
                          " Tab : ARRAY [1..4] OF\n"                      // 4
                          " INT := 2 (0), 7, 8;\n"                        // 5
                          " Grid : ARRAY [0..1, 1..2] OF INT := 4 (1);\n" // 6
                          " S : STRUCT\n"                                 // 7
                          "  X : REAL := 1.5;\n"                          // 8
                          "  Y : BOOL;\n"                                 // 9
                          " END_STRUCT;\n"                                // 10
                          " Unused : WORD;\n"                             // 11
                          " Spare : ARRAY [1..2] OF INT;\n"               // 12
                          " Str : STRING [3 ] := 'abc';\n"                // 13
                          " Big : INT;\n"                                 // 14
                          "END_STRUCT;\n"                                 // 15
                          "BEGIN\n"                                       // 16
                          " A := 5;\n"                                    // 17
                          " Tab[1] := 0; Tab[2] := 1;\n"                  // 18
                          " Tab[3] := 7; Tab[4] := 8;\n"                  // 19
                          " Grid[0,1] := 1; Grid[0,2] := 1;\n"            // 20
                          " Grid[1,1] := 2; Grid[1,2] := 1;\n"            // 21
                          " S.X := 1.500000e+000;\n"                      // 22
                          " S.Y := TRUE;\n"                               // 23
                          " Str := 'abcd';\n"                             // 24
                          " Big := 40000;\n"                              // 25
                          "END_DATA_BLOCK\n";

// Each applied value as "LINE PATH (TYPE) BEFORE -> AFTER (notes)", with the assignment's
// line and "element" for an element of the array before it.
std::vector<std::string> appliedOf(const BlockReport& report) {
    std::vector<std::string> lines;
    for (const AppliedValue& value : report.applied) {
        lines.push_back(std::to_string(value.line) + " " + std::string(value.path) + " (" +
                        std::string(value.type) + ") " + describe(value) +
                        (value.assignmentLine > 0 ? " at " + std::to_string(value.assignmentLine)
                                                  : std::string()) +
                        (value.element ? " element" : "") +
                        (value.elements > 0 ? " +" + std::to_string(value.elements) : ""));
    }
    return lines;
}

std::vector<std::string> unassignedOf(const BlockReport& report) {
    std::vector<std::string> lines;
    for (const UnassignedMember& member : report.unassigned) {
        lines.push_back(std::to_string(member.line) + " " + std::string(member.path));
    }
    return lines;
}

Report compared(const std::string& text, bool carry, bool list) {
    Options options;
    options.carryArraysAndStructures = carry;
    options.compareValues = true;
    options.listKept = list;
    Report report;
    processText(text, &report, options);
    return report;
}

TEST(CompareReport, TopLevelValuesAndTheMembersBeginLeavesOut) {
    for (const bool list : {false, true}) {
        const Report report = compared(block, false, list);
        ASSERT_EQ(report.blocks.size(), 1u);
        const BlockReport& db = report.blocks[0];
        const std::string at17 = list ? " at 17" : "";
        const std::string at24 = list ? " at 24" : "";
        const std::string at25 = list ? " at 25" : "";
        // Unlisted, only the values that change or do not fit.
        std::vector<std::string> expected;
        if (list) {
            expected.push_back("3 A (INT) 5 -> 5 (same value)" + at17);
        }
        expected.insert(
            expected.end(),
            {
                "13 Str (STRING [3 ]) 'abc' -> 'abcd' (longer than STRING [3 ] holds)" + at24,
                "14 Big (INT) none (0) -> 40000 (beyond the range of INT)" + at25,
            });
        EXPECT_EQ(appliedOf(db), expected);
        EXPECT_EQ(db.valuesApplied, 3u);
        EXPECT_EQ(db.valuesChanged, 2u);
        EXPECT_EQ(db.valuesNotCompared, 0u);
        EXPECT_EQ(db.valuesNotFitting, 2u);
        // The arrays and the structure are assigned by paths that are not carried: only the
        // members no statement names at all are left out.
        EXPECT_EQ(unassignedOf(db), (std::vector<std::string>{"11 Unused", "12 Spare"}));
        EXPECT_EQ(comparisonLine(db), "DB 1: 2 of 3 values would change; 2 values their types "
                                      "cannot hold; 2 members not assigned in BEGIN");
    }
}

TEST(CompareReport, ArraysElementByElementAndStructuresMemberByMember) {
    const Report unlisted = compared(block, true, false);
    ASSERT_EQ(unlisted.blocks.size(), 1u);
    const BlockReport& db = unlisted.blocks[0];
    // Only what changes is listed, an array's elements after it; 2 (0) is read as 0, 0.
    EXPECT_EQ(appliedOf(db),
              (std::vector<std::string>{
                  "5 Tab (ARRAY [1..4] OF INT) 2 (0), 7, 8 -> 0, 1, 7, 8 +1",
                  "5 Tab[2] (INT) 0 -> 1 element",
                  "6 Grid (ARRAY [0..1, 1..2] OF INT) 4 (1) -> 1, 1, 2, 1 +1",
                  "6 Grid[1,1] (INT) 1 -> 2 element",
                  "9 S.Y (BOOL) none (FALSE) -> TRUE",
                  "13 Str (STRING [3 ]) 'abc' -> 'abcd' (longer than STRING [3 ] holds)",
                  "14 Big (INT) none (0) -> 40000 (beyond the range of INT)",
              }));
    EXPECT_EQ(db.valuesApplied, 7u);
    EXPECT_EQ(db.valuesChanged, 5u);
    EXPECT_EQ(unassignedOf(db), (std::vector<std::string>{"11 Unused", "12 Spare"}));

    // Listing every assignment lists every element too, with its assignment's line.
    const Report listed = compared(block, true, true);
    const std::vector<std::string> all = appliedOf(listed.blocks[0]);
    ASSERT_EQ(all.size(), 15u);
    EXPECT_EQ(all[0], "3 A (INT) 5 -> 5 (same value) at 17");
    EXPECT_EQ(all[11], "8 S.X (REAL) 1.5 -> 1.500000e+000 (same value) at 22");
    EXPECT_EQ(all[1], "5 Tab (ARRAY [1..4] OF INT) 2 (0), 7, 8 -> 0, 1, 7, 8 +4");
    EXPECT_EQ(all[2], "5 Tab[1] (INT) 0 -> 0 (same value) at 18 element");
    EXPECT_EQ(all[5], "5 Tab[4] (INT) 8 -> 8 (same value) at 19 element");
    EXPECT_EQ(all[9], "6 Grid[1,1] (INT) 1 -> 2 at 21 element");
    EXPECT_EQ(listed.blocks[0].valuesChanged, db.valuesChanged);
}

// An array whose initial list holds more values than the array compares by the list's text;
// an element that cannot be read compares by its own text, and is listed.
TEST(CompareReport, AnUnreadableListComparesByText) {
    const std::string text = "DATA_BLOCK DB 2\nSTRUCT\n T : ARRAY [1..2] OF INT := 1, 2, 3;\n"
                             " U : ARRAY [1..2] OF INT := LIMIT, 2;\nEND_STRUCT;\nBEGIN\n"
                             " T[1] := 1; T[2] := 2;\n U[1] := LIMIT; U[2] := 70000;\n"
                             "END_DATA_BLOCK\n";
    const Report report = compared(text, true, false);
    EXPECT_EQ(appliedOf(report.blocks[0]),
              (std::vector<std::string>{
                  "3 T (ARRAY [1..2] OF INT) 1, 2, 3 -> 1, 2 (could not be compared)",
                  "4 U (ARRAY [1..2] OF INT) LIMIT, 2 -> LIMIT, 70000 (could not be compared; "
                  "an element its type cannot hold) +2",
                  "4 U[1] (INT) LIMIT -> LIMIT (same value; could not be compared) element",
                  "4 U[2] (INT) 2 -> 70000 (beyond the range of INT) element",
              }));
    EXPECT_EQ(report.blocks[0].valuesNotCompared, 2u);
    EXPECT_EQ(report.blocks[0].valuesChanged, 2u);
}

// A value that cannot be read as a value of its type is listed even when it stays, so that
// the user sees what was not compared; an unreadable list compares by its text without the
// blanks around it; a member whose name is no plain name is shown in quotes in its path.
TEST(CompareReport, WhatCannotBeComparedIsListedAndNamesThatNeedQuotesKeepThem) {
    const std::string text = "DATA_BLOCK DB 3\nSTRUCT\n L : INT := LIMIT;\n"
                             " U : ARRAY [1..2] OF INT := LIMIT, 2 ;\n"
                             " S : STRUCT\n  \"1st\" : INT := 1;\n  \"x y\" : INT := 1;\n"
                             " END_STRUCT;\nEND_STRUCT;\nBEGIN\n L := LIMIT;\n"
                             " U[1] := LIMIT; U[2] := 2;\n S.\"1st\" := 2; S.\"x y\" := 3;\n"
                             "END_DATA_BLOCK\n";
    const Report report = compared(text, true, false);
    ASSERT_EQ(report.blocks.size(), 1u);
    EXPECT_EQ(appliedOf(report.blocks[0]),
              (std::vector<std::string>{
                  "3 L (INT) LIMIT -> LIMIT (same value; could not be compared)",
                  "4 U (ARRAY [1..2] OF INT) LIMIT, 2 -> LIMIT, 2 (same value; could not be "
                  "compared) +1",
                  "4 U[1] (INT) LIMIT -> LIMIT (same value; could not be compared) element",
                  "6 S.\"1st\" (INT) 1 -> 2",
                  "7 S.\"x y\" (INT) 1 -> 3",
              }));
    EXPECT_EQ(report.blocks[0].valuesChanged, 2u);
    EXPECT_EQ(report.blocks[0].valuesNotCompared, 2u); // an array counts once
}

// The comparison is only worked out when asked for, and changes nothing else: the text, the
// summaries and the kept assignments are those of a run without it.
TEST(CompareReport, ChangesNeitherTheTextNorTheReport) {
    for (const std::string& text :
         {testing::readSourceFile("examples/conveyor.awl"),
          testing::readSourceFile("examples/all_types.awl"),
          testing::readSourceFile("datablock/testdata/all_types.processed.awl"), block}) {
        for (const bool carry : {false, true}) {
            Options plain;
            plain.carryArraysAndStructures = carry;
            Options comparing = plain;
            comparing.compareValues = true;
            Report without;
            Report with;
            EXPECT_EQ(processText(text, &with, comparing), processText(text, &without, plain));
            ASSERT_EQ(with.blocks.size(), without.blocks.size());
            for (std::size_t i = 0; i < with.blocks.size(); ++i) {
                EXPECT_EQ(summaryLine(with.blocks[i]), summaryLine(without.blocks[i]));
                EXPECT_EQ(with.blocks[i].kept.size(), without.blocks[i].kept.size());
                EXPECT_TRUE(without.blocks[i].applied.empty());
                EXPECT_TRUE(without.blocks[i].unassigned.empty());
                // Every value applied is compared, an array once.
                std::size_t values = 0;
                for (const AppliedValue& value : with.blocks[i].applied) {
                    values += value.element ? 0 : 1;
                }
                EXPECT_EQ(values, with.blocks[i].valuesApplied);
            }
            testing::expectInvariants(text);
        }
    }
}

// A processed text takes the values it already holds: nothing changes the second time, and
// unless every assignment is listed, nothing is listed.
TEST(CompareReport, ProcessedTextChangesNoValue) {
    for (const bool carry : {false, true}) {
        for (const bool list : {false, true}) {
            Options options;
            options.carryArraysAndStructures = carry;
            options.compareValues = true;
            options.listKept = list;
            for (const char* file : {"examples/conveyor.awl", "examples/all_types.awl"}) {
                Report first;
                const std::string once =
                    processText(testing::readSourceFile(file), &first, options);
                Report second;
                processText(once, &second, options);
                for (std::size_t i = 0; i < second.blocks.size(); ++i) {
                    EXPECT_EQ(second.blocks[i].valuesChanged, 0u) << file;
                    EXPECT_EQ(second.blocks[i].valuesApplied, first.blocks[i].valuesApplied);
                    EXPECT_EQ(second.blocks[i].applied.empty(),
                              !list || first.blocks[i].valuesApplied == 0)
                        << file;
                }
            }
        }
    }
}

// The fuzzer's stored inputs, the odd texts that once broke the reader, compared as well:
// the comparison reads whatever the reader took, and the text stays as it is without it.
TEST(CompareReport, TheStoredFuzzInputsCompareWithoutHarm) {
    std::size_t inputs = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VARDIMO_SOURCE_DIR) + "/fuzz/corpus")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        for (const bool carry : {false, true}) {
            Options plain;
            plain.carryArraysAndStructures = carry;
            Options comparing = plain;
            comparing.compareValues = true;
            Report report;
            EXPECT_EQ(processText(text, &report, comparing), processText(text, nullptr, plain))
                << entry.path();
            for (const BlockReport& block : report.blocks) {
                EXPECT_LE(block.valuesChanged, block.valuesApplied) << entry.path();
                EXPECT_FALSE(comparisonLine(block).empty());
            }
        }
        ++inputs;
    }
    EXPECT_GT(inputs, 0u);
}

} // namespace
} // namespace datablock
