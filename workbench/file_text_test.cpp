#include "file_text.h"

#include <gtest/gtest.h>

namespace workbench {
namespace {

using namespace std::string_literals;

TEST(FileText, DetectsTheEncodingOfASource) {
    const struct {
        std::string bytes;
        Encoding encoding;
    } cases[] = {
        {"DATA_BLOCK DB 1\r\n", Encoding::Windows1252},        // ASCII: STEP 7's own
        {"//F\xF6rderband\r\n", Encoding::Windows1252},        // a Windows-1252 byte
        {"// 12 \x80\r\n", Encoding::Windows1252},             // its euro sign
        {"//F\xC3\xB6rderband\n", Encoding::Utf8},             // UTF-8 beyond ASCII
        {"\xEF\xBB\xBF//x\n", Encoding::Utf8WithBom},          // byte order mark
        {"\xEF\xBB\xBF//\xF6\n", Encoding::Windows1252},       // a mark, then no UTF-8
        {"//\xC0\xAF overlong\n", Encoding::Windows1252},      // not valid UTF-8
        {"//\xED\xA0\x80 surrogate\n", Encoding::Windows1252}, // not valid UTF-8
        {"//\xE0\xA0\x80 three\n", Encoding::Utf8},            // U+0800, the least of three bytes
        {"//\xE0\x9F\xBF overlong\n", Encoding::Windows1252},  // U+07FF in three bytes
        {"//\xED\xBF\xBF surrogate\n", Encoding::Windows1252}, // the last surrogate
        {"//\xEE\x80\x80 private\n", Encoding::Utf8},          // U+E000, just after them
        {"//\xC3", Encoding::Windows1252},                     // cut short
        {"//\xF0\x9F\x98\x80 a sign\n", Encoding::Utf8},       // four bytes, then more
        {"//\xF1\x80\x80\x80\n", Encoding::Utf8},              // U+40000
        {"//\xF4\x8F\xBF\xBF\n", Encoding::Utf8},              // U+10FFFF, the last
        {"//\xF4\x90\x80\x80\n", Encoding::Windows1252},       // past the last
        // The first byte counts as much as any other.
        {"\xF6rderband\r\n", Encoding::Windows1252},
        {"\xEF\xBB\xBF\xF6\n", Encoding::Windows1252},
        {"\xC3\xB6 first\n", Encoding::Utf8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detectEncoding(c.bytes), c.encoding) << c.bytes;
    }
}

TEST(FileText, EveryWindows1252ByteComesBack) {
    // NUL too: a file opened although it did not look like text is saved as it was read.
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n') {
            bytes += static_cast<char>(b);
        }
    }
    const FileText text = readFileText(bytes, Encoding::Windows1252);
    EXPECT_FALSE(firstUnencodable(text.text, Encoding::Windows1252));
    EXPECT_EQ(
        encodeFileText(text.text, text.endings, LineEnding::CrLf, false, Encoding::Windows1252),
        bytes);
    EXPECT_NE(text.text.find("\xE2\x82\xAC"), std::string::npos); // 0x80 is the euro sign
}

TEST(FileText, EachLineKeepsItsEndingAndALoneCarriageReturnStaysOne) {
    const std::string bytes = "\xEF\xBB\xBF"
                              "a\r\nb\nc\rd\r\ne";
    const FileText text = readFileText(bytes);
    EXPECT_EQ(text.encoding, Encoding::Utf8WithBom);
    EXPECT_EQ(text.text, "a\nb\nc"s + std::string(loneCarriageReturnSign) + "d\ne");
    EXPECT_EQ(text.endings, (std::vector{LineEnding::CrLf, LineEnding::Lf, LineEnding::CrLf}));
    EXPECT_TRUE(text.loneCarriageReturns);
    EXPECT_EQ(encodeFileText(text.text, text.endings, LineEnding::Lf, true, text.encoding), bytes);
}

TEST(FileText, EditedLinesKeepTheEndingsOfTheLinesAroundThem) {
    const std::vector<LineEnding> endings{LineEnding::Lf, LineEnding::CrLf, LineEnding::Lf};
    const auto after = [&](std::string edited) {
        return endingsAfterEdit("a\nb\nc\nd", endings, edited, LineEnding::CrLf);
    };
    EXPECT_EQ(after("a\nb\nc\nd"), endings);
    EXPECT_EQ(after("a\nb\nNEW\nc\nd"),
              (std::vector{LineEnding::Lf, LineEnding::CrLf, LineEnding::CrLf, LineEnding::Lf}));
    EXPECT_EQ(after("a\nc\nd"), (std::vector{LineEnding::Lf, LineEnding::Lf}));
    // A line changed in place keeps the ending of the line it replaces, the others their own,
    // whatever ending a new line would get.
    EXPECT_EQ(after("a\nX\nc\nd"), endings);
    EXPECT_EQ(endingsAfterEdit("a\nb\nc\nd", endings, "a\nX\nc\nd", LineEnding::Lf), endings);
    // With the first line deleted, the lines after it keep their own endings.
    EXPECT_EQ(after("b\nc\nd"), (std::vector{LineEnding::CrLf, LineEnding::Lf}));
    EXPECT_EQ(after("x"), (std::vector<LineEnding>{}));
    EXPECT_EQ(after("a\nb\nc\nd\nmore"),
              (std::vector{LineEnding::Lf, LineEnding::CrLf, LineEnding::Lf, LineEnding::CrLf}));
}

TEST(FileText, NamesTheFirstCharacterAnEncodingCannotHold) {
    const std::string text = "ok \xE2\x82\xAC\n\xC3\xA4\xCE\xA9 \xF0\x9F\x98\x80";
    const std::optional<Unencodable> refused = firstUnencodable(text, Encoding::Windows1252);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->line, 2u);
    EXPECT_EQ(refused->column, 2u);
    EXPECT_EQ(refused->code, U'\u03A9');
    EXPECT_EQ(refused->character, "\xCE\xA9");
    EXPECT_FALSE(firstUnencodable(text, Encoding::Utf8));
    // In a file of lone carriage returns only their sign is let through, no other character.
    const std::string sign(loneCarriageReturnSign);
    const std::optional<Unencodable> amongSigns =
        firstUnencodable("a" + sign + "b \xCE\xA9" + sign, Encoding::Windows1252, true);
    ASSERT_TRUE(amongSigns);
    EXPECT_EQ(amongSigns->code, U'\u03A9');
    EXPECT_EQ(amongSigns->column, 5u);
    EXPECT_EQ(firstUnencodable("a" + sign, Encoding::Windows1252)->code, U'\u240D');
    // Only the text given is looked at, not what follows it in memory.
    const std::string lines = "ok\n\xC4\x80";
    EXPECT_FALSE(firstUnencodable(std::string_view(lines).substr(0, 3), Encoding::Windows1252));
}

TEST(FileText, NulBytesAndControlsAreNoSourceText) {
    EXPECT_TRUE(looksBinary("DATA_BLOCK\0"s));
    EXPECT_TRUE(looksBinary("D\0A\0T\0A\0"s)); // UTF-16
    EXPECT_TRUE(looksBinary("\x01\x02\x03\x04 abc"));
    EXPECT_FALSE(looksBinary("a\tb\r\nc\x1A\f"));
    EXPECT_FALSE(looksBinary(""));
}

} // namespace
} // namespace workbench
