// vardimo-cli --check and --diff, run as a script would run them: their listings, diffs and
// exit statuses on the examples, on CR LF sources and on -i lists, and the diffs applied with
// patch and git apply.

#include "child_process.h"
#include "filter_run.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

std::string withCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

const fs::path source = VARDIMO_SOURCE_DIR;

class CheckAndDiff : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vardimo-check-test-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "work");
        work_ = dir_ / "work";
        // The sources under the names the tests give them, in a folder of their own.
        conveyor_ = readFile(source / "examples/conveyor.awl");
        allTypes_ = readFile(source / "examples/all_types.awl");
        writeFile(work_ / "conveyor.awl", conveyor_);
        writeFile(work_ / "crlf.awl", withCrLf(conveyor_));
        writeFile(work_ / "all_types.awl", allTypes_);
    }
    void TearDown() override {
        fs::current_path(source);
        fs::remove_all(dir_);
    }

    // Runs `program` (vardimo-cli by default) in `work_` with `args`, `input` on standard input.
    // `fileSizeLimit` (POSIX): the disk fills after so many bytes of any file it writes.
    Outcome run(const std::vector<std::string>& args, const std::string& input = {},
                const fs::path& program = VARDIMO_CLI, std::uint64_t fileSizeLimit = 0) {
        testing_support::ChildCommand command;
        command.program = program;
        command.fileSizeLimit = fileSizeLimit;
        command.arguments = args;
        command.input = dir_ / "in";
        command.output = dir_ / "out";
        command.errors = dir_ / "err";
        writeFile(dir_ / "in", input);
        fs::current_path(work_);
        std::string why;
        Outcome result;
        result.exitCode = testing_support::runChild(command, why);
        fs::current_path(source);
        EXPECT_NE(result.exitCode, -1) << why;
        result.out = readFile(dir_ / "out");
        result.err = readFile(dir_ / "err");
        return result;
    }

    // What processing a file gives, by the filter itself.
    std::string processed(const std::string& file, bool all = false) {
        std::vector<std::string> args = {file};
        if (all) {
            args.insert(args.begin(), "--all");
        }
        const Outcome result = run(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    }

    fs::path dir_;
    fs::path work_;
    std::string conveyor_;
    std::string allTypes_;
};

const std::string conveyorValues =
    "conveyor.awl:12: SpeedSetpoint: 1200 -> 1450\n"
    "conveyor.awl:13: SpeedMax: none (0) -> 2000\n"
    "conveyor.awl:14: RampTime: T#2S -> T#2S500MS\n"
    "conveyor.awl:15: StartDelay: none (S5T#0MS) -> S5T#3S\n"
    "conveyor.awl:16: PartsCounted: none (L#0) -> L#184467\n"
    "conveyor.awl:17: Efficiency: none (0.0) -> 9.250000e-001\n"
    "conveyor.awl:18: StatusWord: none (W#16#0) -> W#16#A01F\n"
    "conveyor.awl:19: ShiftStart: none (TOD#0:0:0.0) -> TOD#6:0:0.0\n"
    "conveyor.awl:20: LastService: none (D#1990-1-1) -> D#2026-11-30\n"
    "conveyor.awl:21: LastFault: none (DT#90-1-1-0:0:0.0) -> DT#26-12-1-14:3:27.250\n"
    "conveyor.awl:22: Recipe: none ('') -> 'Cartons 40x30'\n";

