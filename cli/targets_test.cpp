// Every kind of target the guide names, in the shapes it takes on disk, through the built
// vardimo-cli: for standard output, -o and -i, the exit status, every message, what the target
// holds afterwards, that a link stays a link and a read-only file stays read-only, and that no
// temporary file is left beside it.

#include "device_node.h"
#include "filter_run.h"
#include "immutable_file.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::FilterRun;
using testing_support::namesIn;
using testing_support::readFile;
using testing_support::runFilter;
using testing_support::writeFile;

const fs::path sourceTree = VARDIMO_SOURCE_DIR;
const std::string olderResult = "an older result\n";

std::string source() {
    return readFile(sourceTree / "examples/all_types.awl");
}
std::string processed() {
    return readFile(sourceTree / "datablock/testdata/all_types.processed.awl");
}
std::string reportOf(const std::string& name) {
    return name + ":1: DB 1: 17 values applied; 11 assignments kept as declared (8 array "
                  "elements, 3 structure members)\n";
}

// Marks a file read-only the way a user does: no write permission (on Windows the read-only
// attribute).
void makeReadOnly(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

enum class Mode { StandardOutput, Output, InPlace };

// What stands at the target's name before the run.
enum class Shape {
    Missing,         // nothing: a new file
    PlainFile,       // a file that may be replaced
    ReadOnlyFile,    // a file without its owner's write permission
    Folder,          // a folder
    InMissingFolder, // a name in a folder that does not exist
#ifndef _WIN32
    UnderAFile,         // a name below a plain file, as if it were a folder
    LinkToFile,         // a symbolic link to a plain file
    LinkToMissingFile,  // a symbolic link to a file not made yet
    LinkToReadOnlyFile, // a symbolic link to a read-only file
    LinkToFolder,       // a symbolic link to a folder
    LinkToLink,         // a symbolic link to a link in another folder, to a plain file
    NullDevice,         // /dev/null (a node of it in the test's folder, where one can be made)
    FullDevice,         // /dev/full: every write fails, the disk is full (the same)
#endif
};

// What the target holds after the run.
enum class After { Processed, AsBefore, Empty };

struct TargetCase {
    const char* what;
    Mode mode;
    Shape shape;
    int exitCode;
    std::string message; // the last line of standard error; "" for the report line alone
    After after;
    std::uint64_t fileSizeLimit = 0; // POSIX: the disk fills after so many bytes
    bool report = false;             // the report line comes before the message: the text was read
};

// The target's name as the command line gives it, relative to the working folder; `reached`
// is what makeShape() made.
std::string nameOf(Shape shape, const fs::path& reached) {
    switch (shape) {
    case Shape::InMissingFolder:
        return "nowhere/target.awl";
#ifndef _WIN32
    case Shape::UnderAFile:
        return "plain.awl/target.awl";
    case Shape::NullDevice:
    case Shape::FullDevice:
        return reached.is_absolute() && reached.parent_path() == "/dev"
                   ? reached.string()
                   : reached.filename().string();
#endif
    default:
        (void)reached; // only devices are named by it
        return "target.awl";
    }
}

// Makes the shape in `work`; a file there holds `bytes`. Returns the file that the target's
// name reaches (through links), where its bytes can be read before and after.
fs::path makeShape(const fs::path& work, Shape shape, const std::string& bytes) {
    const fs::path target = work / "target.awl";
    switch (shape) {
    case Shape::Missing:
    case Shape::InMissingFolder:
        return target;
    case Shape::PlainFile:
        writeFile(target, bytes);
        return target;
    case Shape::ReadOnlyFile:
        writeFile(target, bytes);
        makeReadOnly(target);
        return target;
    case Shape::Folder:
        fs::create_directory(target);
        writeFile(target / "kept.awl", olderResult);
        return target;
#ifndef _WIN32
    case Shape::UnderAFile:
        writeFile(work / "plain.awl", bytes);
        return work / "plain.awl";
    case Shape::LinkToFile:
        writeFile(work / "real.awl", bytes);
        fs::create_symlink("real.awl", target);
        return work / "real.awl";
    case Shape::LinkToMissingFile:
        fs::create_symlink("real.awl", target);
        return work / "real.awl";
    case Shape::LinkToReadOnlyFile:
        writeFile(work / "real.awl", bytes);
        makeReadOnly(work / "real.awl");
        fs::create_symlink("real.awl", target);
        return work / "real.awl";
    case Shape::LinkToFolder:
        fs::create_directory(work / "real");
        fs::create_symlink("real", target);
        return work / "real";
    case Shape::LinkToLink:
        // Each link's target is relative to the link's own folder, not to the working one.
        fs::create_directory(work / "exports");
        writeFile(work / "exports" / "real.awl", bytes);
        fs::create_symlink("real.awl", work / "exports" / "middle.awl");
        fs::create_symlink("exports/middle.awl", target);
        return work / "exports" / "real.awl";
    case Shape::NullDevice:
        return testing_support::deviceLike("/dev/null", work / "null");
    case Shape::FullDevice:
        return testing_support::deviceLike("/dev/full", work / "full");
#endif
    }
    return target;
}

bool isLink(Shape shape) {
#ifndef _WIN32
    return shape == Shape::LinkToFile || shape == Shape::LinkToMissingFile ||
           shape == Shape::LinkToReadOnlyFile || shape == Shape::LinkToFolder ||
           shape == Shape::LinkToLink;
#else
    (void)shape;
    return false;
#endif
}

class Targets : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testing_support::freshFolder(
            std::string("targets-test-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { removeAll(dir_); }

    // Removes a folder with the read-only files a case left in it (Windows refuses to remove
    // those).
    static void removeAll(const fs::path& folder) {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
            if (!fs::is_symlink(entry.symlink_status(ignored))) {
                fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add,
                                ignored);
            }
        }
        fs::remove_all(folder, ignored);
    }

    // Runs one case in a fresh folder and checks everything a user can see afterwards.
    void check(const TargetCase& c) {
        SCOPED_TRACE(c.what);
        const fs::path work = dir_ / "work";
        removeAll(work);
        fs::create_directories(work);
        writeFile(dir_ / "in", "");
        // -o and standard output read source.awl; -i processes the target itself.
        const bool inPlace = c.mode == Mode::InPlace;
        if (!inPlace) {
            writeFile(work / "source.awl", source());
        }
        const std::string before = inPlace ? source() : olderResult;
        const fs::path reached = makeShape(work, c.shape, before);
        const bool existed = fs::exists(reached);
        const fs::file_status statusBefore = fs::status(reached);
        const std::set<std::string> namesBefore = namesIn(work);
        const std::string name = nameOf(c.shape, reached);

        FilterRun run{{}, work, dir_ / "in", dir_ / "out", c.fileSizeLimit};
        switch (c.mode) {
        case Mode::StandardOutput:
            run.arguments = {"source.awl"};
            run.standardOutput = reached; // the run opens it as a shell's '>' does
            break;
        case Mode::Output:
            run.arguments = {"-o", name, "source.awl"};
            break;
        case Mode::InPlace:
            run.arguments = {"-i", name};
            break;
        }
        const testing_support::FilterOutcome result = runFilter(run, dir_ / "err");

        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        const std::string reportName = inPlace ? name : std::string("source.awl");
        std::string expectedErr;
        if (c.message.empty() || c.report) {
            expectedErr = reportOf(reportName);
        }
        if (!c.message.empty()) {
            std::string message = c.message;
            if (const std::size_t at = message.find("NAME"); at != std::string::npos) {
                message.replace(at, 4, name);
            }
            expectedErr += message + "\n";
        }
        EXPECT_EQ(result.err, expectedErr);
        if (c.mode != Mode::StandardOutput) {
            EXPECT_EQ(readFile(dir_ / "out"), "") << "nothing on standard output";
        }

        const bool regular = fs::is_regular_file(statusBefore) || !existed;
        if (regular && !fs::is_directory(reached)) {
            switch (c.after) {
            case After::Processed:
                EXPECT_EQ(readFile(reached), processed());
                break;
            case After::AsBefore:
                EXPECT_EQ(fs::exists(reached), existed);
                if (existed) {
                    EXPECT_EQ(readFile(reached), before);
                }
                break;
            case After::Empty:
                EXPECT_EQ(readFile(reached), "");
                break;
            }
        }
        if (!existed && fs::exists(reached)) {
            // A new file gets the mode of any file the user makes there.
            writeFile(dir_ / "made by hand", "");
            EXPECT_EQ(fs::status(reached).permissions(),
                      fs::status(dir_ / "made by hand").permissions());
        }
        if (existed) {
            EXPECT_EQ(fs::status(reached).type(), statusBefore.type()) << "a device stays one";
            EXPECT_EQ(fs::status(reached).permissions(), statusBefore.permissions())
                << "a replaced file keeps its mode, a read-only file stays read-only";
        }
        if (isLink(c.shape)) {
            EXPECT_TRUE(fs::is_symlink(work / "target.awl")) << "a link stays a link";
        }
#ifndef _WIN32
        if (c.shape == Shape::LinkToLink) {
            EXPECT_TRUE(fs::is_symlink(work / "exports" / "middle.awl")) << "so does the next";
            EXPECT_EQ(namesIn(work / "exports"), (std::set<std::string>{"middle.awl", "real.awl"}));
        }
#endif
        if (c.shape == Shape::Folder) {
            EXPECT_EQ(namesIn(reached), std::set<std::string>{"kept.awl"});
        }
        // No temporary file is left; a new file is the only new name.
        std::set<std::string> namesAfter = namesBefore;
        if (!existed && c.after == After::Processed && reached.parent_path() == work) {
            namesAfter.insert(reached.filename().string());
        }
        EXPECT_EQ(namesIn(work), namesAfter);
        if (!inPlace) {
            EXPECT_EQ(readFile(work / "source.awl"), source()) << "the input stays as it was";
        }
    }

    fs::path dir_;
};

