// The filter as each platform's users call it: standard output redirected onto the file read,
// -i on files marked read-only, and on Windows the wildcards that cmd.exe and PowerShell hand
// on unexpanded, typed in cmd.exe itself.

#include "child_process.h"
#include "filter_run.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;
using testing_support::namesIn;
using testing_support::readFile;
using testing_support::writeFile;

const fs::path kSource = VARDIMO_SOURCE_DIR;

void setReadOnly(const fs::path& path, bool readOnly) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

testing_support::ChildCommand withArguments(std::vector<std::string> arguments,
                                            fs::path program = {}) {
    testing_support::ChildCommand command;
    command.console = !program.empty(); // cmd.exe
    command.program = std::move(program);
    command.arguments = std::move(arguments);
    return command;
}

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class FilterOnItsPlatform : public ::testing::Test {
  protected:
    void SetUp() override {
        work_ = fs::temp_directory_path() /
                ("vardimo-cli-platform-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(work_);
        fs::create_directories(work_);
        streams_ = work_.string() + "-streams";
        fs::remove_all(streams_);
        fs::create_directories(streams_);
        writeFile(streams_ / "in", "");
    }
    void TearDown() override {
        fs::current_path(kSource);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(work_)) {
            if (entry.is_regular_file()) {
                setReadOnly(entry.path(), false);
            }
        }
        fs::remove_all(work_);
        fs::remove_all(streams_);
    }

    // Runs `program` (the filter unless given) in work_; standard input reads `input` (an empty
    // file unless given), standard output goes to `output` (a file beside work_ unless given).
    Outcome run(testing_support::ChildCommand command) {
        if (command.program.empty()) {
            command.program = VARDIMO_CLI;
        }
        if (command.input.empty()) {
            command.input = streams_ / "in";
        }
        const bool ownOutput = command.output.empty();
        if (ownOutput) {
            command.output = streams_ / "out";
        }
        command.errors = streams_ / "err";
        fs::current_path(work_);
        std::string why;
        Outcome outcome;
        outcome.exitCode = testing_support::runChild(command, why);
        fs::current_path(kSource);
        EXPECT_NE(outcome.exitCode, -1) << why;
        outcome.out = ownOutput ? readFile(streams_ / "out") : std::string();
        outcome.err = readFile(streams_ / "err");
        return outcome;
    }

    fs::path work_;
    fs::path streams_;
};

// `vardimo-cli FILE >> FILE` would append the processed text to its own source, and
// `FILE > FILE` has emptied it before the filter starts: refused as cat refuses it.
TEST_F(FilterOnItsPlatform, RefusesStandardOutputThatIsTheInputFile) {
    const std::string source = readFile(kSource / "examples/all_types.awl");
    struct Case {
        const char* what;
        bool fromStandardInput; // `< in.awl` rather than the name
        bool append;            // `>>` rather than `>`
    };
    for (const Case& c : {
             Case{"vardimo-cli in.awl >> in.awl", false, true},
             Case{"vardimo-cli < in.awl >> in.awl", true, true},
             Case{"vardimo-cli in.awl > in.awl", false, false},
             Case{"vardimo-cli < in.awl > in.awl", true, false},
         }) {
        SCOPED_TRACE(c.what);
        writeFile(work_ / "in.awl", source);
        testing_support::ChildCommand command;
        command.output = work_ / "in.awl";
        command.appendOutput = c.append;
        if (c.fromStandardInput) {
            command.input = work_ / "in.awl";
        } else {
            command.arguments = {"in.awl"};
        }
        const Outcome outcome = run(command);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.err, std::string("vardimo-cli: ") +
                                   (c.fromStandardInput ? "-" : "in.awl") +
                                   ": input file is output file\n");
        // Appending leaves the source whole; truncating emptied it before the filter began.
        EXPECT_EQ(readFile(work_ / "in.awl"), c.append ? source : std::string());
        EXPECT_EQ(namesIn(work_), std::set<std::string>{"in.awl"});
    }

    // Appending to another file is what `>>` is for.
    writeFile(work_ / "in.awl", source);
    writeFile(work_ / "log.awl", "before\n");
    testing_support::ChildCommand other;
    other.arguments = {"in.awl"};
    other.output = work_ / "log.awl";
    other.appendOutput = true;
    const Outcome appended = run(other);
    EXPECT_EQ(appended.exitCode, 0) << appended.err;
    EXPECT_EQ(readFile(work_ / "log.awl"),
              "before\n" + readFile(kSource / "datablock/testdata/all_types.processed.awl"));
}

