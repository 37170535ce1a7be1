#include "datablock.h"
#include "source_generator.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string_view>
#include <vector>

namespace {

std::size_t countLineBreaks(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(SourceGenerator, WritesExactlyTheLinesAskedFor) {
    for (const std::size_t lines : {0u, 1u, 19u, 20u, 21u, 57u, 1000u, 54321u}) {
        for (const bool crlf : {false, true}) {
            SCOPED_TRACE(testing::Message() << lines << " lines, crlf " << crlf);
            const std::string text =
                sourcegen::generate({.lines = lines, .seed = lines, .crlf = crlf}).text;
            EXPECT_EQ(countLineBreaks(text), lines);
            if (lines > 0) {
                EXPECT_EQ(text.back(), '\n');
            }
            // With CRLF every line break is "\r\n"; without, there is no '\r' at all.
            EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r')),
                      crlf ? lines : 0);
            if (crlf) {
                EXPECT_EQ(text.find("\r\r"), std::string::npos);
                EXPECT_EQ(text.find("\n\n"), std::string::npos);
            }
        }
    }
}

TEST(SourceGenerator, TheSameSeedGivesTheSameText) {
    const auto a = sourcegen::generate({.lines = 5000, .seed = 7});
    const auto b = sourcegen::generate({.lines = 5000, .seed = 7});
    const auto c = sourcegen::generate({.lines = 5000, .seed = 8});
    EXPECT_EQ(a.text, b.text);
    EXPECT_NE(a.text, c.text);
}

// The benchmarks measure what real exports hold only if every form is in the text.
TEST(SourceGenerator, HoldsEveryFormOfRealSources) {
    const std::string text = sourcegen::generate({.lines = 100000}).text;
    for (const std::string_view form :
         {" : BOOL ;",          " : BYTE ;",    " : WORD ;",        " : DWORD ;",
          " : INT ;",           " : DINT ;",    " : REAL ;",        " : S5TIME ;",
          " : TIME ;",          " : DATE ;",    " : TIME_OF_DAY ;", " : CHAR ;",
          " : DATE_AND_TIME ;", " : STRING  [", " : ARRAY  [",      "] OF //",
          " : STRUCT ",         " OF STRUCT ",  "\"UDT_Drive\"",    "  := ",
          "FUNCTION_BLOCK",     "TYPE UDT",     "\nBEGIN",          " FB ",
          "(* DATA_BLOCK",      "{ S7_language"}) {
        EXPECT_NE(text.find(form), std::string::npos) << "missing: " << form;
    }
    EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80;
    })) << "no text beyond ASCII";
    const auto longest = [&] {
        std::size_t longestLine = 0;
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos;
             start = end + 1, end = text.find('\n', start)) {
            longestLine = std::max(longestLine, end - start);
        }
        return longestLine;
    }();
    EXPECT_GT(longest, 150u) << "no long comments";
}

// The benchmarks hold the filter's memory to the largest block: the figure must be that
// block's size, measured here from the text itself.
TEST(SourceGenerator, KnowsItsLargestDataBlock) {
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(testing::Message() << "crlf " << crlf);
        const auto source = sourcegen::generate({.lines = 100000, .crlf = crlf});
        const std::string_view text = source.text;
        std::size_t largest = 0;
        std::size_t blocks = 0;
        std::size_t blockStart = std::string_view::npos;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t next = text.find('\n', start) + 1; // every line ends in '\n'
            std::string_view line = text.substr(start, next - start - 1);
            if (crlf) {
                line.remove_suffix(1);
            }
            if (line.starts_with("DATA_BLOCK ")) {
                EXPECT_EQ(blockStart, std::string_view::npos) << "block within a block";
                blockStart = start;
            } else if (line == "END_DATA_BLOCK") {
                ASSERT_NE(blockStart, std::string_view::npos) << "END_DATA_BLOCK without a block";
                largest = std::max(largest, next - blockStart);
                blockStart = std::string_view::npos;
                ++blocks;
            }
            start = next;
        }
        EXPECT_EQ(blocks, source.dataBlocks);
        EXPECT_EQ(source.largestDataBlock, largest);
        // Blocks of thousands of lines are in a source of this size.
        EXPECT_GT(largest, std::size_t{100} << 10);
    }
}

// The generator knows which declarations must take a value; the transformation must agree.
TEST(SourceGenerator, TheTransformationAppliesTheValuesTheGeneratorPlanted) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        for (const bool crlf : {false, true}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", crlf " << crlf);
            const auto source = sourcegen::generate({.lines = 30000, .seed = seed, .crlf = crlf});
            datablock::Report report;
            datablock::processText(source.text, &report);
            std::size_t applied = 0;
            for (const auto& block : report.blocks) {
                applied += block.valuesApplied;
            }
            EXPECT_EQ(report.blocks.size(), source.dataBlocks);
            EXPECT_GT(source.valuesExpected, 500u);
            EXPECT_EQ(applied, source.valuesExpected);
            EXPECT_EQ(report.rewritten.size(), source.valuesExpected);
        }
    }
}

} // namespace

