#include "report_table.h"

#include <gtest/gtest.h>

namespace workbench {
namespace {

// A block with a value that changes, one that stays though it is written otherwise, one that
// cannot be read, one its type cannot hold, an assignment kept, a member BEGIN leaves out;
// then a block copied unchanged.
const char* const source = "DATA_BLOCK DB 1\n"
                           "  STRUCT\n"
                           "   Speed : INT := 10;\n"
                           "   Mask : WORD := W#16#00FF;\n"
                           "   Ramp : TIME ;\n"
                           "   Big : INT ;\n"
                           "   Tab : ARRAY [1..2] OF INT ;\n"
                           "   Spare : BOOL ;\n"
                           "  END_STRUCT ;\n"
                           "BEGIN\n"
                           "   Tab[2] := 1;\n"
                           "   Speed := 20;\n"
                           "   Mask := 16#ff;\n"
                           "   Ramp := T#what;\n"
                           "   Big := 40000;\n"
                           "END_DATA_BLOCK\n"
                           "DATA_BLOCK DB 2\n"
                           "STRUCT\n";

ReportTable table() {
    datablock::Options options;
    options.compareValues = true;
    datablock::Report report;
    datablock::processText(source, &report, options);
    return ReportTable(std::move(report));
}

TEST(ReportTable, ARowForEveryAssignmentAppliedOrKeptInLineOrderWithItsValues) {
    const ReportTable t = table();
    const std::vector<std::string> rows = {
        "1\tDB 1\t\t\t\t4 values applied, 3 change; 1 assignment kept as declared (1 array "
        "element)",
        "8\tDB 1\tSpare\t\t\tnot assigned in BEGIN: keeps its initial value",
        "11\tDB 1\tTab[2]\t\t\tkept as declared (array element)",
        "12\tDB 1\tSpeed\t10\t20\tchanges",
        "13\tDB 1\tMask\tW#16#00FF\t16#ff\tsame value",
        "14\tDB 1\tRamp\tnone (T#0MS)\tT#what\tchanges; could not be compared",
        "15\tDB 1\tBig\tnone (0)\t40000\tchanges; beyond the range of INT",
    };
    ASSERT_EQ(t.rowCount(), rows.size() + 1);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(t.rowText(row), rows[row]) << row;
        EXPECT_EQ(t.lineOf(row), std::stoul(rows[row])) << row;
        EXPECT_EQ(t.isBlockRow(row), row == 0) << row;
        EXPECT_EQ(t.changes(row), rows[row].ends_with("changes") ||
                                      rows[row].find("\tchanges;") != std::string::npos)
            << row;
    }
    EXPECT_TRUE(t.isBlockRow(rows.size()));
    EXPECT_EQ(t.cell(rows.size(), ReportTable::OutcomeColumn).substr(0, 16), "copied unchanged");
    EXPECT_EQ(t.changeCount(), 3u);
}

TEST(ReportTable, AssignmentsOfOneLineKeepTheirOrderAppliedFirstThenKept) {
    datablock::Options options;
    options.compareValues = true;
    datablock::Report report;
    datablock::processText("DATA_BLOCK DB 1\n  STRUCT\n   Speed : INT ;\n"
                           "   Tab : ARRAY [1..2] OF INT ;\n   Ramp : INT ;\n  END_STRUCT ;\n"
                           "BEGIN\n   Tab[1] := 1; Speed := 2; Ramp := 3; Tab[2] := 4;\n"
                           "END_DATA_BLOCK\n",
                           &report, options);
    const ReportTable t(std::move(report));
    ASSERT_EQ(t.rowCount(), 5u);
    const char* const members[] = {"", "Speed", "Ramp", "Tab[1]", "Tab[2]"};
    for (std::size_t row = 0; row < t.rowCount(); ++row) {
        EXPECT_EQ(t.cell(row, ReportTable::MemberColumn), members[row]) << row;
        EXPECT_EQ(t.lineOf(row), row == 0 ? 1u : 8u) << row;
    }
}

TEST(ReportTable, WithoutTheComparisonTheBlockRowSaysNothingOfChanges) {
    datablock::Report report;
    datablock::processText(source, &report);
    const ReportTable t(std::move(report));
    EXPECT_EQ(t.rowText(0), "1\tDB 1\t\t\t\t4 values applied; 1 assignment kept as declared (1 "
                            "array element)");
    EXPECT_EQ(t.changeCount(), 0u);
    EXPECT_TRUE(t.filter("", true).empty());
}

TEST(ReportTable, FiltersAnyCellRegardlessOfCaseAndCopiesAsTabSeparatedLines) {
    const ReportTable t = table();
    EXPECT_EQ(t.filter("  sPARE "), (std::vector<std::size_t>{1}));
    EXPECT_EQ(t.filter("").size(), 8u);
    EXPECT_EQ(t.filter("db 2"), (std::vector<std::size_t>{7}));
    EXPECT_EQ(t.filter("00ff"), (std::vector<std::size_t>{4}));  // the value before
    EXPECT_EQ(t.filter("40000"), (std::vector<std::size_t>{6})); // ... and after
    EXPECT_EQ(t.textOf({2, 3}), "Line\tBlock\tMember\tBefore\tAfter\tWhat happened\n"
                                "11\tDB 1\tTab[2]\t\t\tkept as declared (array element)\n"
                                "12\tDB 1\tSpeed\t10\t20\tchanges\n");
}

TEST(ReportTable, ChangesOnlyKeepsTheValuesThatChangeAndTakesTheTextFilterToo) {
    const ReportTable t = table();
    EXPECT_EQ(t.filter("", true), (std::vector<std::size_t>{3, 5, 6}));
    EXPECT_EQ(t.filter("could not", true), (std::vector<std::size_t>{5}));
    EXPECT_EQ(t.filter("same value", true), (std::vector<std::size_t>{}));
    EXPECT_EQ(t.filter("same value", false), (std::vector<std::size_t>{4}));
}

TEST(ReportTable, CopyTakesTheChosenRowsAsShownOrEveryRowShownWhenNoneIsChosen) {
    const ReportTable t = table();
    // The first block's rows as a sort by line, highest first, shows them.
    const std::vector<std::size_t> shown{2, 1, 0};
    const struct {
        std::vector<std::size_t> chosen;
        std::vector<std::size_t> copied;
    } cases[] = {
        {{}, shown},      // nothing chosen: every row shown, in its order
        {{1, 2}, {2, 1}}, // chosen in any order: copied in the order shown
        {{0}, {0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t.copiedText(c.chosen, shown), t.textOf(c.copied));
    }
    EXPECT_EQ(t.copiedText({}, {}), t.textOf({})) << "an empty list: the heading alone";
}

TEST(ReportTable, FilterIgnoresTheCaseOfTheLettersOfTheCodePage) {
    datablock::Report report;
    datablock::processText("DATA_BLOCK \"Förderband\"\nBEGIN\nEND_DATA_BLOCK\n"
                           "DATA_BLOCK \"ÖLPUMPE_Œ\"\nBEGIN\nEND_DATA_BLOCK\n"
                           "DATA_BLOCK \"Maß×2\"\nBEGIN\nEND_DATA_BLOCK\n",
                           &report);
    const ReportTable t(std::move(report));
    ASSERT_EQ(t.rowCount(), 3u);
    const struct {
        const char* filter;
        std::vector<std::size_t> rows;
    } cases[] = {
        {"FÖRDER", {0}}, {"ölpumpe_œ", {1}}, {"MASS", {}}, // ß has no upper case of its own
        {"maß×", {2}},   {"maß÷", {}},       {"ö", {0, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t.filter(c.filter), c.rows) << c.filter;
    }
}

TEST(ReportTable, SortsLinesAsNumbersAndTheRestAsText) {
    const ReportTable t = table();
    std::vector<std::size_t> rows = t.filter("");
    t.sort(rows, ReportTable::LineColumn, false);
    EXPECT_EQ(rows, (std::vector<std::size_t>{7, 6, 5, 4, 3, 2, 1, 0})); // 17 before 8
    t.sort(rows, ReportTable::MemberColumn, true);
    // blanks first, ties as they were
    EXPECT_EQ(rows, (std::vector<std::size_t>{7, 0, 6, 4, 5, 1, 3, 2}));
    t.sort(rows, ReportTable::BeforeColumn, true);
    EXPECT_EQ(rows.back(), 5u); // "none (T#0MS)" after "none (0)", "W#16#00FF" and "10"
    t.sort(rows, ReportTable::AfterColumn, false);
    EXPECT_EQ(rows.front(), 5u); // "T#what"
}

} // namespace
} // namespace workbench
