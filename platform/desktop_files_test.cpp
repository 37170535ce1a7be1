// The whole files the windows open and save: a read gives every byte of a file or says why
// it cannot, never an empty text taken for a file's; a write replaces the file or leaves it.

#include "desktop_files.h"
#include "test_support.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DesktopFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("vardimo-desktop-files-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_ / "folder");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path folder_;
};

TEST_F(DesktopFiles, AReadGivesEveryByteOrSaysWhyItCannot) {
    // Longer than one piece of the read, with the bytes a text editor might trip on.
    std::string large;
    for (std::size_t i = 0; i < 200'000; ++i) {
        large += static_cast<char>(i * 7 % 256);
    }
    const struct {
        const char* name;
        std::string bytes; // written first, unless `error` is expected
        std::string error; // "" when the read succeeds
    } cases[] = {
        {"text.awl", "DATA_BLOCK DB 1\r\n\0BEGIN\r\n"s, ""},
        {"empty.awl", "", ""},
        {"large.awl", large, ""},
        {"missing.awl", "", "No such file or directory"},
#ifndef _WIN32
        {"folder", "", "Is a directory"},
#else
        {"folder", "", "Permission denied"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder_ / c.name;
        if (c.error.empty()) {
            std::ofstream(path, std::ios::binary)
                .write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        }
        const platform::WholeFile read = platform::readWholeFile(utf8(path));
        EXPECT_EQ(read.ok, c.error.empty());
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(read.error, c.error);
    }
}

TEST_F(DesktopFiles, AWriteReplacesTheFileOrLeavesItAndSaysWhy) {
    std::string error;
    const fs::path file = folder_ / "out.awl";
    ASSERT_TRUE(platform::writeWholeFile(utf8(file), "first\n", error)) << error;
    ASSERT_TRUE(platform::writeWholeFile(utf8(file), "second\r\n", error)) << error;
    EXPECT_EQ(readFile(file), "second\r\n");
    EXPECT_TRUE(platform::nameExists(utf8(file)));

    EXPECT_FALSE(platform::writeWholeFile(utf8(folder_ / "nowhere" / "out.awl"), "x", error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(platform::nameExists(utf8(folder_ / "nowhere")));
    EXPECT_FALSE(platform::writeWholeFile(utf8(folder_ / "folder"), "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(folder_ / "folder"));

#ifndef _WIN32
    // A short text waits in the stream until the last step, which finds the disk full: the
    // save fails there, and the file stays as it was, with nothing beside it.
    bool saved = true;
    {
        const testing_support::FullDisk full;
        saved = platform::writeWholeFile(utf8(file), "a third text, longer than the room\n", error);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(readFile(file), "second\r\n");
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"folder", "out.awl"}));
#endif
}

} // namespace
