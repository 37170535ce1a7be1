// A sink that has failed or been abandoned stays failed: every later write and commit answers
// false, so that no caller can take a run that went wrong for one that was written, and the
// file it was to replace is left as it was.

#include "platform_io.h"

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

struct Case {
    const char* name;
    bool existing;  // the target holds kOld before the sink opens it
    bool device;    // POSIX: the sink writes /dev/full, which takes no byte
    bool abandoned; // the caller gives the run up after the first write
    std::string expectedError;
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

TEST_F(FailedSink, NeverWritesOrCommitsAgain) {
    // Larger than any stream buffer, so that the write itself reaches the device.
    const std::string text(std::size_t{4} << 20, 'x');
    const std::vector<Case> cases{
        {"an abandoned replacement of a file", true, false, true, ""},
        {"an abandoned new file", false, false, true, ""},
#ifndef _WIN32
        {"a write that finds the device full", false, true, false, "No space left on device"},
        {"a write to a full device, then abandoned", false, true, true, "No space left on device"},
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
        {
            platform::OutputSink sink(c.device ? std::string("/dev/full") : utf8(target));
            ASSERT_TRUE(sink.open()) << sink.error();
            const bool wrote = sink.write(text);
            EXPECT_EQ(wrote, !c.device);
            if (c.abandoned) {
                sink.abandon();
            }
            EXPECT_FALSE(sink.write("more")) << "a write after the failure";
            EXPECT_FALSE(sink.commit()) << "a commit after the failure";
            EXPECT_FALSE(sink.commit()) << "a second commit";
            if (!c.expectedError.empty()) {
                EXPECT_EQ(sink.error(), c.expectedError);
            }
        }
        if (c.existing) {
            EXPECT_EQ(readFile(target), kOld);
            EXPECT_EQ(namesIn(folder_), std::set<std::string>{"out.awl"});
        } else {
            EXPECT_TRUE(namesIn(folder_).empty()) << "no new file, and no temporary one";
        }
    }
}

} // namespace
