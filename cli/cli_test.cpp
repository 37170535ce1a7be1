// Runs the built vardimo-cli as a script would and checks what it prints and returns.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class Cli : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vardimo-cli-test-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs vardimo-cli with `args` (already quoted for the shell) in the source tree, with
    // `input` on standard input and `redirect` for standard output unless empty.
    Outcome run(const std::string& args, const std::string& input = "",
                const std::string& redirect = "") {
        std::ofstream(dir_ / "in", std::ios::binary) << input;
        std::string out = redirect.empty() ? "'" + (dir_ / "out").string() + "'" : redirect;
        std::string command = "cd '" VARDIMO_SOURCE_DIR "' && '" VARDIMO_CLI "' " + args + " < '" +
                              (dir_ / "in").string() + "' > " + out + " 2> '" +
                              (dir_ / "err").string() + "'";
        int status = std::system(command.c_str());
        Outcome result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readFile(dir_ / "out");
        result.err = readFile(dir_ / "err");
        return result;
    }

    fs::path dir_;
};

TEST_F(Cli, FiltersStandardInputByteForByte) {
    const std::string input =
        "DATA_BLOCK DB 1\r\n STRUCT\r\n A : INT;\t// Z\xe4hler\r\n END_STRUCT;\n"
        "BEGIN\r\n A := 5;\r\nEND_DATA_BLOCK";
    const std::string expected = "DATA_BLOCK DB 1\r\n STRUCT\r\n A : INT := 5; \t// Z\xe4hler\r\n"
                                 " END_STRUCT;\nBEGIN\r\n A := 5;\r\nEND_DATA_BLOCK";
    for (const char* args : {"", "-"}) {
        Outcome result = run(args, input);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, expected);
        EXPECT_EQ(result.err, "<stdin>:1: DB 1: 1 value applied\n");
    }
}

TEST_F(Cli, ProcessesANamedFileAndReportsEachBlock) {
    Outcome result = run("examples/all_types.awl");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, readFile(fs::path(VARDIMO_SOURCE_DIR) /
                                   "datablock/testdata/all_types.processed.awl"));
    EXPECT_EQ(result.err, "examples/all_types.awl:1: DB 1: 17 values applied; 11 assignments kept "
                          "as declared (8 array elements, 3 structure members)\n");
}

TEST_F(Cli, VerboseNamesEachKeptAssignmentByLine) {
    Outcome result =
        run("--verbose", "DATA_BLOCK DB 2\nSTRUCT\nT : ARRAY[1..2] OF INT;\nEND_STRUCT;\n"
                         "BEGIN\nT[1] := 1;\nGone := 2;\nEND_DATA_BLOCK\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "<stdin>:1: DB 2: 0 values applied; 2 assignments kept as declared "
                          "(1 array element, 1 without declaration)\n"
                          "<stdin>:6: T[1]: kept as declared (array element)\n"
                          "<stdin>:7: Gone: kept as declared (no top-level declaration of that "
                          "name)\n");
}

TEST_F(Cli, TextWithoutDataBlockPassesAndSaysSo) {
    Outcome result = run("", "FUNCTION FC 1 : VOID\nBEGIN\nEND_FUNCTION\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "FUNCTION FC 1 : VOID\nBEGIN\nEND_FUNCTION\n");
    EXPECT_EQ(result.err, "<stdin>: no data block found\n");
}

TEST_F(Cli, FailsWithExitOneWhenItCannotReadOrWrite) {
    Outcome missing = run("missing.awl");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "vardimo-cli: cannot read 'missing.awl': No such file or directory\n");

    Outcome directory = run("examples");
    EXPECT_EQ(directory.exitCode, 1);
    EXPECT_NE(directory.err.find("cannot read 'examples'"), std::string::npos) << directory.err;

    if (fs::exists("/dev/full")) {
        Outcome full = run("examples/all_types.awl", "", "/dev/full");
        EXPECT_EQ(full.exitCode, 1);
        EXPECT_NE(full.err.find("cannot write to standard output"), std::string::npos) << full.err;
    }
}

TEST_F(Cli, UsageErrorsExitWithTwo) {
    for (const char* args : {"--bogus", "-x", "a.awl b.awl"}) {
        Outcome result = run(args);
        EXPECT_EQ(result.exitCode, 2) << args;
        EXPECT_EQ(result.out, "") << args;
        EXPECT_NE(result.err.find("Try 'vardimo-cli --help'."), std::string::npos) << result.err;
    }
}

TEST_F(Cli, HelpAndVersion) {
    Outcome help = run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: vardimo-cli [--verbose] [FILE]\n")) << help.out;

    Outcome version = run("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "vardimo-cli " VARDIMO_VERSION "\n");

    Outcome file = run("-- --help", "");
    EXPECT_EQ(file.exitCode, 1) << "after -- an argument is a file name";
}

} // namespace