TEST_F(Targets, StandardOutput) {
    const std::vector<TargetCase> cases{
        {"a file", Mode::StandardOutput, Shape::PlainFile, 0, "", After::Processed},
#ifndef _WIN32
        {"/dev/null", Mode::StandardOutput, Shape::NullDevice, 0, "", After::Empty},
        {"a full disk", Mode::StandardOutput, Shape::FullDevice, 1,
         "vardimo-cli: cannot write to standard output: No space left on device", After::Empty, 0,
         true},
        {"a disk that fills part way", Mode::StandardOutput, Shape::PlainFile, 1,
         "vardimo-cli: cannot write to standard output: File too large", After::Empty, 512, true},
#endif
    };
    for (const TargetCase& c : cases) {
        if (c.fileSizeLimit > 0) {
            // The shell empties the file before the program starts; what it wrote is cut short.
            SCOPED_TRACE(c.what);
            const fs::path work = dir_ / "work";
            fs::remove_all(work);
            fs::create_directories(work);
            writeFile(work / "source.awl", source());
            writeFile(dir_ / "in", "");
            FilterRun run{{"source.awl"}, work, dir_ / "in", dir_ / "cut", c.fileSizeLimit};
            const testing_support::FilterOutcome result = runFilter(run, dir_ / "err");
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err, reportOf("source.awl") + c.message + "\n");
            EXPECT_LE(readFile(dir_ / "cut").size(), c.fileSizeLimit);
            continue;
        }
        check(c);
    }
}

