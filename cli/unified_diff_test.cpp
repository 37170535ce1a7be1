// The diff writer on its own: how its headers name a file, what it does when a write fails,
// and that the pieces the two texts arrive in do not change the diff.

#include "unified_diff.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A text with changes far enough apart to make three hunks, CR LF lines among them, and a
// changed last line without a line break: many separate writes.
const std::string kOriginal = "DATA_BLOCK DB 1\r\nSTRUCT\r\nA : INT;\r\nF0 : INT := 1;\n"
                              "F1 : INT := 1;\nF2 : INT := 1;\nF3 : INT := 1;\nF4 : INT := 1;\n"
                              "F5 : INT := 1;\nF6 : INT := 1;\nF7 : INT := 1;\nB : INT;\n"
                              "END_STRUCT;\nBEGIN\nA := 1;\nB := 2;\nEND_DATA_BLOCK\n"
                              "F8 : INT := 1;\nF9 : INT := 1;\nF10 : INT := 1;\nF11 : INT := 1;\n"
                              "F12 : INT := 1;\nF13 : INT := 1;\nF14 : INT := 1;\nC : INT;";
const std::string kProcessed = "DATA_BLOCK DB 1\r\nSTRUCT\r\nA : INT := 1; \r\nF0 : INT := 1;\n"
                               "F1 : INT := 1;\nF2 : INT := 1;\nF3 : INT := 1;\nF4 : INT := 1;\n"
                               "F5 : INT := 1;\nF6 : INT := 1;\nF7 : INT := 1;\nB : INT := 2; \n"
                               "END_STRUCT;\nBEGIN\nA := 1;\nB := 2;\nEND_DATA_BLOCK\n"
                               "F8 : INT := 1;\nF9 : INT := 1;\nF10 : INT := 1;\n"
                               "F11 : INT := 1;\nF12 : INT := 1;\nF13 : INT := 1;\n"
                               "F14 : INT := 1;\nC : INT := 3;";

// The diff of the two texts given whole, and each write it was made of.
struct Written {
    std::vector<std::string> writes;
    bool finished = false;
};

Written diffOf(const std::string& name, const std::string& original, const std::string& processed) {
    Written written;
    cli::UnifiedDiff diff(name, [&](std::string_view bytes) {
        written.writes.emplace_back(bytes);
        return true;
    });
    diff.original(original);
    diff.processed(processed);
    written.finished = diff.finish();
    return written;
}

std::string joined(const std::vector<std::string>& writes, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && i < writes.size(); ++i) {
        text += writes[i];
    }
    return text;
}

