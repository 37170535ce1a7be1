// The filter's exit statuses through the built vardimo-cli: every usage error says what is
// wrong (status 2), --help and --version win over a command line that is otherwise
// incomplete (status 0), and -i gets through any number of files (status 0 or 1).

#include "filter_run.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::FilterRun;
using testing_support::namesIn;
using testing_support::readFile;
using testing_support::runFilter;
using testing_support::writeFile;

class ExitStatus : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testing_support::freshFolder(
            std::string("exit-status-test-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "work");
        writeFile(dir_ / "in", "");
    }
    void TearDown() override { fs::remove_all(dir_); }

    testing_support::FilterOutcome run(const std::vector<std::string>& args,
                                       std::uint64_t openFilesLimit = 0) {
        FilterRun command{args, dir_ / "work", dir_ / "in", dir_ / "out"};
        command.openFilesLimit = openFilesLimit;
        return runFilter(command, dir_ / "err");
    }

    fs::path dir_;
};

TEST_F(ExitStatus, EachUsageErrorSaysWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x", "a.awl"}, "unknown option '-x'"},
        {{"--help", "--bogus"}, "unknown option '--bogus'"},
        {{"a.awl", "b.awl"},
         "several FILEs are processed only in place, with -i: got 'a.awl' and 'b.awl'"},
        {{"-o"}, "option '-o' needs a file name"},
        {{"a.awl", "--output"}, "option '--output' needs a file name"},
        {{"-o", ""}, "the output file name is empty"},
        {{"--output="}, "the output file name is empty"},
        {{"-o", "a.awl", "--output=b.awl"},
         "only one output file may be given, got 'a.awl' and 'b.awl'"},
        {{"-i"}, "-i (--in-place) needs the files to replace"},
        {{"-i", "-o", "c.awl", "a.awl"}, "-i (--in-place) and -o (--output) exclude each other"},
        {{"--in-place", "a.awl", "-"}, "-i (--in-place) replaces files, not standard input"},
        {{"--check", "-o", "c.awl", "a.awl"},
         "--check writes nothing: it takes no -o (--output), except with --diff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const testing_support::FilterOutcome result = run(c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, "vardimo-cli: " + c.message + "\nTry 'vardimo-cli --help'.\n");
        EXPECT_EQ(readFile(dir_ / "out"), "");
    }
    EXPECT_TRUE(fs::is_empty(dir_ / "work")) << "a usage error writes no file";
}

// --help and --version answer and stop: what else the line asks for is not looked at.
TEST_F(ExitStatus, HelpAndVersionWinOverTheRestOfTheLine) {
    const std::string usage = run({"--help"}).err.empty() ? readFile(dir_ / "out") : "";
    ASSERT_TRUE(usage.starts_with("Usage: vardimo-cli")) << usage;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-i", "--help"}, {"a.awl", "b.awl", "-h"}, {"/?", "-o", "x.awl", "-i", "y.awl"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const testing_support::FilterOutcome result = run(args);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(readFile(dir_ / "out"), usage);
    }
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--version", "a.awl", "b.awl"}, {"-i", "--version"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const testing_support::FilterOutcome result = run(args);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(readFile(dir_ / "out"), "vardimo-cli " VARDIMO_VERSION "\n");
    }
    EXPECT_TRUE(fs::is_empty(dir_ / "work"));
}

#ifndef _WIN32
// -i takes a whole project in one call, however many files: each file is closed once it is
// done, whether it was replaced or left as it was, so a limit of a few open files at a time
// does not stop the run part way. The files that fail (here every third, missing) fail alone.
TEST_F(ExitStatus, InPlaceGetsThroughMoreFilesThanMayBeOpenAtOnce) {
    const std::string source = "DATA_BLOCK DB 1\nSTRUCT\nA : INT;\nEND_STRUCT;\n"
                               "BEGIN\nA := 5;\nEND_DATA_BLOCK\n";
    const std::string processed = "DATA_BLOCK DB 1\nSTRUCT\nA : INT := 5; \nEND_STRUCT;\n"
                                  "BEGIN\nA := 5;\nEND_DATA_BLOCK\n";
    constexpr int files = 60;
    std::vector<std::string> args{"-i"};
    std::string expectedErr;
    for (int i = 0; i < files; ++i) {
        const std::string name = "db" + std::to_string(i) + ".awl";
        args.push_back(name);
        if (i % 3 == 2) {
            expectedErr += "vardimo-cli: cannot read '" + name + "': No such file or directory\n";
        } else {
            // Every other file is processed already: its text does not change.
            writeFile(dir_ / "work" / name, i % 2 == 0 ? source : processed);
            expectedErr += name + ":1: DB 1: 1 value applied\n";
        }
    }
    const testing_support::FilterOutcome result = run(args, 16);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, expectedErr);
    for (int i = 0; i < files; ++i) {
        if (i % 3 != 2) {
            EXPECT_EQ(readFile(dir_ / "work" / ("db" + std::to_string(i) + ".awl")), processed)
                << i;
        }
    }
    EXPECT_EQ(namesIn(dir_ / "work").size(), std::size_t{files - files / 3});
}
#endif

} // namespace