// A read-only file that -i would not change is no failure: nothing is written. One that would
// change is still refused, and its report does not claim values were applied.
TEST_F(FilterOnItsPlatform, InPlaceTakesAReadOnlyFileThatNeedsNoChange) {
    const std::string processed = readFile(kSource / "datablock/testdata/all_types.processed.awl");
    const std::string source = readFile(kSource / "examples/all_types.awl");
    writeFile(work_ / "done.awl", processed);
    writeFile(work_ / "plain.txt", "no data block here\n");
    writeFile(work_ / "locked.awl", source);
    // Its first block needs no change, its second would change.
    const std::string later = processed +
                              "DATA_BLOCK DB 6\n STRUCT\n  A : INT := 1;\n END_STRUCT;\n"
                              "BEGIN\n  A := 5;\nEND_DATA_BLOCK\n";
    writeFile(work_ / "later.awl", later);
    const auto longAgo = fs::last_write_time(work_ / "done.awl") - std::chrono::hours(24 * 400);
    fs::last_write_time(work_ / "done.awl", longAgo);
    for (const char* name : {"done.awl", "plain.txt", "locked.awl", "later.awl"}) {
        setReadOnly(work_ / name, true);
    }

    const Outcome alone = run(withArguments({"-i", "done.awl", "plain.txt"}));
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_EQ(alone.err, "done.awl:1: DB 1: 17 values applied; 11 assignments kept as declared (8 "
                         "array elements, 3 structure members)\n"
                         "plain.txt: no data block found\n");

    const Outcome mixed = run(withArguments({"-i", "locked.awl", "done.awl"}));
    EXPECT_EQ(mixed.exitCode, 1);
    EXPECT_TRUE(mixed.err.starts_with("vardimo-cli: locked.awl is read-only\ndone.awl:1: DB 1: "))
        << mixed.err;
    EXPECT_EQ(mixed.err.find("locked.awl:1:"), std::string::npos) << mixed.err;

    const Outcome second = run(withArguments({"-i", "later.awl"}));
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.err, "vardimo-cli: later.awl is read-only\n");
    EXPECT_EQ(readFile(work_ / "later.awl"), later);

    EXPECT_EQ(readFile(work_ / "done.awl"), processed);
    EXPECT_EQ(fs::last_write_time(work_ / "done.awl"), longAgo);
    EXPECT_EQ(readFile(work_ / "locked.awl"), source);
    EXPECT_EQ(namesIn(work_),
              (std::set<std::string>{"done.awl", "later.awl", "locked.awl", "plain.txt"}));
    EXPECT_EQ(fs::status(work_ / "done.awl").permissions() & fs::perms::owner_write,
              fs::perms::none);
}

// Names of more than 260 characters, the old limit of the Windows calls, for reading, -o and
// -i alike; a network path (\\server\share\...) takes the same way on Windows.
TEST_F(FilterOnItsPlatform, TakesPathsOfMoreThan260Characters) {
    fs::path deep = fs::absolute(work_);
    while (deep.native().size() < 280) {
        deep /= std::string(30, 'd');
    }
#ifdef _WIN32
    fs::create_directories(L"\\\\?\\" + deep.native());
#else
    fs::create_directories(deep);
#endif
    const std::string folder = deep.string();
    const std::string source = readFile(kSource / "examples/all_types.awl");
    const std::string processed = readFile(kSource / "datablock/testdata/all_types.processed.awl");
    const auto longName = [&](const char* name) {
#ifdef _WIN32
        return fs::path(L"\\\\?\\" + (deep / name).native());
#else
        return deep / name;
#endif
    };
    writeFile(longName("in.awl"), source);
    writeFile(longName("again.awl"), source);

    const Outcome written = run(withArguments({"-o", folder + "/out.awl", folder + "/in.awl"}));
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(readFile(longName("out.awl")), processed);

    const Outcome inPlace = run(withArguments({"-i", folder + "/again.awl"}));
    EXPECT_EQ(inPlace.exitCode, 0) << inPlace.err;
    EXPECT_EQ(readFile(longName("again.awl")), processed);

    const Outcome same = run(withArguments({"-o", folder + "/in.awl", folder + "/in.awl"}));
    EXPECT_EQ(same.exitCode, 2) << "the same-file check works at that length too";
    EXPECT_EQ(readFile(longName("in.awl")), source);

#ifdef _WIN32
    // The C++ library's folder walk of TearDown stops at that length on Windows: the deep
    // folders go here, by the prefixed names.
    for (const char* name : {"in.awl", "out.awl", "again.awl"}) {
        EXPECT_TRUE(DeleteFileW(longName(name).c_str())) << name;
    }
    for (fs::path folder = deep; folder != fs::absolute(work_); folder = folder.parent_path()) {
        EXPECT_TRUE(RemoveDirectoryW((L"\\\\?\\" + folder.native()).c_str()));
    }
#endif
}

