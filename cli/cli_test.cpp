// Runs the built vardimo-cli as a script would and checks what it prints, writes and returns.

#include "child_process.h"
#include "device_node.h"
#include "filter_run.h"

#include <chrono>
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

// A UTF-8 file name as the test's own strings spell it, and as std::filesystem takes it.
std::string utf8(std::u8string_view text) {
    return std::string(text.begin(), text.end());
}
fs::path pathOf(const std::string& utf8Name) {
    return fs::path(std::u8string(utf8Name.begin(), utf8Name.end()));
}

// The names in a folder, to show that a run left no temporary file behind.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::u8string name = entry.path().filename().u8string();
        names.insert(std::string(name.begin(), name.end()));
    }
    return names;
}

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// How to run the filter beyond its arguments.
struct RunOptions {
    std::string input = {};          // the bytes on standard input
    fs::path inputFile = {};         // or, when set, standard input reads this file
    fs::path folder = {};            // where it runs; the source tree when empty
    std::uint64_t fileSizeLimit = 0; // POSIX: see ChildCommand
};

class Cli : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of its own: the same test of another build may run at the same time.
        dir_ = testing_support::freshFolder(
            std::string("cli-test-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "work");
        work_ = dir_ / "work";
    }
    void TearDown() override {
        fs::current_path(VARDIMO_SOURCE_DIR);
        fs::remove_all(dir_);
    }

    // Runs vardimo-cli with `args`, by default in the source tree with nothing on standard
    // input. Standard output and error go to files outside `work_`.
    Outcome run(const std::vector<std::string>& args, const RunOptions& options = {}) {
        testing_support::ChildCommand command;
        command.program = VARDIMO_CLI;
        command.arguments = args;
        command.input = options.inputFile.empty() ? dir_ / "in" : options.inputFile;
        command.output = dir_ / "out";
        command.errors = dir_ / "err";
        command.fileSizeLimit = options.fileSizeLimit;
        if (options.inputFile.empty()) {
            writeFile(dir_ / "in", options.input);
        }
        fs::current_path(options.folder.empty() ? fs::path(VARDIMO_SOURCE_DIR) : options.folder);
        std::string why;
        Outcome result;
        result.exitCode = testing_support::runChild(command, why);
        fs::current_path(VARDIMO_SOURCE_DIR);
        EXPECT_NE(result.exitCode, -1) << why;
        result.out = readFile(dir_ / "out");
        result.err = readFile(dir_ / "err");
        return result;
    }

    fs::path dir_;
    fs::path work_; // a folder for the files of one test and nothing else
};

TEST_F(Cli, FiltersStandardInputByteForByte) {
    const std::string input =
        "DATA_BLOCK DB 1\r\n STRUCT\r\n A : INT;\t// Z\xe4hler\r\n END_STRUCT;\n"
        "BEGIN\r\n A := 5;\r\nEND_DATA_BLOCK";
    const std::string expected = "DATA_BLOCK DB 1\r\n STRUCT\r\n A : INT := 5; \t// Z\xe4hler\r\n"
                                 " END_STRUCT;\nBEGIN\r\n A := 5;\r\nEND_DATA_BLOCK";
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {"-"}, {"-o", "-"}}) {
        Outcome result = run(args, {.input = input});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, expected);
        EXPECT_EQ(result.err, "<stdin>:1: DB 1: 1 value applied\n");
    }
}