// A relative name is given a/ and b/, as patch -p1 and git apply strip them; an absolute one,
// POSIX or Windows, stands as it is in both headers.
TEST(UnifiedDiff, HeadersNameRelativeFilesUnderAAndBAndAbsoluteOnesAsTheyAre) {
    struct Case {
        std::string name;
        bool absolute;
    };
    const std::vector<Case> cases{
        {"conveyor.awl", false},
        {"plant/line 1/conveyor.awl", false},
        {"a", false},
        {"ab:c.awl", false}, // a colon past the drive letter's place is part of the name
        {"/srv/plc/conveyor.awl", true},
        {"C:\\PLC\\conveyor.awl", true},
        {"d:/PLC/conveyor.awl", true},
        {"\\\\server\\share\\conveyor.awl", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Written written = diffOf(c.name, "A : INT;\n", "A : INT := 1; \n");
        EXPECT_TRUE(written.finished);
        const std::string before = c.absolute ? c.name : "a/" + c.name;
        const std::string after = c.absolute ? c.name : "b/" + c.name;
        EXPECT_EQ(joined(written.writes, written.writes.size()),
                  "--- " + before + "\n+++ " + after +
                      "\n@@ -1,1 +1,1 @@\n-A : INT;\n+A : INT := 1; \n");
    }
}

// A write that fails fails the whole diff, even when the writes after it would go through
// again (a disk that has room once more): finish() says so, and nothing is written after the
// failure, so that no later hunk stands in a diff that lacks an earlier one.
TEST(UnifiedDiff, AWriteThatFailsOnceFailsTheDiffAndEndsIt) {
    const Written whole = diffOf("far.awl", kOriginal, kProcessed);
    ASSERT_TRUE(whole.finished);
    ASSERT_GT(whole.writes.size(), 10u);
    for (std::size_t failing = 0; failing < whole.writes.size(); ++failing) {
        SCOPED_TRACE("write " + std::to_string(failing) + " fails");
        std::string got;
        std::size_t calls = 0;
        cli::UnifiedDiff diff("far.awl", [&](std::string_view bytes) {
            if (calls++ == failing) {
                return false;
            }
            got.append(bytes);
            return true;
        });
        diff.original(kOriginal);
        diff.processed(kProcessed);
        EXPECT_FALSE(diff.finish());
        EXPECT_EQ(got, joined(whole.writes, failing));
    }
}

// The processed text must have the lines of the text; a diff of texts that do not cannot be
// applied, and finish() says so.
TEST(UnifiedDiff, TextsOfDifferentLinesDoNotMakeADiff) {
    EXPECT_FALSE(
        diffOf("x.awl", "A : INT;\nB : INT;\n", "A : INT;\nB : INT;\nC : INT;\n").finished);
}

// The stream hands the text on in pieces of any size, the processed text often far behind
// the original: every split gives the diff of the whole texts.
TEST(UnifiedDiff, ThePiecesTheTextsArriveInDoNotChangeTheDiff) {
    const Written whole = diffOf("far.awl", kOriginal, kProcessed);
    ASSERT_TRUE(whole.finished);
    const std::string expected = joined(whole.writes, whole.writes.size());
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{64}}) {
        for (const bool originalFirst : {true, false}) {
            SCOPED_TRACE("pieces of " + std::to_string(piece) +
                         (originalFirst ? ", the whole original first"
                                        : ", the processed text four pieces ahead"));
            std::string got;
            cli::UnifiedDiff diff("far.awl", [&](std::string_view bytes) {
                got.append(bytes);
                return true;
            });
            const auto feed = [&](std::size_t at, bool original) {
                const std::string& text = original ? kOriginal : kProcessed;
                const std::string_view bytes = std::string_view(text).substr(at, piece);
                if (original) {
                    diff.original(bytes);
                } else {
                    diff.processed(bytes);
                }
            };
            const std::size_t originalPieces = (kOriginal.size() + piece - 1) / piece;
            const std::size_t processedPieces = (kProcessed.size() + piece - 1) / piece;
            std::size_t nextOriginal = 0;
            if (originalFirst) {
                while (nextOriginal < originalPieces) {
                    feed(nextOriginal++ * piece, true);
                }
            }
            for (std::size_t i = 0; i < processedPieces; ++i) {
                feed(i * piece, false);
                if (i >= 4 && nextOriginal < originalPieces) {
                    feed(nextOriginal++ * piece, true);
                }
            }
            while (nextOriginal < originalPieces) {
                feed(nextOriginal++ * piece, true);
            }
            EXPECT_TRUE(diff.finish());
            EXPECT_EQ(got, expected);
        }
    }
}

} // namespace

// Two changed lines share a hunk as long as no more than twice the context (3 lines) stands
// between them, as diff -u and patch have it; further apart, each has a hunk of its own.
TEST(UnifiedDiff, ChangesShareAHunkUpToTwiceTheContextApart) {
    for (std::size_t gap = 0; gap <= 9; ++gap) {
        SCOPED_TRACE("unchanged lines between the changes: " + std::to_string(gap));
        std::string original;
        std::string processed;
        const std::size_t first = 5;
        const std::size_t second = first + gap + 1;
        for (std::size_t line = 1; line <= 20; ++line) {
            original += "L" + std::to_string(line) + "\n";
            processed +=
                "L" + std::to_string(line) + (line == first || line == second ? "x" : "") + "\n";
        }
        const Written written = diffOf("t.awl", original, processed);
        const std::string diff = joined(written.writes, written.writes.size());
        std::vector<std::string> headers;
        for (std::size_t at = diff.find("@@ "); at != std::string::npos;
             at = diff.find("\n@@ ", at + 1)) {
            const std::size_t begin = diff[at] == '\n' ? at + 1 : at;
            headers.push_back(diff.substr(begin, diff.find('\n', begin) - begin));
        }
        const auto range = [](std::size_t from, std::size_t to) {
            return std::to_string(from) + "," + std::to_string(to - from + 1);
        };
        if (gap <= 6) {
            const std::string both = range(first - 3, second + 3);
            EXPECT_EQ(headers, std::vector<std::string>{"@@ -" + both + " +" + both + " @@"});
        } else {
            const std::string one = range(first - 3, first + 3);
            const std::string two = range(second - 3, second + 3);
            EXPECT_EQ(headers, (std::vector<std::string>{"@@ -" + one + " +" + one + " @@",
                                                         "@@ -" + two + " +" + two + " @@"}));
        }
    }
}
