// File patterns: the matching rule on every platform, and on Windows what a pattern expands
// to in a real folder.

#include "file_patterns.h"
#include "platform_io.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;

TEST(FilePatterns, MatchStarsAndQuestionMarksWithoutRegardToCase) {
    struct Case {
        std::u16string pattern;
        std::u16string name;
        bool matches;
    };
    for (const Case& c : std::vector<Case>{
             {u"*.awl", u"Conveyor.awl", true},
             {u"*.awl", u"CONVEYOR.AWL", true},
             {u"*.awl", u".awl", true},
             {u"*.awl", u"Conveyor.awl.bak", false},
             {u"*.awl", u"Conveyor.aw", false},
             {u"*.AWL", u"db1.awl", true},
             {u"DB?.awl", u"DB1.awl", true},
             {u"DB?.awl", u"DB.awl", false},
             {u"DB?.awl", u"DB12.awl", false},
             {u"DB??.awl", u"DB12.awl", true},
             {u"*", u"anything at all", true},
             {u"*", u"", true},
             {u"a*b*c", u"a-b-b-c", true},
             {u"a*b*c", u"a-b-b-", false},
             {u"*b*b*", u"abab", true},
             {u"*aab", u"aaaab", true},
             {u"ab*b*", u"abx", false},
             {u"ab*b*", u"abxb", true},
             {u"conveyor.awl", u"Conveyor.awl", true},
             {u"conveyor.awl", u"Conveyor.awl2", false},
             {u"?", u"", false},
             {u"*?", u"x", true},
         }) {
        EXPECT_EQ(platform::matchesPattern(c.pattern, c.name), c.matches)
            << std::string(c.pattern.begin(), c.pattern.end()) << " against "
            << std::string(c.name.begin(), c.name.end());
    }
}

#ifdef _WIN32
TEST(FilePatterns, UnicodeNamesFoldTheirCaseToo) {
    EXPECT_TRUE(platform::matchesPattern(u"f\u00d6rderband*", u"F\u00f6rderband.awl"));
    EXPECT_TRUE(platform::matchesPattern(u"\u0141\u00f3d?.awl", u"\u0142\u00f3d\u017a.awl"));
}

TEST(FilePatterns, ExpandToTheFilesOfTheFolderInNameOrder) {
    const fs::path folder = fs::temp_directory_path() / "vardimo-patterns-test";
    fs::remove_all(folder);
    fs::create_directories(folder / "sub.awl");
    for (const char* name : {"b.awl", "A.AWL", "c.awl.bak", "hidden.awl", "notes.txt"}) {
        std::ofstream(folder / name) << "x";
    }
    SetFileAttributesW((folder / "hidden.awl").c_str(), FILE_ATTRIBUTE_HIDDEN);
    const std::string spelled = platform::utf8FromPath(folder);

    const platform::FileArguments result = platform::expandFilePatterns(
        {spelled + "\\*.awl", "plain.awl", spelled + "/?.txt", spelled + "\\missing*.awl"});
    EXPECT_EQ(result.files,
              (std::vector<std::string>{spelled + "\\A.AWL", spelled + "\\b.awl", "plain.awl"}));
    EXPECT_EQ(result.unmatched,
              (std::vector<std::string>{spelled + "/?.txt", spelled + "\\missing*.awl"}));
    fs::remove_all(folder);
}
#endif

} // namespace