TEST_F(Targets, Output) {
    const std::vector<TargetCase> cases{
        {"a new file", Mode::Output, Shape::Missing, 0, "", After::Processed},
        {"a file, replaced", Mode::Output, Shape::PlainFile, 0, "", After::Processed},
        {"a read-only file, even for root", Mode::Output, Shape::ReadOnlyFile, 1,
         "vardimo-cli: target.awl is read-only", After::AsBefore},
        {"a folder", Mode::Output, Shape::Folder, 1,
         "vardimo-cli: cannot write 'target.awl': Is a directory", After::AsBefore},
        {"a folder that does not exist", Mode::Output, Shape::InMissingFolder, 1,
         "vardimo-cli: cannot write 'nowhere/target.awl': No such file or directory",
         After::AsBefore},
#ifndef _WIN32
        {"below a file", Mode::Output, Shape::UnderAFile, 1,
         "vardimo-cli: cannot write 'plain.awl/target.awl': Not a directory", After::AsBefore},
        {"a link to a file", Mode::Output, Shape::LinkToFile, 0, "", After::Processed},
        {"a link to a file not made yet", Mode::Output, Shape::LinkToMissingFile, 0, "",
         After::Processed},
        {"a link to a read-only file", Mode::Output, Shape::LinkToReadOnlyFile, 1,
         "vardimo-cli: target.awl is read-only", After::AsBefore},
        {"a link to a folder", Mode::Output, Shape::LinkToFolder, 1,
         "vardimo-cli: cannot write 'target.awl': Is a directory", After::AsBefore},
        {"a link to a link to a file", Mode::Output, Shape::LinkToLink, 0, "", After::Processed},
        {"/dev/null, written directly", Mode::Output, Shape::NullDevice, 0, "", After::Empty},
        {"/dev/full, a full disk", Mode::Output, Shape::FullDevice, 1,
         "vardimo-cli: cannot write 'NAME': No space left on device", After::Empty, 0, true},
        {"a disk that fills part way, over a file", Mode::Output, Shape::PlainFile, 1,
         "vardimo-cli: cannot write 'target.awl': File too large", After::AsBefore, 512, true},
        {"a disk that fills part way, through a link", Mode::Output, Shape::LinkToFile, 1,
         "vardimo-cli: cannot write 'target.awl': File too large", After::AsBefore, 512, true},
        {"a disk that fills part way, a new file", Mode::Output, Shape::Missing, 1,
         "vardimo-cli: cannot write 'target.awl': File too large", After::AsBefore, 512, true},
#endif
    };
    for (const TargetCase& c : cases) {
        check(c);
    }
}

