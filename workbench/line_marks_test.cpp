#include "line_marks.h"

#include <gtest/gtest.h>

namespace workbench {
namespace {

// Lines 2, 4 and 6 marked; each edit as a window tells it, and the marks it leaves.
TEST(LineMarks, FollowTheLinesAnEditMoves) {
    const struct {
        const char* edit;
        LineEdit change;
        std::vector<std::size_t> marks;
    } cases[] = {
        {"typing within a marked line", {4, 4, 4, true, true}, {2, 4, 6}},
        {"Enter in the middle of line 4: its head stays", {4, 4, 5, true, true}, {2, 4, 7}},
        {"Enter at the start of line 4: the line moves down", {4, 4, 5, false, true}, {2, 5, 7}},
        {"Enter at the end of line 4", {4, 4, 5, true, false}, {2, 4, 7}},
        {"lines pasted into line 0", {0, 0, 3, true, true}, {5, 7, 9}},
        {"line 3 deleted with its break", {3, 4, 3, false, true}, {2, 3, 5}},
        {"marked line 4 deleted with its break", {4, 5, 4, false, true}, {2, 5}},
        {"from inside line 3 to inside line 5 deleted: line 4 goes", {3, 5, 3, true, true}, {2, 4}},
        {"Backspace at the start of line 4 joins it to line 3", {3, 4, 3, true, true}, {2, 3, 5}},
        {"everything from line 1 on replaced", {1, 7, 1, true, false}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> marks = {2, 4, 6};
        followLineEdit(marks, c.change);
        EXPECT_EQ(marks, c.marks) << c.edit;
    }
}

} // namespace
TEST(LineMarks, ChangedLinesFollowEditsWithTheOthersAndStayAmongThem) {
    LineMarks marks{{6, 2, 4, 4, 9}, {4, 5, 9}};
    marks.tidy(9); // line 9 is beyond the text, 5 is no marked line
    EXPECT_EQ(marks, (LineMarks{{2, 4, 6}, {4}}));
    marks.follow({0, 0, 3, true, true}); // lines pasted into line 0
    EXPECT_EQ(marks, (LineMarks{{5, 7, 9}, {7}}));
    EXPECT_TRUE(marks.changes(7));
    EXPECT_FALSE(marks.changes(5));
    EXPECT_TRUE(marks.marked(5));
    marks.follow({7, 8, 7, false, true}); // the changed line deleted with its break
    EXPECT_EQ(marks, (LineMarks{{5, 8}, {}}));
}

} // namespace workbench
