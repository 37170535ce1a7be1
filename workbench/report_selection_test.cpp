/*
 * Checks the selection against a small report of ten rows parsed from a text. The first test
 * compares combinations of filter, "Changes only", column and direction with plain rules of its
 * own, in matches() and compareKeys(), so that a mistake in the table's folding or sorting is not
 * repeated in the expectation. The later tests lead one selection through a sequence of clicks and
 * settings, where each step starts from the state the last one left.
 */
#include "report_selection.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace workbench {
namespace {

// Three blocks: one with symbolic name in capitals and umlauts, values that change and one
// that keeps its value, an array element kept and a member BEGIN leaves out; one whose
// members share names with the first (ties when sorted); one copied unchanged. Lines run past
// 9, so that lines sorted as text would put 10 before 2.
const char* const source = "DATA_BLOCK \"Förderband\"\n"
                           "  STRUCT\n"
                           "   Speed : INT := 10;\n"
                           "   Mask : WORD := W#16#00FF;\n"
                           "   Ramp : TIME ;\n"
                           "   Tab : ARRAY [1..2] OF INT ;\n"
                           "   Spare : BOOL ;\n"
                           "  END_STRUCT ;\n"
                           "BEGIN\n"
                           "   Tab[2] := 1;\n"
                           "   Speed := 20;\n"
                           "   Mask := 16#ff;\n"
                           "   Ramp := T#2S;\n"
                           "END_DATA_BLOCK\n"
                           "DATA_BLOCK \"ÖLPUMPE\"\n"
                           "  STRUCT\n"
                           "   Speed : INT := 5;\n"
                           "   Level : REAL := 1.0;\n"
                           "  END_STRUCT ;\n"
                           "BEGIN\n"
                           "   Speed := 5;\n"
                           "   Level := 2.5;\n"
                           "END_DATA_BLOCK\n"
                           "DATA_BLOCK DB 3\n"
                           "STRUCT\n";

ReportTable table() {
    datablock::Options options;
    options.compareValues = true;
    datablock::Report report;
    datablock::processText(source, &report, options);
    return ReportTable(std::move(report));
}

// The text as code points, every letter of Windows-1252 that has two cases in its lower one:
// the rule the filter is held to, written apart from the filter's own byte-wise folding.
std::u32string folded(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the part of the lead byte that belongs to the code point: 0x1F for two
        // bytes, 0x0F for three, 0x07 for four. For Ö, the bytes C3 96, c starts as 3 and the loop
        // below makes it 3 * 64 + 0x16 = 0xD6.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        // The second condition keeps a sequence cut short at the end of the text from being read
        // past it.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += length;
        // The capitals of both ranges lie 0x20 below their small letters, so 0xD6 becomes 0xF6.
        // 0xD7 is the sign ×, which has no case.
        if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
            c += 0x20;
        } else if (c == 0x160 || c == 0x152 || c == 0x17D) { // Š Œ Ž
            // For these three the small letter is the next code point, as 0x161 is for 0x160.
            c += 1;
        } else if (c == 0x178) { // Ÿ
            // Its small letter lies in the range below 0x100, at no distance shared with the
            // others, so it is set outright.
            c = 0xFF;
        }
        out += c;
    }
    return out;
}

// A text of blanks alone ends up empty: the first search returns npos, so erase takes everything,
// and in the second npos + 1 wraps round to 0, where nothing is left to erase.
std::string trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Cells are searched one at a time, so a filter cannot match across two columns. An empty filter
// is found at the start of the first cell, so it lets every row through that "Changes only" does.
bool matches(const ReportTable& t, std::size_t row, const std::string& filter, bool changesOnly) {
    if (changesOnly && !t.changes(row)) {
        return false;
    }
    const std::u32string wanted = folded(trimmed(filter));
    for (int column = 0; column < ReportTable::ColumnCount; ++column) {
        if (folded(t.cell(row, column)).find(wanted) != std::u32string::npos) {
            return true;
        }
    }
    return false;
}

