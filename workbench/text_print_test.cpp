#include "text_print.h"

#include <gtest/gtest.h>
#include <string>

namespace workbench {
namespace {

TEST(TextPrint, EqualTextsHaveEqualPrints) {
    const std::string text(100003, 'a');
    EXPECT_EQ(TextPrint(text), TextPrint(std::string(text)));
    EXPECT_EQ(TextPrint(), TextPrint(""));
    EXPECT_TRUE(TextPrint().empty());
    EXPECT_EQ(TextPrint(text).size(), text.size());
}

// A print compares a pane with a text of the same length: any one byte changed anywhere, in
// a whole word of the hash or in the bytes after the last one, must tell them apart.
TEST(TextPrint, TextsOfTheSameLengthThatDifferInOneByteHaveDifferentPrints) {
    for (const std::size_t size : {1u, 7u, 8u, 9u, 16u, 23u, 1000u}) {
        const std::string text(size, 'a');
        for (std::size_t at = 0; at < size; ++at) {
            std::string other = text;
            other[at] = 'b';
            EXPECT_NE(TextPrint(text), TextPrint(other)) << "size " << size << ", byte " << at;
        }
    }
}

TEST(TextPrint, ATextAndItsPrefixHaveDifferentPrints) {
    EXPECT_NE(TextPrint("ab"), TextPrint("a"));
    EXPECT_NE(TextPrint(std::string(8, '\0')), TextPrint());
    EXPECT_FALSE(TextPrint(std::string(1, '\0')).empty());
}

} // namespace
} // namespace workbench
