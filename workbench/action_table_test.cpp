// The table of user actions, played on the workbench through a window in memory.
#include "action_table.h"
#include "fake_window.h"

#include <gtest/gtest.h>

namespace workbench::actions {
// A row by its name in the test's messages.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}
} // namespace workbench::actions

namespace {

using workbench::actions::Row;

class ActionTable : public testing::TestWithParam<Row> {};

TEST_P(ActionTable, OnTheWorkbench) {
    workbench::testing::FakeDriver driver;
    const workbench::actions::Outcome outcome = workbench::actions::run(GetParam(), driver);
    if (outcome.skipped) {
        GTEST_SKIP() << "needs what a window in memory does not have (a keyboard focus)";
    }
    for (const std::string& failure : outcome.failures) {
        ADD_FAILURE() << failure;
    }
}

std::string rowName(const testing::TestParamInfo<Row>& info) {
    return workbench::actions::identifierOf(info.param, info.index);
}

INSTANTIATE_TEST_SUITE_P(Rows, ActionTable, testing::ValuesIn(workbench::actions::rows()), rowName);

} // namespace