TEST_F(Cli, ProcessesANamedFileAndReportsEachBlock) {
    Outcome result = run({"examples/all_types.awl"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, readFile(fs::path(VARDIMO_SOURCE_DIR) /
                                   "datablock/testdata/all_types.processed.awl"));
    EXPECT_EQ(result.err, "examples/all_types.awl:1: DB 1: 17 values applied; 11 assignments kept "
                          "as declared (8 array elements, 3 structure members)\n");
}

TEST_F(Cli, VerboseNamesEachKeptAssignmentByLine) {
    Outcome result = run({"--verbose"},
                         {.input = "DATA_BLOCK DB 2\nSTRUCT\nT : ARRAY[1..2] OF INT;\n"
                                   "END_STRUCT;\nBEGIN\nT[1] := 1;\nGone := 2;\nEND_DATA_BLOCK\n"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "<stdin>:1: DB 2: 0 values applied; 2 assignments kept as declared "
                          "(1 array element, 1 without declaration)\n"
                          "<stdin>:6: T[1]: kept as declared (array element)\n"
                          "<stdin>:7: Gone: kept as declared (no top-level declaration of that "
                          "name)\n");
}

TEST_F(Cli, AllCarriesArraysAndStructures) {
    const fs::path source(VARDIMO_SOURCE_DIR);
    Outcome result = run({"--all", "examples/all_types.awl"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, readFile(source / "datablock/testdata/all_types.carried.awl"));
    EXPECT_EQ(result.err, "examples/all_types.awl:1: DB 1: 21 values applied\n");

    Outcome partial =
        run({"--all", "--verbose"},
            {.input = "DATA_BLOCK DB 2\nSTRUCT\nT : ARRAY[1..3] OF INT;\n"
                      "END_STRUCT;\nBEGIN\nT[1] := 1;\nT[3] := 3;\nEND_DATA_BLOCK\n"});
    EXPECT_EQ(partial.exitCode, 0);
    EXPECT_EQ(partial.err,
              "<stdin>:1: DB 2: 0 values applied; 2 assignments kept as declared "
              "(2 elements of arrays not fully assigned)\n"
              "<stdin>:6: T[1]: kept as declared (not every element assigned (2 of 3))\n"
              "<stdin>:7: T[3]: kept as declared (not every element assigned (2 of 3))\n");
}

// Many megabytes go through in pieces: each block still comes out whole and in order.
TEST_F(Cli, StreamsALargeSourceBlockByBlock) {
    const fs::path source(VARDIMO_SOURCE_DIR);
    const std::string block = readFile(source / "examples/all_types.awl") + "\n";
    const std::string processed =
        readFile(source / "datablock/testdata/all_types.processed.awl") + "\n";
    std::string input;
    std::string expected;
    std::string report;
    std::size_t line = 1;
    for (int i = 0; i < 3000; ++i) {
        input += block;
        expected += processed;
        report += "<stdin>:" + std::to_string(line) +
                  ": DB 1: 17 values applied; 11 assignments kept as declared (8 array elements, 3 "
                  "structure members)\n";
        line += 62;
    }
    Outcome result = run({}, {.input = input});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out == expected) << "the output differs from the processed blocks";
    EXPECT_EQ(result.err, report);
}

// Report lines carry every byte of a name; control bytes show escaped, so a NUL in a quoted
// name cannot cut the line short.
TEST_F(Cli, ReportLinesShowControlBytesEscaped) {
    using namespace std::string_literals;
    Outcome result =
        run({}, {.input = "DATA_BLOCK \"Zone\0\x7F\xC3\xA4\"\nSTRUCT\nA : INT;\nEND_STRUCT;\n"
                          "BEGIN\nA := 1;\nEND_DATA_BLOCK\n"s});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "<stdin>:1: \"Zone\\x00\\x7F\xC3\xA4\": 1 value applied\n");
}

TEST_F(Cli, TextWithoutDataBlockPassesAndSaysSo) {
    Outcome result = run({}, {.input = "FUNCTION FC 1 : VOID\nBEGIN\nEND_FUNCTION\n"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "FUNCTION FC 1 : VOID\nBEGIN\nEND_FUNCTION\n");
    EXPECT_EQ(result.err, "<stdin>: no data block found\n");
}

TEST_F(Cli, FailsWithExitOneWhenItCannotReadOrWrite) {
    Outcome missing = run({"missing.awl"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "vardimo-cli: cannot read 'missing.awl': No such file or directory\n");

    Outcome directory = run({"examples"});
    EXPECT_EQ(directory.exitCode, 1);
    EXPECT_NE(directory.err.find("cannot read 'examples'"), std::string::npos) << directory.err;

#ifndef _WIN32
    testing_support::ChildCommand command{
        VARDIMO_CLI, {"examples/all_types.awl"}, dir_ / "in", "/dev/full", dir_ / "err"};
    writeFile(dir_ / "in", "");
    std::string why;
    EXPECT_EQ(testing_support::runChild(command, why), 1) << why;
    EXPECT_NE(readFile(dir_ / "err").find("cannot write to standard output: No space left"),
              std::string::npos)
        << readFile(dir_ / "err");

    // Devices are written directly, not replaced by a file. (Nodes of /dev/full and /dev/null
    // in the test's folder, which a faulty build would replace instead of the system's.)
    const std::string fullDevice =
        testing_support::deviceLike("/dev/full", work_ / "full").string();
    Outcome full = run({"-o", fullDevice, "examples/all_types.awl"});
    EXPECT_EQ(full.exitCode, 1);
    // The report of what was read goes out as it is read; the failure ends it.
    EXPECT_TRUE(full.err.ends_with("vardimo-cli: cannot write '" + fullDevice +
                                   "': No space left on device\n"))
        << full.err;
    EXPECT_TRUE(fs::is_character_file(fullDevice));
    const std::string nullDevice =
        testing_support::deviceLike("/dev/null", work_ / "null").string();
    Outcome null = run({"-o", nullDevice, "examples/all_types.awl"});
    EXPECT_EQ(null.exitCode, 0) << null.err;
    EXPECT_TRUE(fs::is_character_file(nullDevice));
#endif
}

TEST_F(Cli, UsageErrorsExitWithTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--bogus"},
             {"-x"},
             {"a.awl", "b.awl"},
             {"-o"},
             {"a.awl", "--output"},
             {"-o", ""},
             {"--output="},
             {"-o", "a.awl", "--output=b.awl"},
             {"-i"},
             {"-i", "-o", "c.awl", "a.awl"},
             {"--in-place", "a.awl", "-"},
         }) {
        Outcome result = run(args, {.folder = work_});
        EXPECT_EQ(result.exitCode, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(result.out, "") << ::testing::PrintToString(args);
        EXPECT_NE(result.err.find("Try 'vardimo-cli --help'."), std::string::npos) << result.err;
    }
    EXPECT_TRUE(fs::is_empty(work_)) << "a usage error writes no file";
}

TEST_F(Cli, HelpAndVersion) {
    Outcome help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: vardimo-cli [--all] [--verbose] [-o OUTPUT] [FILE]\n"))
        << help.out;

    Outcome version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "vardimo-cli " VARDIMO_VERSION "\n");

    Outcome file = run({"--", "--help"});
    EXPECT_EQ(file.exitCode, 1) << "after -- an argument is a file name";

    Outcome windowsHelp = run({"/?"});
    EXPECT_EQ(windowsHelp.exitCode, 0);
    EXPECT_EQ(windowsHelp.out, help.out);
}

// Marks a file read-only the way a user does: no write permission, which Windows keeps as the
// file's read-only attribute.
void makeReadOnly(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// A read-only file is never replaced, even by a user who may write anything (CI runs as root):
// rename() would replace it on POSIX.
TEST_F(Cli, RefusesToReplaceAReadOnlyFile) {
    const std::string example = (fs::path(VARDIMO_SOURCE_DIR) / "examples/all_types.awl").string();
    writeFile(work_ / "locked.awl", "locked\n");
    makeReadOnly(work_ / "locked.awl");

    Outcome result = run({"-o", "locked.awl", example}, {.folder = work_});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "vardimo-cli: locked.awl is read-only\n");
    EXPECT_EQ(readFile(work_ / "locked.awl"), "locked\n");
    EXPECT_EQ(namesIn(work_), std::set<std::string>{"locked.awl"});
    fs::permissions(work_ / "locked.awl", fs::perms::owner_write, fs::perm_options::add);
}

// -i processes a whole project in one call: each file replaced by its processed text, the
// report of each under its own name; a file that fails is reported, left as it was, and the
// others go on.
TEST_F(Cli, InPlaceReplacesEachFileAndGoesOnPastFailures) {
    const fs::path examples = fs::path(VARDIMO_SOURCE_DIR) / "examples";
    const std::string expected =
        readFile(fs::path(VARDIMO_SOURCE_DIR) / "datablock/testdata/all_types.processed.awl");
    fs::copy_file(examples / "all_types.awl", work_ / "types.awl");
    fs::copy_file(examples / "conveyor.awl", work_ / "conveyor.awl");
    // Processed already: its text does not change, so the file is not even rewritten.
    writeFile(work_ / "done.awl", expected);
    const auto longAgo = fs::last_write_time(work_ / "done.awl") - std::chrono::hours(24 * 400);
    fs::last_write_time(work_ / "done.awl", longAgo);
    writeFile(work_ / "locked.awl", readFile(examples / "all_types.awl"));
    makeReadOnly(work_ / "locked.awl");

    Outcome result = run(
        {"-i", "types.awl", "missing.awl", "locked.awl", "done.awl", "--verbose", "conveyor.awl"},
        {.folder = work_});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(readFile(work_ / "types.awl"), expected);
    EXPECT_EQ(readFile(work_ / "done.awl"), expected);
    EXPECT_EQ(fs::last_write_time(work_ / "done.awl"), longAgo);
    EXPECT_EQ(readFile(work_ / "locked.awl"), readFile(examples / "all_types.awl"));
    EXPECT_NE(readFile(work_ / "conveyor.awl"), readFile(examples / "conveyor.awl"));
    EXPECT_EQ(namesIn(work_),
              (std::set<std::string>{"conveyor.awl", "done.awl", "locked.awl", "types.awl"}))
        << "no temporary file is left behind";

    const std::string typesLine =
        "types.awl:1: DB 1: 17 values applied; 11 assignments kept as declared (8 array "
        "elements, 3 structure members)\n";
    EXPECT_TRUE(result.err.starts_with(typesLine + "types.awl:")) << result.err;
    for (const std::string& line : {
             std::string("vardimo-cli: cannot read 'missing.awl': No such file or directory\n"),
             std::string("vardimo-cli: locked.awl is read-only\n"),
             std::string("done.awl:1: DB 1: 17 values applied;"),
             std::string("conveyor.awl:1: \"Conveyor_Data\": 12 values applied;"),
             std::string("conveyor.awl:51: \"Conveyor_Drive_DB\": copied unchanged"),
         }) {
        EXPECT_NE(result.err.find(line), std::string::npos) << line << "\nin\n" << result.err;
    }
    EXPECT_LT(result.err.find("missing.awl"), result.err.find("locked.awl"))
        << "the files go in the order given";

    // Once every file can be read and written, the same call succeeds.
    fs::permissions(work_ / "locked.awl", fs::perms::owner_write, fs::perm_options::add);
    Outcome again = run({"-i", "types.awl", "locked.awl"}, {.folder = work_});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(readFile(work_ / "locked.awl"), expected);
}

// What Windows' text-mode streams and ANSI file names used to break: CR LF lines (which came
// out as CR CR LF), a Ctrl-Z byte (which ended the input there, so the block lost its
// END_STRUCT and passed unchanged) and a file name outside any one code page (which was read
// as "F?rderband L?dz ??.awl" or, worse, as another file). The text and the result must pass
// byte for byte, on standard input and output or through files of that name.
TEST_F(Cli, PassesCrLfCtrlZAndUnicodeNamesByteForByte) {
    const std::string source = "DATA_BLOCK \"Belt\"\r\n"
                               "TITLE =\r\n"
                               "  STRUCT\r\n"
                               "   Speed : INT ;\t//F\xc3\xb6rderband \x1a end of text in DOS\r\n"
                               "   Mode : BYTE := B#16#0;\r\n"
                               "  END_STRUCT ;\r\n"
                               "BEGIN\r\n"
                               "   Speed := 1450;\r\n"
                               "   Mode := B#16#1A;\r\n"
                               "END_DATA_BLOCK\r\n";
    const std::string processed =
        "DATA_BLOCK \"Belt\"\r\n"
        "TITLE =\r\n"
        "  STRUCT\r\n"
        "   Speed : INT := 1450; \t//F\xc3\xb6rderband \x1a end of text in DOS\r\n"
        "   Mode : BYTE := B#16#1A; \r\n"
        "  END_STRUCT ;\r\n"
        "BEGIN\r\n"
        "   Speed := 1450;\r\n"
        "   Mode := B#16#1A;\r\n"
        "END_DATA_BLOCK\r\n";
    const std::string name = utf8(u8"F\u00f6rderband \u0141\u00f3d\u017a \u4f20\u9001.awl");
    const std::string outputName =
        utf8(u8"F\u00f6rderband \u0141\u00f3d\u017a \u4f20\u9001.processed.awl");

    struct Case {
        const char* what;
        bool fromFile;   // FILE names the input; otherwise standard input
        bool toFile;     // -o names the output; otherwise standard output
        bool replaceOld; // the output file exists before the run
    };
    for (const Case& c : {
             Case{"standard input to standard output", false, false, false},
             Case{"named file to standard output", true, false, false},
             Case{"named file to a new named file", true, true, false},
             Case{"standard input over an existing named file", false, true, true},
         }) {
        SCOPED_TRACE(c.what);
        fs::remove_all(work_);
        fs::create_directories(work_);
        writeFile(work_ / pathOf(name), source);
        if (c.replaceOld) {
            writeFile(work_ / pathOf(outputName), "an older result\n");
        }
        std::vector<std::string> args;
        if (c.toFile) {
            args = {"-o", outputName};
        }
        if (c.fromFile) {
            args.push_back(name);
        }
        RunOptions options{.input = source, .folder = work_};
        Outcome result = run(args, options);

        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, (c.fromFile ? name : std::string("<stdin>")) +
                                  ":1: \"Belt\": 2 values applied\n");
        EXPECT_EQ(c.toFile ? readFile(work_ / pathOf(outputName)) : result.out, processed);
        if (c.toFile) {
            EXPECT_EQ(result.out, "");
        }
        EXPECT_EQ(readFile(work_ / pathOf(name)), source) << "the input stays as it was";
        std::set<std::string> expectedNames{name};
        if (c.toFile) {
            expectedNames.insert(outputName);
        }
        EXPECT_EQ(namesIn(work_), expectedNames) << "no temporary file is left";
    }
}

