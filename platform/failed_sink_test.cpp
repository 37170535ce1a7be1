// A sink that has failed or been abandoned stays failed: every later write and commit answers
// false, so that no caller can take a run that went wrong for one that was written. Whether it
// failed, was abandoned or was dropped unfinished, the file it was to replace is left as it
// was, with no temporary file beside it.

#include "platform_io.h"
#include "test_support.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kOld = "the old text\n";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// What becomes of the sink after its first write.
enum class Ending {
    Abandoned, // the caller gives the run up
    Failed,    // POSIX: the write itself fails, on /dev/full
    FailedThenAbandoned,
    Dropped,      // it goes out of scope unfinished, as when an exception unwinds the run
    FailedOnFile, // POSIX: the disk fills while the temporary file is written
    CommitFailed, // POSIX: a short text waits in the stream; the disk fills as commit writes it
};

struct Case {
    const char* name;
    bool existing; // the target holds kOld before the sink opens it
    Ending ending;
};

class FailedSink : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("vardimo-failed-sink-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path folder_;
};

TEST_F(FailedSink, NeverWritesOrCommitsAgainAndLeavesTheFileAsItWas) {
    // Larger than any stream buffer, so that the write itself reaches the device.
    const std::string text(std::size_t{4} << 20, 'x');
    const std::vector<Case> cases{
        {"an abandoned replacement of a file", true, Ending::Abandoned},
        {"an abandoned new file", false, Ending::Abandoned},
        {"a replacement dropped unfinished", true, Ending::Dropped},
        {"a new file dropped unfinished", false, Ending::Dropped},
#ifndef _WIN32
        {"a write that finds the device full", false, Ending::Failed},
        {"a write to a full device, then abandoned", false, Ending::FailedThenAbandoned},
        {"a replacement whose write fills the disk", true, Ending::FailedOnFile},
        {"a new file whose write fills the disk", false, Ending::FailedOnFile},
        {"a replacement whose commit fills the disk", true, Ending::CommitFailed},
        {"a new file whose commit fills the disk", false, Ending::CommitFailed},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = folder_ / "out.awl";
        std::error_code ignored;
        fs::remove(target, ignored);
        if (c.existing) {
            std::ofstream(target, std::ios::binary) << kOld;
        }
        const std::set<std::string> before = namesIn(folder_);
        const bool device = c.ending == Ending::Failed || c.ending == Ending::FailedThenAbandoned;
        const bool diskFills = c.ending == Ending::FailedOnFile || c.ending == Ending::CommitFailed;
        {
            platform::OutputSink sink(device ? std::string("/dev/full") : utf8(target));
            ASSERT_TRUE(sink.open()) << sink.error();
            if (diskFills) {
#ifndef _WIN32
                const testing_support::FullDisk full;
                if (c.ending == Ending::FailedOnFile) {
                    EXPECT_FALSE(sink.write(text));
                } else {
                    EXPECT_TRUE(sink.write(kOld)) << "a short text waits in the stream";
                    EXPECT_FALSE(sink.commit());
                }
#endif
            } else {
                EXPECT_EQ(sink.write(text), !device);
            }
            if (c.ending != Ending::Dropped) {
                if (c.ending == Ending::Abandoned || c.ending == Ending::FailedThenAbandoned) {
                    sink.abandon();
                }
                // Nothing written is kept from the moment of the failure, not only once the
                // sink is gone.
                EXPECT_EQ(namesIn(folder_), before);
                EXPECT_FALSE(sink.write("more")) << "a write after the failure";
                EXPECT_FALSE(sink.commit()) << "a commit after the failure";
                EXPECT_FALSE(sink.commit()) << "a second commit";
                EXPECT_EQ(sink.error(), device      ? "No space left on device"
                                        : diskFills ? "File too large"
                                                    : "");
            }
        }
        EXPECT_EQ(namesIn(folder_), before) << "no new file, and no temporary one";
        if (c.existing) {
            EXPECT_EQ(readFile(target), kOld);
        }
    }
}

} // namespace