TEST_F(Targets, InPlace) {
    const std::vector<TargetCase> cases{
        {"a file", Mode::InPlace, Shape::PlainFile, 0, "", After::Processed},
        {"a file that does not exist", Mode::InPlace, Shape::Missing, 1,
         "vardimo-cli: cannot read 'target.awl': No such file or directory", After::AsBefore},
        {"a read-only file, even for root", Mode::InPlace, Shape::ReadOnlyFile, 1,
         "vardimo-cli: target.awl is read-only", After::AsBefore},
        {"a folder that does not exist", Mode::InPlace, Shape::InMissingFolder, 1,
         "vardimo-cli: cannot read 'nowhere/target.awl': No such file or directory",
         After::AsBefore},
#ifndef _WIN32
        {"a folder", Mode::InPlace, Shape::Folder, 1,
         "vardimo-cli: cannot read 'target.awl': Is a directory", After::AsBefore},
        {"below a file", Mode::InPlace, Shape::UnderAFile, 1,
         "vardimo-cli: cannot read 'plain.awl/target.awl': Not a directory", After::AsBefore},
        {"a link to a file", Mode::InPlace, Shape::LinkToFile, 0, "", After::Processed},
        {"a link to a file not made yet", Mode::InPlace, Shape::LinkToMissingFile, 1,
         "vardimo-cli: cannot read 'target.awl': No such file or directory", After::AsBefore},
        {"a link to a read-only file", Mode::InPlace, Shape::LinkToReadOnlyFile, 1,
         "vardimo-cli: target.awl is read-only", After::AsBefore},
        {"a link to a folder", Mode::InPlace, Shape::LinkToFolder, 1,
         "vardimo-cli: cannot read 'target.awl': Is a directory", After::AsBefore},
        {"a link to a link to a file", Mode::InPlace, Shape::LinkToLink, 0, "", After::Processed},
        {"a disk that fills part way", Mode::InPlace, Shape::PlainFile, 1,
         "vardimo-cli: cannot write 'target.awl': File too large", After::AsBefore, 512, true},
        {"a disk that fills part way, through a link", Mode::InPlace, Shape::LinkToFile, 1,
         "vardimo-cli: cannot write 'target.awl': File too large", After::AsBefore, 512, true},
#endif
    };
    for (const TargetCase& c : cases) {
        check(c);
    }
#ifndef _WIN32
    // /dev/null reads as an empty text, which does not change: nothing is written.
    writeFile(dir_ / "in", "");
    const fs::path null = testing_support::deviceLike("/dev/null", dir_ / "null");
    const std::string nullName = null.parent_path() == dir_ ? "null" : null.string();
    const testing_support::FilterOutcome result =
        runFilter({{"-i", nullName}, dir_, dir_ / "in", dir_ / "out"}, dir_ / "err");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, nullName + ": the text is empty\n");
    EXPECT_TRUE(fs::is_character_file(null));