// -1 when row a's key comes before b's in that column, 1 after, 0 for equal keys.
int compareKeys(const ReportTable& t, std::size_t a, std::size_t b, int column) {
    if (column == ReportTable::LineColumn) {
        return t.lineOf(a) < t.lineOf(b) ? -1 : t.lineOf(a) > t.lineOf(b) ? 1 : 0;
    }
    const int order = t.cell(a, column).compare(t.cell(b, column));
    // compare() may return any negative or positive number, so only its sign is passed on.
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Runs 260 combinations: ten filters, with and without "Changes only", in thirteen orders, which
// are the six columns in both directions and the unsorted one.
TEST(ReportSelection, ShowsEveryMatchingRowAndNoOtherInTheOrderOfTheColumnTiesInReportOrder) {
    const ReportTable t = table();
    ASSERT_EQ(t.rowCount(), 10u); // three blocks, seven assignments and members
    const std::string filters[] = {"",   "speed",   " SPEED ", "db 3", "förder",
                                   "ÖL", "chAnges", "1",       "T#",   "no such text"};
    for (const std::string& filter : filters) {
        for (const bool changesOnly : {false, true}) {
            for (int column = ReportSelection::unsorted; column < ReportTable::ColumnCount;
                 ++column) {
                for (const bool ascending : {true, false}) {
                    if (column == ReportSelection::unsorted && !ascending) {
                        continue; // no order to turn round
                    }
                    const std::string what = "filter \"" + filter + "\"" +
                                             (changesOnly ? ", changes only" : "") + ", column " +
                                             std::to_string(column) +
                                             (ascending ? " ascending" : " descending");
                    // The same settings reached in two orders give the same rows.
                    ReportSelection first;
                    first.setTable(t);
                    first.setFilter(filter);
                    first.setChangesOnly(changesOnly);
                    ReportSelection second;
                    // One click on a fresh column sorts upwards, a second turns the order round.
                    // For unsorted the loop does not run, so both selections stay at column -1
                    // with ascending true.
                    for (int clicks = ascending ? 1 : 2; column >= 0 && clicks > 0; --clicks) {
                        first.sortBy(column);
                        second.sortBy(column);
                    }
                    // second was sorted while it still showed the empty table and gets its table
                    // last, so it agrees with first only if every setting is kept and applied
                    // again to the new rows.
                    second.setChangesOnly(changesOnly);
                    second.setFilter(filter);
                    second.setTable(t);
                    const std::vector<std::size_t>& shown = first.shown();
                    EXPECT_EQ(second.shown(), shown) << what;
                    EXPECT_EQ(first.sortColumn(), column) << what;
                    EXPECT_EQ(first.ascending(), ascending) << what;

                    std::size_t matching = 0;
                    for (std::size_t row = 0; row < t.rowCount(); ++row) {
                        matching += matches(t, row, filter, changesOnly) ? 1 : 0;
                    }
                    // An equal count, no row twice and a match for each row shown prove together
                    // that the list is exactly the set of matching rows.
                    EXPECT_EQ(shown.size(), matching) << what;
                    std::vector<std::size_t> distinct = shown;
                    // adjacent_find sees only neighbours, so the rows must be sorted; this is done
                    // on a copy, because the order of shown itself is checked below.
                    std::sort(distinct.begin(), distinct.end());
                    EXPECT_EQ(std::adjacent_find(distinct.begin(), distinct.end()), distinct.end())
                        << what << ": a row shown twice";
                    for (std::size_t place = 0; place < shown.size(); ++place) {
                        ASSERT_LT(shown[place], t.rowCount()) << what;
                        EXPECT_TRUE(matches(t, shown[place], filter, changesOnly))
                            << what << ": row " << shown[place];
                        EXPECT_EQ(first.lineAt(place), t.lineOf(shown[place])) << what;
                        if (place == 0) {
                            continue;
                        }
                        // Comparing each row with the one before it is enough, as the order
                        // carries over from pair to pair.
                        const std::size_t a = shown[place - 1];
                        const std::size_t b = shown[place];
                        const int order =
                            column == ReportSelection::unsorted ? 0 : compareKeys(t, a, b, column);
                        // On equal keys the smaller row number comes first in both directions:
                        // turning the order round must not turn the ties round.
                        EXPECT_TRUE(ascending ? order < 0 || (order == 0 && a < b)
                                              : order > 0 || (order == 0 && a < b))
                            << what << ": row " << a << " before row " << b;
                    }
                }
            }
        }
    }
}

TEST(ReportSelection, AHeadingClickedSortsLowestFirstAndAgainTheOtherWayRound) {
    ReportSelection s;
    s.setTable(table());
    EXPECT_EQ(s.sortColumn(), ReportSelection::unsorted);
    // The clicks act on one selection in turn, so each expected state rests on the clicks listed
    // above it.
    const struct {
        int clicked;
        int column;
        bool ascending;
    } clicks[] = {
        {ReportTable::MemberColumn, ReportTable::MemberColumn, true},
        {ReportTable::MemberColumn, ReportTable::MemberColumn, false},
        {ReportTable::MemberColumn, ReportTable::MemberColumn, true},
        {ReportTable::MemberColumn, ReportTable::MemberColumn, false},
        {ReportTable::LineColumn, ReportTable::LineColumn, true}, // another column: lowest first
        {ReportTable::LineColumn, ReportTable::LineColumn, false},
        {-1, ReportTable::LineColumn, false}, // no column there: nothing changes
        {ReportTable::ColumnCount, ReportTable::LineColumn, false},
        {ReportTable::OutcomeColumn, ReportTable::OutcomeColumn, true},
    };
    for (const auto& click : clicks) {
        // A copy, as shown() returns a reference to the list that sortBy() rewrites; compared with
        // itself it would always be equal.
        const std::vector<std::size_t> before = s.shown();
        s.sortBy(click.clicked);
        EXPECT_EQ(s.sortColumn(), click.column) << click.clicked;
        EXPECT_EQ(s.ascending(), click.ascending) << click.clicked;
        // These are the clicks on columns that do not exist, where sortBy() returns before it
        // touches anything.
        if (click.column != click.clicked) {
            EXPECT_EQ(s.shown(), before) << click.clicked;
        }
    }
}

// The settings are made while there is no report, and they must outlast both the arrival of one
// and its replacement by an empty table.
TEST(ReportSelection, ANewReportIsShownByTheSameFilterAndOrder) {
    ReportSelection s;
    s.setFilter("speed");
    s.setChangesOnly(true);
    s.sortBy(ReportTable::LineColumn);
    s.sortBy(ReportTable::LineColumn);
    EXPECT_TRUE(s.shown().empty()) << "no report yet";
    const ReportTable t = table();
    s.setTable(t);
    // Förderband's Speed changes, ÖLPUMPE's keeps its value.
    ASSERT_EQ(s.shown().size(), 1u);
    EXPECT_EQ(t.cell(s.shown()[0], ReportTable::MemberColumn), "Speed");
    EXPECT_EQ(s.lineAt(0), 11u);
    s.setChangesOnly(false);
    ASSERT_EQ(s.shown().size(), 2u);
    EXPECT_EQ(s.lineAt(0), 21u) << "highest line first";
    EXPECT_EQ(s.lineAt(1), 11u);
    s.setTable(ReportTable());
    EXPECT_TRUE(s.shown().empty());
    EXPECT_EQ(s.filter(), "speed");
}

TEST(ReportSelection, CopyTakesTheChosenPlacesInTheOrderShownOrEveryRowShown) {
    ReportSelection s;
    const ReportTable t = table();
    s.setTable(t);
    s.setFilter("speed");
    s.sortBy(ReportTable::LineColumn);
    s.sortBy(ReportTable::LineColumn);
    const std::vector<std::size_t> shown = s.shown();
    ASSERT_EQ(shown.size(), 2u);
    const struct {
        std::vector<std::size_t> places;
        std::vector<std::size_t> rows;
    } cases[] = {
        {{}, shown},          // nothing chosen: every row shown, in its order
        {{1, 0}, shown},      // chosen in any order: copied as shown
        {{1}, {shown[1]}},    // one
        {{1, 1}, {shown[1]}}, // a place named twice, copied once
        {{0, 7}, {shown[0]}}, // a place beyond the rows shown is no row
        {{7}, shown},         // ... so this is nothing chosen
    };
    for (const auto& c : cases) {
        // copiedText() is given places and the expectation is built from row numbers, so the
        // translation from one to the other is tested too.
        EXPECT_EQ(s.copiedText(c.places), t.textOf(c.rows)) << c.places.size();
    }
    s.setFilter("no such text");
    EXPECT_EQ(s.copiedText({}), t.headingText() + "\n") << "nothing shown: the heading alone";
}

TEST(ReportSelection, TheRowsChosenAreFoundAtTheirNewPlacesOrNotAtAllWhenHidden) {
    ReportSelection s;
    const ReportTable t = table();
    s.setTable(t);
    // A copy, since the sorts below rewrite the list that shown() refers to.
    const std::vector<std::size_t> all = s.shown();
    ASSERT_EQ(s.placesOf(all).size(), all.size());
    s.sortBy(ReportTable::LineColumn);
    s.sortBy(ReportTable::LineColumn); // highest line first: every place changes
    // Row 3 is named twice, and row 15 lies past the ten rows of the table. With the highest line
    // first, row r stands at place 9 - r, so rows 1 and 3 are at places 8 and 6 and the result is
    // {6, 8}.
    const std::vector<std::size_t> chosen{all[1], all[3], all[3], t.rowCount() + 5};
    const std::vector<std::size_t> places = s.placesOf(chosen);
    ASSERT_EQ(places.size(), 2u) << "each row once, no row that the table lacks";
    EXPECT_LT(places[0], places[1]);
    EXPECT_EQ(s.shown()[places[0]], all[3]);
    EXPECT_EQ(s.shown()[places[1]], all[1]);

    // The filter hides the first of them: the other is found where it moved.
    s.setFilter(t.cell(all[3], ReportTable::MemberColumn));
    // The filter is now "Speed", which leaves rows 7 and 3 in that order: row 3 has moved from
    // place 6 to place 1, and row 1, the member Spare, has no place any more.
    const auto at = std::find(s.shown().begin(), s.shown().end(), all[3]);
    ASSERT_NE(at, s.shown().end());
    ASSERT_EQ(std::find(s.shown().begin(), s.shown().end(), all[1]), s.shown().end());
    ASSERT_GT(s.shown().size(), 1u) << "the member's name is shared, so its place may move";
    EXPECT_EQ(s.placesOf(chosen),
              (std::vector<std::size_t>{static_cast<std::size_t>(at - s.shown().begin())}));
}

} // namespace
} // namespace workbench