#ifdef _WIN32
std::wstring fullPath(const fs::path& path) {
    wchar_t full[32768];
    const DWORD length = GetFullPathNameW(path.c_str(), 32768, full, nullptr);
    return std::wstring(full, length);
}

std::string narrow(const std::wstring& text) {
    const std::u8string utf8 = fs::path(text).u8string();
    return std::string(utf8.begin(), utf8.end());
}

// In cmd.exe, as a user types it: `vardimo-cli.exe -i *.awl` processes every .awl file of the
// folder, and a pattern that matches nothing is named in the message.
TEST_F(FilterOnItsPlatform, ExpandsWildcardsTypedInCmd) {
    const std::string allTypes = readFile(kSource / "examples/all_types.awl");
    const std::string conveyor = readFile(kSource / "examples/conveyor.awl");
    fs::create_directories(work_ / "export");
    writeFile(work_ / "export" / "Types.awl", allTypes);
    writeFile(work_ / "export" / "Conveyor.AWL", conveyor);
    writeFile(work_ / "export" / "notes.txt", allTypes);
    writeFile(work_ / "Outside.awl", allTypes);
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const fs::path cmd = std::wstring(system) + L"\\cmd.exe";
    const std::string cli = narrow(fullPath(VARDIMO_CLI));

    const Outcome all = run(withArguments({"/c", cli, "-i", "export\\*.awl"}, cmd));
    EXPECT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(readFile(work_ / "export" / "Types.awl"),
              readFile(kSource / "datablock/testdata/all_types.processed.awl"));
    EXPECT_NE(readFile(work_ / "export" / "Conveyor.AWL"), conveyor);
    EXPECT_EQ(readFile(work_ / "export" / "notes.txt"), allTypes);
    EXPECT_EQ(readFile(work_ / "Outside.awl"), allTypes);
    EXPECT_TRUE(all.err.starts_with("export\\Conveyor.AWL:1: ")) << all.err;
    EXPECT_NE(all.err.find("\nexport\\Types.awl:1: DB 1: 17 values applied"), std::string::npos)
        << all.err;

    const Outcome here = run(withArguments({"/c", cli, "-i", "*.awl", "missing*.awl"}, cmd));
    EXPECT_EQ(here.exitCode, 1) << here.err;
    EXPECT_TRUE(here.err.starts_with("vardimo-cli: no file matches 'missing*.awl'\n"
                                     "Outside.awl:1: DB 1: 17 values applied"))
        << here.err;
    EXPECT_EQ(readFile(work_ / "Outside.awl"),
              readFile(kSource / "datablock/testdata/all_types.processed.awl"));

    const Outcome none = run(withArguments({"/c", cli, "-i", "missing*.awl"}, cmd));
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, "vardimo-cli: no file matches 'missing*.awl'\n");

    // Without -i a pattern still names one file only.
    const Outcome several = run(withArguments({"/c", cli, "export\\*.awl"}, cmd));
    EXPECT_EQ(several.exitCode, 2);
    EXPECT_TRUE(several.err.starts_with("vardimo-cli: several FILEs are processed only in place, "
                                        "with -i: got 'export\\Conveyor.AWL' and "
                                        "'export\\Types.awl'\n"))
        << several.err;
}
#endif

} // namespace