// -o never replaces the file being read, however it is named: the source would be lost.
TEST_F(Cli, RefusesToWriteOntoItsInput) {
    const std::string source = "DATA_BLOCK DB 1\nSTRUCT\nA : INT;\nEND_STRUCT;\n"
                               "BEGIN\nA := 5;\nEND_DATA_BLOCK\n";
    writeFile(work_ / "in.awl", source);
    fs::create_directories(work_ / "sub");
    fs::create_hard_link(work_ / "in.awl", work_ / "hard.awl");
    std::vector<std::string> spellings{"in.awl", "./in.awl", "sub/../in.awl", "hard.awl",
                                       fs::absolute(work_ / "in.awl").string()};
#ifdef _WIN32
    spellings.insert(spellings.end(), {"IN.AWL", "sub\\..\\in.awl"});
#else
    fs::create_symlink("in.awl", work_ / "soft.awl");
    spellings.push_back("soft.awl");
#endif
    const std::set<std::string> namesBefore = namesIn(work_);

    for (const std::string& output : spellings) {
        for (bool onStandardInput : {false, true}) {
            SCOPED_TRACE(output + (onStandardInput ? " < in.awl" : " in.awl"));
            RunOptions options{.folder = work_};
            std::vector<std::string> args{"-o", output};
            if (onStandardInput) {
                options.inputFile = work_ / "in.awl";
            } else {
                args.push_back("in.awl");
            }
            Outcome result = run(args, options);
            EXPECT_EQ(result.exitCode, 2);
            EXPECT_EQ(result.err, "vardimo-cli: will not write onto the input: '" + output +
                                      "' is the file being read\n");
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(readFile(work_ / "in.awl"), source);
            EXPECT_EQ(namesIn(work_), namesBefore);
        }
    }
}