#endif
}

// The disk fills while a text far larger than the output's buffer is written: the write
// itself fails, not only the last flush, and the run fails all the same.
TEST_F(Targets, AWriteThatFailsPartWayFailsTheRun) {
#ifdef _WIN32
    GTEST_SKIP() << "the disk is filled with a POSIX limit";
#else
    // One block of many members: a large text, one report line.
    std::string large = "DATA_BLOCK DB 7\n STRUCT\n";
    std::string assignments;
    for (int i = 0; i < 3000; ++i) {
        large += "  Value" + std::to_string(i) + " : INT;\n";
        assignments += "  Value" + std::to_string(i) + " := " + std::to_string(i % 100) + ";\n";
    }
    large += " END_STRUCT;\nBEGIN\n" + assignments + "END_DATA_BLOCK\n";
    constexpr std::uint64_t room = 512;
    const std::string report = ":1: DB 7: 3000 values applied\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const std::vector<Case> cases{
        {{"large.awl"},
         "large.awl" + report + "vardimo-cli: cannot write to standard output: File too large\n"},
        {{"-o", "old.awl", "large.awl"},
         "large.awl" + report + "vardimo-cli: cannot write 'old.awl': File too large\n"},
        {{"-o", "new.awl", "large.awl"},
         "large.awl" + report + "vardimo-cli: cannot write 'new.awl': File too large\n"},
        {{"-i", "large.awl", "copy.awl"},
         "large.awl" + report + "vardimo-cli: cannot write 'large.awl': File too large\ncopy.awl" +
             report + "vardimo-cli: cannot write 'copy.awl': File too large\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const fs::path work = dir_ / "work";
        removeAll(work);
        fs::create_directories(work);
        writeFile(work / "large.awl", large);
        writeFile(work / "copy.awl", large);
        writeFile(work / "old.awl", olderResult);
        writeFile(dir_ / "in", "");
        const testing_support::FilterOutcome result =
            runFilter({c.arguments, work, dir_ / "in", dir_ / "out", room}, dir_ / "err");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, c.err);
        EXPECT_LE(readFile(dir_ / "out").size(), room);
        EXPECT_EQ(readFile(work / "large.awl"), large);
        EXPECT_EQ(readFile(work / "copy.awl"), large);
        EXPECT_EQ(readFile(work / "old.awl"), olderResult);
        EXPECT_EQ(namesIn(work), (std::set<std::string>{"copy.awl", "large.awl", "old.awl"}));
    }
#endif
}

