// How often the stream reads what it is fed: once for every byte of a sound source, and a
// bounded number of times however the source tries to make it read a block again.

#include "stream.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <span>
#include <string>

namespace datablock {
namespace {

struct Streamed {
    std::string text;
    std::size_t bytesRead = 0;
    std::size_t blocks = 0;
};

Streamed stream(std::string_view text, std::size_t piece, std::size_t readAhead) {
    Streamed result;
    StreamProcessor processor(
        {},
        [&](std::string_view bytes) {
            result.text.append(bytes);
            return true;
        },
        [&](const BlockReport&) { ++result.blocks; }, readAhead);
    for (std::size_t at = 0; at < text.size(); at += piece) {
        processor.feed(text.substr(at, piece));
    }
    EXPECT_TRUE(processor.finish());
    result.bytesRead = processor.bytesRead();
    return result;
}

std::string block(int number, int members) {
    std::string text = "DATA_BLOCK DB " + std::to_string(number) + "\r\n  STRUCT \t\r\n";
    std::string values;
    for (int i = 0; i < members; ++i) {
        const std::string name = "Member_" + std::to_string(i);
        text += "   " + name + " : INT ;\t//DATA_BLOCK and BEGIN only in a comment\r\n";
        values += "   " + name + " := " + std::to_string(i) + "; \r\n";
    }
    return text + "  END_STRUCT ;\t\r\nBEGIN\r\n" + values + "END_DATA_BLOCK\r\n\r\n";
}

// A block is read once its END_DATA_BLOCK has come in, whatever the pieces it comes in: no
// byte of a block is read twice, also where a piece ends inside a block, or a block is many
// pieces long. (Only the line breaks after the last token read are looked at again.) So
// also where the first block follows the byte order mark of a file saved as UTF-8.
TEST(Stream, ReadsEveryByteOnce) {
    for (const std::string_view start : {"// a project export\r\n", "\xEF\xBB\xBF"}) {
        std::string text(start);
        for (int number = 1; number <= 6; ++number) {
            text += block(number, number * 150);
            text += "FUNCTION FC 1 : VOID\r\nBEGIN\r\nEND_FUNCTION\r\n";
        }
        const std::string whole = processText(text);
        for (const auto& [piece, readAhead] :
             std::initializer_list<std::pair<std::size_t, std::size_t>>{
                 {7, 4096}, {1000, 4096}, {4096, 8192}, {65536, 65536}, {text.size(), 1 << 20}}) {
            SCOPED_TRACE(testing::Message()
                         << "starting " << testing::PrintToString(start) << ", pieces of " << piece
                         << ", read ahead " << readAhead);
            const Streamed result = stream(text, piece, readAhead);
            EXPECT_EQ(result.text, whole);
            EXPECT_EQ(result.blocks, 6u);
            EXPECT_GE(result.bytesRead, text.size());
            EXPECT_LE(result.bytesRead, text.size() + 12 * 4 * 2);
        }
    }
}

// A file read straight into the stream's memory, in pieces of any size, mixed with pieces
// fed as copies, and with its size told ahead or not, reads as if it was fed whole. A room
// is never empty and never larger than asked for; where the memory set aside for the size
// told runs out, it is what is left of it.
TEST(Stream, TextWrittenInPlaceReadsAsFed) {
    std::string text = "// a project export\n";
    for (int number = 1; number <= 4; ++number) {
        text += block(number, number * 120);
    }
    const std::string whole = processText(text);
    for (const std::size_t expected : {std::size_t{0}, text.size(), text.size() / 3}) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{613}, std::size_t{1} << 20}) {
            SCOPED_TRACE(testing::Message() << "size told " << expected << ", pieces of " << piece);
            std::string out;
            StreamProcessor processor(
                {},
                [&](std::string_view bytes) {
                    out.append(bytes);
                    return true;
                },
                [](const BlockReport&) {}, 4096);
            if (expected > 0) {
                processor.expect(expected);
            }
            std::size_t at = 0;
            for (int turn = 0; at < text.size(); ++turn) {
                if (turn % 3 == 2) { // every third piece a copy
                    const std::size_t size = std::min(piece, text.size() - at);
                    processor.feed(std::string_view(text).substr(at, size));
                    at += size;
                    continue;
                }
                const std::span<char> room = processor.room(piece);
                ASSERT_GT(room.size(), 0u);
                ASSERT_LE(room.size(), piece);
                const std::size_t size = std::min(room.size(), text.size() - at);
                std::copy_n(text.data() + at, size, room.data());
                processor.feedWritten(size);
                at += size;
            }
            EXPECT_TRUE(processor.finish());
            EXPECT_EQ(out, whole);
        }
    }
}