// A run that fails leaves the named output as it was, and no temporary file beside it.
TEST_F(Cli, AFailedRunLeavesTheOutputAsItWas) {
    writeFile(work_ / "old.awl", "an older result\n");
    fs::create_directories(work_ / "folder");
    writeFile(work_ / "folder" / "kept.awl", "kept\n");
    const std::string example = (fs::path(VARDIMO_SOURCE_DIR) / "examples/all_types.awl").string();

    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    };
    std::vector<Case> cases{
        {"the input cannot be read",
         {"-o", "old.awl", "missing.awl"},
         "vardimo-cli: cannot read 'missing.awl': No such file or directory\n"},
        {"the output names a folder",
         {"-o", "folder", example},
         "vardimo-cli: cannot write 'folder': Is a directory\n"},
        {"the output's folder does not exist",
         {"-o", "nowhere/new.awl", example},
         "vardimo-cli: cannot write 'nowhere/new.awl': No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome result = run(c.args, {.folder = work_});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(readFile(work_ / "old.awl"), "an older result\n");
        EXPECT_EQ(namesIn(work_), (std::set<std::string>{"folder", "old.awl"}));
        EXPECT_EQ(namesIn(work_ / "folder"), std::set<std::string>{"kept.awl"});
    }

#ifndef _WIN32
    // The disk fills part way through the result (a file size limit stands in for it).
    Outcome full = run({"-o", "old.awl", example}, {.folder = work_, .fileSizeLimit = 512});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_TRUE(full.err.ends_with("vardimo-cli: cannot write 'old.awl': File too large\n"))
        << full.err;
    EXPECT_EQ(readFile(work_ / "old.awl"), "an older result\n");
    EXPECT_EQ(namesIn(work_), (std::set<std::string>{"folder", "old.awl"}));
#endif
}

#ifndef _WIN32
// Replacing a file keeps what the user set up around it: its mode, and a link stays a link.
TEST_F(Cli, ReplacingAFileKeepsItsModeAndLinks) {
    const std::string example = (fs::path(VARDIMO_SOURCE_DIR) / "examples/all_types.awl").string();
    const std::string expected =
        readFile(fs::path(VARDIMO_SOURCE_DIR) / "datablock/testdata/all_types.processed.awl");
    writeFile(work_ / "shared.awl", "old\n");
    fs::permissions(work_ / "shared.awl", fs::perms(0640));
    fs::create_symlink("shared.awl", work_ / "link.awl");

    Outcome result = run({"-o", "link.awl", example}, {.folder = work_});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(work_ / "link.awl"));
    EXPECT_EQ(readFile(work_ / "shared.awl"), expected);
    EXPECT_EQ(fs::status(work_ / "shared.awl").permissions(), fs::perms(0640));
    EXPECT_EQ(namesIn(work_), (std::set<std::string>{"link.awl", "shared.awl"}));
}
#endif

} // namespace
