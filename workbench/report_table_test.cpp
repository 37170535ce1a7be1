#include "report_table.h"

#include <gtest/gtest.h>

namespace workbench {
namespace {

const char* const source = "DATA_BLOCK DB 1\n"
                           "  STRUCT\n"
                           "   Tab : ARRAY [1..2] OF INT ;\n"
                           "  END_STRUCT ;\n"
                           "BEGIN\n"
                           "   Tab[2] := 1;\n"
                           "   Gone := 2;\n"
                           "END_DATA_BLOCK\n"
                           "DATA_BLOCK DB 2\n"
                           "STRUCT\n";

ReportTable table() {
    datablock::Report report;
    datablock::processText(source, &report);
    return ReportTable(std::move(report));
}

TEST(ReportTable, RowsShowTheLibrarysPartsWithoutRepeatingTheName) {
    const ReportTable t = table();
    ASSERT_EQ(t.rowCount(), 4u);
    EXPECT_EQ(t.rowText(0), "1\tDB 1\t\t0 values applied; 2 assignments kept as declared (1 array "
                            "element, 1 without declaration)");
    EXPECT_EQ(t.rowText(1), "6\tDB 1\tTab[2]\tkept as declared (array element)");
    EXPECT_EQ(t.rowText(2),
              "7\tDB 1\tGone\tkept as declared (no top-level declaration of that name)");
    EXPECT_TRUE(t.isBlockRow(3));
    EXPECT_EQ(t.cell(3, ReportTable::ReasonColumn).substr(0, 16), "copied unchanged");
    EXPECT_EQ(t.lineOf(2), 7u);
}

TEST(ReportTable, FiltersAnyCellRegardlessOfCaseAndCopiesAsTabSeparatedLines) {
    const ReportTable t = table();
    EXPECT_EQ(t.filter("  gONE "), (std::vector<std::size_t>{2}));
    EXPECT_EQ(t.filter("").size(), 4u);
    EXPECT_EQ(t.filter("db 2"), (std::vector<std::size_t>{3}));
    EXPECT_EQ(t.textOf({1}),
              "Line\tBlock\tTarget\tWhat happened\n6\tDB 1\tTab[2]\tkept as declared (array "
              "element)\n");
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
    EXPECT_EQ(rows, (std::vector<std::size_t>{3, 2, 1, 0})); // 9 before 7: not as text
    t.sort(rows, ReportTable::TargetColumn, true);
    EXPECT_EQ(rows, (std::vector<std::size_t>{3, 0, 2, 1})); // blanks first, ties as they were
}

} // namespace
} // namespace workbench