// Lines that look as if they ended the block, inside a comment, do not make the stream read
// the block again for each piece: it reads again only once twice as much has come.
TEST(Stream, LinesThatOnlyLookLikeAnEndCostABoundedRereading) {
    std::string text = "DATA_BLOCK DB 1\n  STRUCT \n   A : INT ;\n  END_STRUCT ;\nBEGIN\n(*\n";
    for (int i = 0; i < 20000; ++i) {
        text += "END_DATA_BLOCK, said the comment\n";
    }
    text += "*)\n   A := 5; \nEND_DATA_BLOCK\n";
    const Streamed result = stream(text, 64, 64);
    EXPECT_EQ(result.text, processText(text));
    EXPECT_NE(result.text.find("   A : INT := 5; \n"), std::string::npos);
    EXPECT_LT(result.bytesRead, 4 * text.size());
}

// A line that only looks like the start of a block, in a comment, does not make the stream
// hold all the text after it: once 64 read-aheads have come, it reads on, and writes.
TEST(Stream, ALineThatOnlyLooksLikeAStartDoesNotHoldTheText) {
    std::string text = "(*\nDATA_BLOCK DB 9, taken out of service\n*)\n";
    for (int i = 0; i < 20000; ++i) {
        text += "   Notes := 1; // text outside any block\n";
    }
    std::string out;
    std::size_t mostHeld = 0; // fed and not yet written
    StreamProcessor processor(
        {},
        [&](std::string_view bytes) {
            out.append(bytes);
            return true;
        },
        [](const BlockReport&) {}, 1024);
    std::size_t fed = 0;
    for (; fed < text.size(); fed += 512) {
        processor.feed(std::string_view(text).substr(fed, 512));
        mostHeld = std::max(mostHeld, std::min(fed + 512, text.size()) - out.size());
    }
    EXPECT_TRUE(processor.finish());
    EXPECT_EQ(out, text);
    // 64 read-aheads, and the 256 KiB that go out in one piece.
    EXPECT_LT(mostHeld, std::size_t{400} << 10) << "of " << text.size();
    EXPECT_LT(processor.bytesRead(), 2 * text.size());
}

// A block is read as soon as the line that ends it has come in, once the read-ahead is
// there: its END_DATA_BLOCK, or, for a block that never reaches one, the first line of a
// function, function block or organization block after it. (Before another data block, it
// waits for that one's end.) The line is told by its first word wherever the indentation
// puts it, before, across or after the first eight bytes, and in any letter case.
TEST(Stream, EachBlockIsReadOnceTheLineThatEndsItHasComeIn) {
    const std::string head = "DATA_BLOCK DB 1\n  STRUCT\n   A : INT ;\n  END_STRUCT ;\nBEGIN\n"
                             "   A := 5;\n";
    for (const std::string_view ending :
         {"END_DATA_BLOCK", "end_data_block", "FUNCTION FC 1 : VOID", "FUNCTION_BLOCK FB 1",
          "Organization_Block OB 1", "ORGANIZATION_BLOCK OB 1"}) {
        for (std::size_t indent = 0; indent <= 10; ++indent) {
            for (const char blank : {' ', '\t'}) {
                const std::string endingLine = std::string(indent, blank) + std::string(ending);
                SCOPED_TRACE(testing::Message() << "\"" << endingLine << "\"");
                std::string out;
                std::size_t blocks = 0;
                StreamProcessor processor(
                    {},
                    [&](std::string_view bytes) {
                        out.append(bytes);
                        return true;
                    },
                    [&](const BlockReport&) { ++blocks; }, 2);
                processor.feed(head);
                EXPECT_EQ(blocks, 0u) << "the block was read before the line that ends it";
                processor.feed(endingLine + "\n");
                EXPECT_EQ(blocks, 1u) << "the block was not read once the line that ends it came";
                processor.feed("// after the block\n");
                EXPECT_TRUE(processor.finish());
                const std::string text = head + endingLine + "\n// after the block\n";
                EXPECT_EQ(out, processText(text));
            }
        }
    }
}

} // namespace
} // namespace datablock