// A link that leads back to itself reaches no file: -o and -i refuse it with the system's
// words for a loop, and it stays the link it was.
TEST_F(Targets, LinksAreFollowedAsFarAsTheSystemFollowsThem) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links are made on POSIX";
#else
    const fs::path work = dir_ / "work";
    fs::create_directories(work);
    writeFile(work / "source.awl", source());
    writeFile(dir_ / "in", "");
    fs::create_symlink("loop.awl", work / "loop.awl");
    for (const auto& [args, said] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"-o", "loop.awl", "source.awl"}, "cannot write"},
             {{"-i", "loop.awl"}, "cannot read"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const testing_support::FilterOutcome result =
            runFilter({args, work, dir_ / "in", dir_ / "out"}, dir_ / "err");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err,
                  "vardimo-cli: " + said + " 'loop.awl': Too many levels of symbolic links\n");
        EXPECT_EQ(fs::read_symlink(work / "loop.awl"), "loop.awl");
        EXPECT_EQ(namesIn(work), (std::set<std::string>{"loop.awl", "source.awl"}));
    }
    // A long chain of links is followed as far as the system follows one to read the file,
    // and no further: -o writes the file at its end exactly when that file can be read.
    for (const int links : {40, 41}) {
        SCOPED_TRACE(std::to_string(links) + " links in a row");
        const fs::path chain = dir_ / ("chain" + std::to_string(links));
        fs::create_directories(chain);
        writeFile(chain / "source.awl", source());
        writeFile(chain / "real.awl", olderResult);
        for (int i = 1; i <= links; ++i) {
            fs::create_symlink(i == 1 ? "real.awl" : "link" + std::to_string(i - 1),
                               chain / ("link" + std::to_string(i)));
        }
        const std::string name = "link" + std::to_string(links);
        std::FILE* probe = std::fopen((chain / name).c_str(), "rb");
        const bool systemFollows = probe != nullptr;
        if (probe != nullptr) {
            std::fclose(probe);
        }
        const testing_support::FilterOutcome result =
            runFilter({{"-o", name, "source.awl"}, chain, dir_ / "in", dir_ / "out"}, dir_ / "err");
        EXPECT_EQ(result.exitCode, systemFollows ? 0 : 1) << result.err;
        EXPECT_EQ(readFile(chain / "real.awl"), systemFollows ? processed() : olderResult);
        EXPECT_TRUE(fs::is_symlink(chain / name));
        EXPECT_EQ(namesIn(chain).size(), static_cast<std::size_t>(links) + 2)
            << "no temporary file left";
    }
#endif
}

// The last step of a replacement, putting the new file in the old one's place, can fail too:
// an immutable file cannot be replaced, not even by root. The old file stays, and the
// temporary file beside it is removed.
TEST_F(Targets, AReplacementThatFailsLeavesTheFileAsItWas) {
    const fs::path work = dir_ / "work";
    fs::create_directories(work);
    writeFile(work / "source.awl", source());
    writeFile(work / "target.awl", source());
    writeFile(dir_ / "in", "");
    testing_support::ImmutableFile immutable(work / "target.awl");
    if (!immutable.set()) {
        GTEST_SKIP() << "this system or file system cannot mark a file immutable";
    }
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-o", "target.awl", "source.awl"}, {"-i", "target.awl"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const testing_support::FilterOutcome result =
            runFilter({args, work, dir_ / "in", dir_ / "out"}, dir_ / "err");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, reportOf(args[0] == "-i" ? "target.awl" : "source.awl") +
                                  "vardimo-cli: cannot write 'target.awl': Operation not "
                                  "permitted\n");
        EXPECT_EQ(readFile(work / "target.awl"), source());
        EXPECT_EQ(namesIn(work), (std::set<std::string>{"source.awl", "target.awl"}));
    }
}

// A file may have a name of as many bytes as its folder takes: the temporary file beside it
// must still fit, and a long name is written and replaced as a short one is.
TEST_F(Targets, NamesAsLongAsAFolderTakesAreWrittenAndReplaced) {
    const fs::path work = dir_ / "work";
    fs::create_directories(work);
    writeFile(work / "source.awl", source());
    writeFile(dir_ / "in", "");
    const std::string longName = std::string(251, 'n') + ".awl";
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"-o", longName, "source.awl"}, {"-i", longName}}) {
        SCOPED_TRACE(args[0]);
        writeFile(work / longName, args[0] == "-i" ? source() : olderResult);
        const testing_support::FilterOutcome result =
            runFilter({args, work, dir_ / "in", dir_ / "out"}, dir_ / "err");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, reportOf(args[0] == "-i" ? longName : "source.awl"));
        EXPECT_EQ(readFile(work / longName), processed());
        EXPECT_EQ(namesIn(work), (std::set<std::string>{"source.awl", longName}));
    }
}