namespace {

// In the shape of an export every member is assigned: with default options every
// top-level member of elementary type takes its value and only arrays and structures keep
// theirs; with arrays and structures carried, nothing is kept at all.
TEST(SourceGenerator, ExportsAssignEveryMember) {
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(testing::Message() << "crlf " << crlf);
        const auto source =
            sourcegen::generateExport({.blocks = 3, .membersPerBlock = 400, .crlf = crlf});
        datablock::Report report;
        datablock::processText(source.text, &report);
        ASSERT_EQ(report.blocks.size(), 3u);
        EXPECT_EQ(source.dataBlocks, 3u);
        std::size_t applied = 0;
        for (const auto& block : report.blocks) {
            applied += block.valuesApplied;
            EXPECT_EQ(block.keptCounts.total,
                      block.keptCounts.of(datablock::KeptReason::ArrayElement) +
                          block.keptCounts.of(datablock::KeptReason::StructureMember));
        }
        EXPECT_EQ(applied, source.valuesExpected);
        EXPECT_GT(source.valuesExpected, 3u * 400 * 8 / 10);

        datablock::Report all;
        datablock::processText(source.text, &all, {.carryArraysAndStructures = true});
        for (const auto& block : all.blocks) {
            EXPECT_EQ(block.keptCounts.total, 0u) << datablock::summaryLine(block);
        }

        // The declaration part of the largest block comes before its BEGIN.
        const std::size_t begin = source.text.find("\nBEGIN");
        EXPECT_GT(source.largestDeclarationPart, begin * 9 / 10);
        EXPECT_LT(source.largestDeclarationPart, source.largestDataBlock);
    }
}

} // namespace

namespace {

// The lines of a text, without their line breaks.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The shapes are there to be read: a knob that wrote the common text again would let the
// tests on generated sources pass without trying what they are for.
TEST(SourceGenerator, WritesEveryShapeAskedFor) {
    const auto text = [](sourcegen::Options options) {
        options.lines = 5000;
        return sourcegen::generate(options).text;
    };
    const std::string plain = text({});
    for (const std::string_view line : linesOf(plain)) {
        EXPECT_EQ(line.find("(*c*)"), std::string_view::npos);
    }

    // Tokens at every offset from their line's start, modulo the eight bytes read at once:
    // the assignment's ":=", the declaration's ":" and the block's keywords.
    std::set<std::size_t> assignAt, colonAt, keywordAt;
    const std::string shifted = text({.shiftTokens = true});
    for (const std::string_view line : linesOf(shifted)) {
        const std::size_t assign = line.find(":=");
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos &&
            (line.substr(first).starts_with("BEGIN") || line.substr(first) == "END_DATA_BLOCK" ||
             line.substr(first).starts_with("DATA_BLOCK "))) {
            keywordAt.insert(first);
        } else if (assign != std::string_view::npos && line.ends_with("; ")) {
            assignAt.insert(assign % 8);
        } else if (line.find(':') != std::string_view::npos && line.find('(') == line.npos) {
            colonAt.insert(line.find(':') % 8);
        }
    }
    EXPECT_EQ(assignAt.size(), 8u);
    EXPECT_EQ(colonAt.size(), 8u);
    EXPECT_GE(keywordAt.size(), 10u) << "keywords indented by 0 to 16 blanks";

    // A comment between tokens of declarations and of assignments alike.
    std::size_t inDeclarations = 0;
    std::size_t inAssignments = 0;
    const std::string commented = text({.commentsBetweenTokens = true});
    for (const std::string_view line : linesOf(commented)) {
        const std::size_t comment = line.find("(*");
        if (comment != std::string_view::npos && line.find(';') > comment) {
            ++(line.find(":=") == std::string_view::npos ? inDeclarations : inAssignments);
        }
    }
    EXPECT_GT(inDeclarations, 50u);
    EXPECT_GT(inAssignments, 50u);

    // Quoted names, some with a blank inside.
    std::size_t quoted = 0;
    std::size_t withBlank = 0;
    const std::string quotedText = text({.quotedNames = true});
    for (const std::string_view line : linesOf(quotedText)) {
        if (line.starts_with("   \"") && line.find(" : ") != std::string_view::npos) {
            ++quoted;
            withBlank += line.substr(4, line.find('"', 4) - 4).find(' ') != line.npos ? 1 : 0;
        }
    }
    EXPECT_GT(quoted, 100u);
    EXPECT_GT(withBlank, 5u);

    // Declared names of every length from 1 to 40 bytes.
    std::set<std::size_t> lengths;
    const std::string named = text({.namesOfEveryLength = true});
    for (const std::string_view line : linesOf(named)) {
        const std::size_t colon = line.find(" : ");
        if (line.starts_with("   ") && line[3] != ' ' && colon != std::string_view::npos &&
            line.find(":=") > colon) {
            lengths.insert(colon - 3);
        }
    }
    for (std::size_t length = 1; length <= 40; ++length) {
        EXPECT_TRUE(lengths.contains(length)) << "no name of " << length << " bytes";
    }

    // TIA Portal's sections, with and without a ";" after END_VAR, and its type names.
    const std::string tia = sourcegen::generate({.lines = 30000, .tiaSections = true}).text;
    for (const std::string_view form : {"   VAR \n", "   END_VAR\n", "   END_VAR ;\n",
                                        "   VAR RETAIN\n", " : Int ;", " : DWord ;"}) {
        EXPECT_NE(tia.find(form), std::string::npos) << "missing: " << form;
        EXPECT_EQ(plain.find(form), std::string::npos) << "in the common text: " << form;
    }

    // Statements a byte or a token away from the plain form.
    const std::string nearlyPlain = text({.nearlyPlainStatements = true});
    for (const std::string_view form : {" : 5;", "   1", " := 5 6;", "[1 := 2;", " :== 5;"}) {
        EXPECT_NE(nearlyPlain.find(form), std::string::npos) << "missing: " << form;
        EXPECT_EQ(plain.find(form), std::string::npos) << "in the common text: " << form;
    }
}

} // namespace