// `Enabled := TRUE` meets `Enabled : BOOL := TRUE`: 11 of the 12 values change, and so the
// status is 3; the same for the CR LF copy, and nothing is written.
TEST_F(CheckAndDiff, CheckListsWhatWouldChangeAndSaysSoByItsStatus) {
    for (const char* file : {"conveyor.awl", "crlf.awl"}) {
        SCOPED_TRACE(file);
        const std::string name = file;
        Outcome result = run({"--check", name});
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, name + ":1: \"Conveyor_Data\": 11 of 12 values would change\n");

        result = run({"--check", "--verbose", name});
        EXPECT_EQ(result.exitCode, 3);
        std::string values = conveyorValues;
        for (std::size_t at = values.find("conveyor.awl"); at != std::string::npos;
             at = values.find("conveyor.awl", at + name.size())) {
            values.replace(at, std::string("conveyor.awl").size(), name);
        }
        EXPECT_EQ(result.err,
                  name + ":1: \"Conveyor_Data\": 11 of 12 values would change\n" + values);
    }
    // With --all, the array elements one by one and the structure members by their paths.
    const Outcome all = run({"--check", "--verbose", "--all", "conveyor.awl"});
    EXPECT_EQ(all.exitCode, 3);
    EXPECT_EQ(all.err, "conveyor.awl:1: \"Conveyor_Data\": 13 of 15 values would change\n" +
                           conveyorValues +
                           "conveyor.awl:24: Zones[1]: none (0) -> 180\n"
                           "conveyor.awl:24: Zones[2]: none (0) -> 185\n"
                           "conveyor.awl:24: Zones[3]: none (0) -> 190\n"
                           "conveyor.awl:24: Zones[4]: none (0) -> 175\n"
                           "conveyor.awl:26: Motor.Current: none (0.0) -> 4.200000e+000\n");
    // One value that would change is enough for the status.
    const Outcome one = run({"--check"}, "DATA_BLOCK DB 6\n STRUCT\n  A : INT := 1;\n"
                                         "  B : INT := 2;\n END_STRUCT;\nBEGIN\n  A := 5;\n"
                                         "  B := 2;\nEND_DATA_BLOCK\n");
    EXPECT_EQ(one.exitCode, 3);
    EXPECT_EQ(one.err, "<stdin>:1: DB 6: 1 of 2 values would change\n");
    // Nothing was written: the sources are as they were.
    EXPECT_EQ(readFile(work_ / "conveyor.awl"), conveyor_);
    EXPECT_EQ(readFile(work_ / "crlf.awl"), withCrLf(conveyor_));
}

// Once processed, a source checks clean: status 0, nothing listed, whatever the mode.
TEST_F(CheckAndDiff, AProcessedSourceChecksClean) {
    for (const bool all : {false, true}) {
        for (const char* file : {"conveyor.awl", "crlf.awl", "all_types.awl"}) {
            SCOPED_TRACE(std::string(file) + (all ? " --all" : ""));
            writeFile(work_ / "done.awl", processed(file, all));
            std::vector<std::string> args = {"--check", "--verbose", "done.awl"};
            if (all) {
                args.push_back("--all");
            }
            const Outcome result = run(args);
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(result.err, "");
            EXPECT_EQ(result.out, "");
        }
    }
}

// The comparison goes by what the values mean: the text would change, the values would not.
// A value its type cannot hold and a member BEGIN leaves out are listed, without changing
// the status.
TEST_F(CheckAndDiff, CheckComparesByMeaningAndListsWhatDoesNotFit) {
    const std::string block = "DATA_BLOCK DB 4\n STRUCT\n"
                              "  Ratio : REAL := 1.5;\n"
                              "  Mask : WORD := W#16#00ff;\n"
                              "  Delay : TIME := T#1M;\n"
                              "  Name : STRING [4 ] := 'ABCD';\n"
                              "  Kept : INT := 7;\n"
                              " END_STRUCT;\n"
                              "BEGIN\n"
                              "  Ratio := 1.500000e+000;\n"
                              "  Mask := 16#FF;\n"
                              "  Delay := T#60000MS;\n"
                              "  Name := '$41BCD';\n"
                              "END_DATA_BLOCK\n";
    Outcome result = run({"--check", "--verbose"}, block);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "<stdin>:1: DB 4: no value would change; 1 member not assigned in "
                          "BEGIN\n"
                          "<stdin>:7: Kept: not assigned in BEGIN, keeps its initial value\n");
    // The text changes all the same, and the diff shows it.
    result = run({"--diff"}, block);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("+  Ratio : REAL := 1.500000e+000; \n"), std::string::npos);

    const std::string wrong = "DATA_BLOCK DB 5\n STRUCT\n"
                              "  Speed : INT := 40000;\n"
                              "  Count : INT;\n"
                              "  Label : STRING [3 ];\n"
                              " END_STRUCT;\n"
                              "BEGIN\n"
                              "  Speed := 40000;\n"
                              "  Count := 1.5;\n"
                              "  Label := 'ABCD';\n"
                              "  Count := #broken;\n"
                              "END_DATA_BLOCK\n";
    result = run({"--check", "--verbose"}, wrong);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err,
              "<stdin>:1: DB 5: 2 of 3 values would change; 1 value could not be compared; 2 "
              "values their types cannot hold\n"
              "<stdin>:3: Speed: 40000 -> 40000 (same value; beyond the range of INT)\n"
              "<stdin>:4: Count: none (0) -> #broken (could not be compared)\n"
              "<stdin>:5: Label: none ('') -> 'ABCD' (longer than STRING [3 ] holds)\n");
}