// A folder in which no file can be made (here one marked immutable, which holds for root
// too): the output cannot even be begun, the run fails, and the file stays as it was.
TEST_F(Targets, AFolderWhereNoFileCanBeMadeFailsTheRunAndLeavesTheFile) {
    const fs::path work = dir_ / "work";
    fs::create_directories(work / "locked");
    writeFile(work / "source.awl", source());
    writeFile(work / "locked" / "target.awl", source());
    writeFile(dir_ / "in", "");
    testing_support::ImmutableFile immutable(work / "locked");
    if (!immutable.set()) {
        GTEST_SKIP() << "this system or file system cannot mark a folder immutable";
    }
    const std::string target = (fs::path("locked") / "target.awl").string();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-o", target, "source.awl"}, {"-i", target}, {"-i", "source.awl", target}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const testing_support::FilterOutcome result =
            runFilter({args, work, dir_ / "in", dir_ / "out"}, dir_ / "err");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("vardimo-cli: cannot write '" + target +
                                  "': Operation not permitted\n"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(readFile(work / "locked" / "target.awl"), source());
        EXPECT_EQ(namesIn(work / "locked"), (std::set<std::string>{"target.awl"}));
        writeFile(work / "source.awl", source()); // -i's first file was processed
    }
}

// A script or a service may start the filter with its standard input closed (`0<&-`): the
// first file it opens then gets descriptor 0, which is a file like any other. Every target is
// written as it is with standard input open; only a run that reads standard input fails.
TEST_F(Targets, AClosedStandardInputWritesEveryTargetAsAnOpenOneDoes) {
#ifdef _WIN32
    GTEST_SKIP() << "standard input is closed with POSIX calls";
#else
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> processed; // the files that hold the processed text afterwards
        std::string err;
    };
    const std::vector<Case> cases{
        {{"-o", "new.awl", "source.awl"}, {"new.awl"}, reportOf("source.awl")},
        {{"-o", "old.awl", "source.awl"}, {"old.awl"}, reportOf("source.awl")},
        {{"-i", "source.awl", "copy.awl"},
         {"source.awl", "copy.awl"},
         reportOf("source.awl") + reportOf("copy.awl")},
        {{"source.awl"}, {"stdout"}, reportOf("source.awl")},
        {{"--diff", "-o", "changes.diff", "source.awl"}, {}, reportOf("source.awl")},
    };
    // Runs in a fresh folder; returns the outcome and every file of the folder afterwards.
    const auto runIn = [&](const fs::path& folder, const std::vector<std::string>& arguments,
                           bool closed) {
        fs::create_directories(folder);
        writeFile(folder / "source.awl", source());
        writeFile(folder / "copy.awl", source());
        writeFile(folder / "old.awl", olderResult);
        writeFile(dir_ / "in", "");
        FilterRun run{arguments, folder, dir_ / "in", folder / "stdout"};
        run.closedStandardInput = closed;
        const testing_support::FilterOutcome outcome = runFilter(run, dir_ / "err");
        std::map<std::string, std::string> files;
        for (const std::string& name : namesIn(folder)) {
            files[name] = readFile(folder / name);
        }
        return std::pair(outcome, files);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const auto [closed, closedFiles] = runIn(dir_ / "closed", c.arguments, true);
        const auto [open, openFiles] = runIn(dir_ / "open", c.arguments, false);
        EXPECT_EQ(closed.exitCode, 0) << closed.err;
        EXPECT_EQ(closed.err, c.err);
        for (const std::string& file : c.processed) {
            EXPECT_EQ(closedFiles.at(file), processed()) << file;
        }
        EXPECT_EQ(closed.exitCode, open.exitCode);
        EXPECT_EQ(closed.err, open.err);
        EXPECT_EQ(closedFiles, openFiles) << "the same files, with the same bytes";
        removeAll(dir_ / "closed");
        removeAll(dir_ / "open");
    }
    // The diff is the one of the source.
    const auto [diff, diffFiles] =
        runIn(dir_ / "closed", {"--diff", "-o", "changes.diff", "source.awl"}, true);
    EXPECT_TRUE(diffFiles.at("changes.diff").starts_with("--- a/source.awl\n+++ b/source.awl\n@@ "))
        << diffFiles.at("changes.diff");
    removeAll(dir_ / "closed");
    // Reading standard input itself fails, and says why.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{}, {"-o", "old.awl"}, {"--check"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const auto [closed, files] = runIn(dir_ / "closed", arguments, true);
        EXPECT_EQ(closed.exitCode, 1);
        EXPECT_EQ(closed.err, "vardimo-cli: cannot read standard input: Bad file descriptor\n");
        EXPECT_EQ(files.at("old.awl"), olderResult);
        EXPECT_EQ(files.at("stdout"), "");
        EXPECT_EQ(files.size(), 4u) << "no other file, and no temporary one";
        removeAll(dir_ / "closed");
    }