// -i's list: every file checked, none replaced; an unreadable one is reported, and the I/O
// error's status wins over "values would change".
TEST_F(CheckAndDiff, CheckTakesTheListOfFiles) {
    writeFile(work_ / "done.awl", processed("conveyor.awl"));
    Outcome result = run({"--check", "-i", "done.awl", "all_types.awl", "crlf.awl"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "all_types.awl:1: DB 1: 17 of 17 values would change\n"
                          "crlf.awl:1: \"Conveyor_Data\": 11 of 12 values would change\n");
    EXPECT_EQ(readFile(work_ / "all_types.awl"), allTypes_);

    result = run({"--check", "-i", "done.awl"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Any file whose values would change gives the status, also when a later one's would not.
    result = run({"--check", "-i", "crlf.awl", "done.awl"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "crlf.awl:1: \"Conveyor_Data\": 11 of 12 values would change\n");

    // The unreadable file is said once, and the rest are checked.
    result = run({"--check", "-i", "missing.awl", "conveyor.awl"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "vardimo-cli: cannot read 'missing.awl': No such file or directory\n"
                          "conveyor.awl:1: \"Conveyor_Data\": 11 of 12 values would change\n");

    // Usage errors stay 2.
    EXPECT_EQ(run({"--check", "-o", "x.awl", "conveyor.awl"}).exitCode, 2);
    EXPECT_EQ(run({"--check", "conveyor.awl", "crlf.awl"}).exitCode, 2);
    EXPECT_FALSE(fs::exists(work_ / "x.awl"));
}

// A source that cannot be read, or a diff that cannot be written, exits 1 whatever else the
// run finds: values that would change (3), or other files of -i's list that went well. It
// is said once on standard error, and an -o OUTPUT is left as it was.
TEST_F(CheckAndDiff, AFailureToReadOrWriteExitsOneWhateverElseTheRunFinds) {
    fs::create_directory(work_ / "folder");
    // How each system words a folder that is opened as a file.
    const std::string unreadable = "vardimo-cli: cannot read 'folder': ";
    const std::string conveyorDiff = run({"--diff", "conveyor.awl"}).out;
    ASSERT_GT(conveyorDiff.size(), 600u) << "the disk below fills inside the first diff";
    struct Case {
        std::vector<std::string> args;
        std::string said; // the start of a line of standard error
        std::string out;  // all of standard output
        std::uint64_t fileSizeLimit = 0;
    };
    std::vector<Case> cases{
        {{"--check", "folder"}, unreadable, ""},
        {{"--check", "-i", "folder", "conveyor.awl"}, unreadable, ""},
        {{"--check", "--verbose", "-i", "conveyor.awl", "folder"}, unreadable, ""},
        {{"--diff", "folder"}, unreadable, ""},
        {{"--diff", "-i", "conveyor.awl", "folder"}, unreadable, conveyorDiff},
        {{"--check", "--diff", "-i", "folder", "conveyor.awl"}, unreadable, conveyorDiff},
        {{"--diff", "-o", "values.diff", "folder"}, unreadable, ""},
#ifdef __linux__
        // A file that opens but whose first read fails: a process's memory, read from 0.
        {{"--check", "/proc/self/mem"}, "vardimo-cli: cannot read '/proc/self/mem': ", ""},
        {{"--check", "--diff", "-i", "conveyor.awl", "/proc/self/mem"},
         "vardimo-cli: cannot read '/proc/self/mem': ",
         conveyorDiff},
#endif
#ifndef _WIN32
        // The disk fills part way through the diff; standard error, shorter, still fits.
        {{"--diff", "conveyor.awl"},
         "vardimo-cli: cannot write to standard output: ",
         conveyorDiff.substr(0, 600),
         600},
        {{"--check", "--diff", "-o", "values.diff", "conveyor.awl"},
         "vardimo-cli: cannot write 'values.diff': ",
         "",
         600},
        // Every file of the list after the first fails on the same full disk: one failure.
        {{"--check", "--diff", "-i", "conveyor.awl", "crlf.awl", "all_types.awl"},
         "vardimo-cli: cannot write to standard output: ",
         conveyorDiff.substr(0, 600),
         600},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Outcome result = run(c.args, {}, VARDIMO_CLI, c.fileSizeLimit);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        // Said once, on a line of its own.
        std::size_t told = 0;
        for (std::size_t at = 0; at < result.err.size();) {
            std::size_t end = result.err.find('\n', at);
            end = end == std::string::npos ? result.err.size() : end + 1;
            told += result.err.compare(at, c.said.size(), c.said) == 0 ? 1 : 0;
            at = end;
        }
        EXPECT_EQ(told, 1u) << result.err;
        EXPECT_EQ(result.out, c.out);
        EXPECT_FALSE(fs::exists(work_ / "values.diff")) << "a failed run leaves no OUTPUT";
        EXPECT_EQ(testing_support::namesIn(work_),
                  (std::set<std::string>{"all_types.awl", "conveyor.awl", "crlf.awl", "folder"}))
            << "no temporary file left";
    }
#ifndef _WIN32
    // The disk fills in the middle of a long list: the failure is told as it happens, before
    // the listings of the files checked after it, and once.
    const std::vector<std::string> list = {"conveyor.awl",  "all_types.awl", "conveyor.awl",
                                           "all_types.awl", "conveyor.awl",  "all_types.awl"};
    std::vector<std::string> args = {"--check", "--diff", "-i"};
    args.insert(args.end(), list.begin(), list.end());
    const Outcome result = run(args, {}, VARDIMO_CLI, 600);
    EXPECT_EQ(result.exitCode, 1);
    const std::string told = "vardimo-cli: cannot write to standard output: File too large\n";
    const std::size_t at = result.err.find(told);
    ASSERT_NE(at, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(told, at + 1), std::string::npos) << result.err;
    EXPECT_NE(at, 0u) << result.err;
    EXPECT_TRUE(result.err.ends_with("all_types.awl:1: DB 1: 17 of 17 values would change\n"))
        << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'),
              static_cast<std::ptrdiff_t>(list.size() + 1))
        << "each file's listing and the one failure";
#endif
}

// Applies a diff to copies of the sources with `patch -p1` and with `git apply`, and checks
// that each file then holds what processing writes.
class AppliedDiff : public CheckAndDiff {
  protected:
    void expectApplies([[maybe_unused]] const std::string& diff,
                       [[maybe_unused]] const std::vector<std::string>& files,
                       [[maybe_unused]] const std::vector<std::string>& expected) {
#ifdef _WIN32
        GTEST_SKIP() << "patch and git are tried on Linux";
#else
        for (const char* tool : {"patch", "git"}) {
            SCOPED_TRACE(tool);
            const fs::path copy = dir_ / tool;
            fs::remove_all(copy);
            fs::create_directories(copy);
            for (const std::string& file : files) {
                fs::copy_file(work_ / file, copy / file);
            }
            writeFile(dir_ / "diff", diff);
            testing_support::ChildCommand command;
            command.input = dir_ / "diff";
            command.output = dir_ / "tool-out";
            command.errors = dir_ / "tool-err";
            if (std::string(tool) == "patch") {
                command.program = "/usr/bin/patch";
                command.arguments = {"-p1", "--batch"};
            } else {
                command.program = "/usr/bin/git";
                command.arguments = {"apply", "--whitespace=nowarn", "-"};
            }
            if (!fs::exists(command.program)) {
                GTEST_SKIP() << command.program << " is not installed";
            }
            fs::current_path(copy);
            std::string why;
            const int status = testing_support::runChild(command, why);
            fs::current_path(source);
            ASSERT_EQ(status, 0) << why << readFile(dir_ / "tool-out")
                                 << readFile(dir_ / "tool-err");
            for (std::size_t i = 0; i < files.size(); ++i) {
                EXPECT_EQ(readFile(copy / files[i]), expected[i]) << files[i];
            }
        }
#endif
    }
};

TEST_F(AppliedDiff, TheDiffAppliesWithPatchAndGitApply) {
    // The examples, a CR LF copy, a source in Windows-1252 whose last line has no line break,
    // and one whose change is in its last line.
    writeFile(work_ / "ansi.awl", "DATA_BLOCK DB 9\r\n STRUCT\r\n Z\xe4hler : INT;\t// St\xfc"
                                  "ck\r\n END_STRUCT;\r\nBEGIN\r\n Z\xe4hler := 3;\r\n"
                                  "END_DATA_BLOCK");
    writeFile(work_ / "last.awl", "DATA_BLOCK DB 4\nSTRUCT\nB : INT;\nEND_STRUCT; BEGIN B := 2; "
                                  "END_DATA_BLOCK");
    const std::vector<std::string> files = {"conveyor.awl", "crlf.awl", "all_types.awl", "ansi.awl",
                                            "last.awl"};
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "--all" : "default");
        std::vector<std::string> expected;
        for (const std::string& file : files) {
            expected.push_back(processed(file, all));
        }
        // One file at a time, and all of them in one -i run.
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::vector<std::string> args = {"--diff", files[i]};
            if (all) {
                args.push_back("--all");
            }
            const Outcome result = run(args);
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(result.out.rfind("--- a/" + files[i] + "\n+++ b/" + files[i] + "\n@@ ", 0),
                      0u)
                << result.out;
            expectApplies(result.out, {files[i]}, {expected[i]});
        }
        std::vector<std::string> args = {"--diff", "-i"};
        args.insert(args.end(), files.begin(), files.end());
        if (all) {
            args.push_back("--all");
        }
        const Outcome result = run(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        expectApplies(result.out, files, expected);
        // -i with --diff replaces no file.
        EXPECT_EQ(readFile(work_ / "conveyor.awl"), conveyor_);
    }
}

TEST_F(AppliedDiff, TheDiffKeepsTheBytesOfEachLine) {
    writeFile(work_ / "ansi.awl", "DATA_BLOCK DB 9\r\n STRUCT\r\n Z\xe4hler : INT;\t// St\xfc"
                                  "ck\r\n END_STRUCT;\r\nBEGIN\r\n Z\xe4hler := 3;\r\n"
                                  "END_DATA_BLOCK");
    const Outcome diff = run({"--diff", "ansi.awl"});
    EXPECT_EQ(diff.exitCode, 0);
    EXPECT_EQ(diff.out, "--- a/ansi.awl\n+++ b/ansi.awl\n@@ -1,6 +1,6 @@\n"
                        " DATA_BLOCK DB 9\r\n"
                        "  STRUCT\r\n"
                        "- Z\xe4hler : INT;\t// St\xfc"
                        "ck\r\n"
                        "+ Z\xe4hler : INT := 3; \t// St\xfc"
                        "ck\r\n"
                        "  END_STRUCT;\r\n"
                        " BEGIN\r\n"
                        "  Z\xe4hler := 3;\r\n");
}

// Far-apart changes go into hunks of their own, each with three lines of context; a last
// line without a line break says so, and one with a line break is the hunk's last.
TEST_F(AppliedDiff, HunksHoldThreeLinesOfContext) {
    std::string text = "DATA_BLOCK DB 1\nSTRUCT\nA : INT;\n";
    for (int i = 0; i < 10; ++i) {
        text += "F" + std::to_string(i) + " : INT := 1;\n";
    }
    text += "B : INT;\nEND_STRUCT;\nBEGIN\nA := 1;\nB := 2;\nEND_DATA_BLOCK\n"
            "DATA_BLOCK DB 2\nSTRUCT\nC : INT;\nEND_STRUCT;\nBEGIN\nC := 3;\nEND_DATA_BLOCK";
    writeFile(work_ / "far.awl", text);
    const Outcome diff = run({"--diff", "far.awl"});
    EXPECT_EQ(diff.exitCode, 0);
    EXPECT_EQ(diff.out, "--- a/far.awl\n+++ b/far.awl\n"
                        "@@ -1,6 +1,6 @@\n DATA_BLOCK DB 1\n STRUCT\n-A : INT;\n+A : INT := 1; \n"
                        " F0 : INT := 1;\n F1 : INT := 1;\n F2 : INT := 1;\n"
                        "@@ -11,7 +11,7 @@\n F7 : INT := 1;\n F8 : INT := 1;\n F9 : INT := 1;\n"
                        "-B : INT;\n+B : INT := 2; \n END_STRUCT;\n BEGIN\n A := 1;\n"
                        "@@ -19,7 +19,7 @@\n END_DATA_BLOCK\n DATA_BLOCK DB 2\n STRUCT\n"
                        "-C : INT;\n+C : INT := 3; \n END_STRUCT;\n BEGIN\n C := 3;\n");
    writeFile(work_ / "last.awl", "DATA_BLOCK DB 4\nSTRUCT\nB : INT;\nEND_STRUCT; BEGIN B := 2; "
                                  "END_DATA_BLOCK");
    const Outcome last = run({"--diff", "last.awl"});
    EXPECT_EQ(last.out,
              "--- a/last.awl\n+++ b/last.awl\n@@ -1,4 +1,4 @@\n DATA_BLOCK DB 4\n STRUCT\n"
              "-B : INT;\n+B : INT := 2; \n END_STRUCT; BEGIN B := 2; END_DATA_BLOCK\n"
              "\\ No newline at end of file\n");
    // The same source with its last line ended: the hunk ends with that line, and nothing
    // follows it.
    writeFile(work_ / "ended.awl", "DATA_BLOCK DB 4\nSTRUCT\nB : INT;\nEND_STRUCT; BEGIN B := 2; "
                                   "END_DATA_BLOCK\n");
    const Outcome ended = run({"--diff", "ended.awl"});
    EXPECT_EQ(ended.out,
              "--- a/ended.awl\n+++ b/ended.awl\n@@ -1,4 +1,4 @@\n DATA_BLOCK DB 4\n STRUCT\n"
              "-B : INT;\n+B : INT := 2; \n END_STRUCT; BEGIN B := 2; END_DATA_BLOCK\n");
    expectApplies(diff.out, {"far.awl"}, {processed("far.awl")});
    expectApplies(last.out, {"last.awl"}, {processed("last.awl")});
    expectApplies(ended.out, {"ended.awl"}, {processed("ended.awl")});
}

// Nothing to change, nothing in the diff; with -o the diff goes to OUTPUT; with --check the
// status says whether values change.
TEST_F(CheckAndDiff, DiffIsEmptyWhenNothingWouldChange) {
    writeFile(work_ / "done.awl", processed("crlf.awl"));
    Outcome result = run({"--diff", "done.awl"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    result = run({"--diff", "--check", "done.awl"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");

    result = run({"--diff", "-o", "conveyor.diff", "conveyor.awl"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    const std::string written = readFile(work_ / "conveyor.diff");
    EXPECT_EQ(written.rfind("--- a/conveyor.awl\n", 0), 0u);
    // --check with --diff: the diff, the listing and the status of the check.
    result = run({"--diff", "--check", "conveyor.awl"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.out, written);
    EXPECT_EQ(result.err, "conveyor.awl:1: \"Conveyor_Data\": 11 of 12 values would change\n");
    // The report goes to standard error as it does without --diff, also where there is no
    // block to report: a text without one, and an empty text.
    writeFile(work_ / "function.awl", "FUNCTION FC 1 : VOID\nBEGIN\nEND_FUNCTION\n");
    writeFile(work_ / "empty.awl", "");
    for (const char* file : {"conveyor.awl", "function.awl", "empty.awl"}) {
        SCOPED_TRACE(file);
        result = run({"--diff", file});
        const Outcome processing = run({file});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_FALSE(result.err.empty());
        EXPECT_EQ(result.err, processing.err);
    }
    EXPECT_EQ(run({"--diff", "function.awl"}).err, "function.awl: no data block found\n");
    // It will not write the diff onto its input.
    EXPECT_EQ(run({"--diff", "-o", "conveyor.awl", "conveyor.awl"}).exitCode, 2);
    EXPECT_EQ(readFile(work_ / "conveyor.awl"), conveyor_);
}

} // namespace