#endif
}

// What cannot be read ends the run with status 1 before anything is written: standard output
// stays empty and -o's file as it was.
TEST_F(Targets, AnInputThatCannotBeReadWritesNothing) {
    const fs::path work = dir_ / "work";
    fs::create_directories(work / "folder");
    writeFile(work / "plain.awl", "plain\n");
    struct Case {
        const char* what;
        std::string file;            // FILE, or "" for standard input
        fs::path standardInput = {}; // what standard input reads
        int exitCode = 1;
        std::string message = {};
    };
    std::vector<Case> cases{
        {"a file that does not exist",
         "missing.awl",
         {},
         1,
         "vardimo-cli: cannot read 'missing.awl': No such file or directory\n"},
        {"a folder that does not exist",
         "nowhere/source.awl",
         {},
         1,
         "vardimo-cli: cannot read 'nowhere/source.awl': No such file or directory\n"},
#ifndef _WIN32
        {"a folder", "folder", {}, 1, "vardimo-cli: cannot read 'folder': Is a directory\n"},
        {"standard input on a folder", "", work / "folder", 1,
         "vardimo-cli: cannot read standard input: Is a directory\n"},
        {"below a file",
         "plain.awl/source.awl",
         {},
         1,
         "vardimo-cli: cannot read 'plain.awl/source.awl': Not a directory\n"},
        {"/dev/null, an empty text", "/dev/null", {}, 0, "/dev/null: the text is empty\n"},
        {"standard input on /dev/null", "", "/dev/null", 0, "<stdin>: the text is empty\n"},
#endif
    };
#ifdef __linux__
    // A file that opens but whose first read fails: a process's memory, read from address 0.
    cases.push_back({"a file whose read fails once it is open",
                     "/proc/self/mem",
                     {},
                     1,
                     "vardimo-cli: cannot read '/proc/self/mem': Input/output error\n"});
#endif
#ifndef _WIN32
    fs::create_symlink("missing.awl", work / "dangling.awl");
    cases.push_back({"a link to a file that does not exist",
                     "dangling.awl",
                     {},
                     1,
                     "vardimo-cli: cannot read 'dangling.awl': No such file or directory\n"});
#endif
    writeFile(dir_ / "empty", "");
    for (const Case& c : cases) {
        for (bool toFile : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (toFile ? ", -o old.awl" : ", standard output"));
            writeFile(work / "old.awl", olderResult);
            const std::set<std::string> namesBefore = namesIn(work);
            FilterRun run{
                {}, work, c.standardInput.empty() ? dir_ / "empty" : c.standardInput, dir_ / "out"};
            if (toFile) {
                run.arguments = {"-o", "old.awl"};
            }
            if (!c.file.empty()) {
                run.arguments.push_back(c.file);
            }
            const testing_support::FilterOutcome result = runFilter(run, dir_ / "err");
            EXPECT_EQ(result.exitCode, c.exitCode);
            EXPECT_EQ(result.err, c.message);
            EXPECT_EQ(readFile(dir_ / "out"), "");
            // An empty text is processed: -o's file then holds it, empty.
            EXPECT_EQ(readFile(work / "old.awl"), toFile && c.exitCode == 0 ? "" : olderResult);
            EXPECT_EQ(namesIn(work), namesBefore);
        }
    }
}

} // namespace
