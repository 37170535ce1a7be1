// Every output of the transformation keeps its invariants on a few hundred generated
// sources: export-like ones and ones of each shape that the fast readers take apart from
// the common one (tokens at every offset, comments between tokens, quoted names, names of
// every length, near-plain statements and declarations, TIA Portal's sections, values their
// types cannot hold), with either line ending and fixed seeds.

#include "datablock.h"
#include "invariants_check.h"
#include "source_generator.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>

namespace {

struct Shape {
    const char* name;
    sourcegen::Options options;
};

const Shape kShapes[] = {
    {"ExportLike", {}},
    {"ShiftedTokens", {.shiftTokens = true}},
    {"CommentsBetweenTokens", {.commentsBetweenTokens = true}},
    {"QuotedNames", {.quotedNames = true}},
    {"NamesOfEveryLength", {.namesOfEveryLength = true}},
    {"NearlyPlainStatements", {.nearlyPlainStatements = true}},
    {"NearlyPlainDeclarations", {.nearlyPlainDeclarations = true}},
    {"ValuesTheTypesCannotHold", {.valuesTheTypesCannotHold = true}},
    {"TiaSections", {.tiaSections = true}},
    {"EveryShape",
     {.shiftTokens = true,
      .commentsBetweenTokens = true,
      .quotedNames = true,
      .namesOfEveryLength = true,
      .nearlyPlainStatements = true,
      .nearlyPlainDeclarations = true,
      .valuesTheTypesCannotHold = true,
      .tiaSections = true}},
};

// Names the shape in failure messages instead of dumping its bytes.
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

// Sources per shape and line ending, and their sizes: blocks of every kind fit, and the
// whole run stays a matter of seconds.
constexpr std::uint64_t kSeeds = 25;
constexpr std::size_t kFewestLines = 100;

class GeneratedSources : public testing::TestWithParam<std::tuple<Shape, bool>> {};

TEST_P(GeneratedSources, KeepEveryInvariantAndTakeTheValuesExpected) {
    const auto& [shape, crlf] = GetParam();
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        sourcegen::Options options = shape.options;
        options.seed = seed;
        options.crlf = crlf;
        options.lines = kFewestLines + seed * 37 % 300;
        const sourcegen::Source source = sourcegen::generate(options);
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << options.lines << " lines");
        ASSERT_EQ(datablock::checks::invariantViolationInEitherMode(source.text), "");

        // What the generator knows of its text, which no other way of reading it shares.
        datablock::Report report;
        datablock::processText(source.text, &report);
        std::size_t applied = 0;
        for (const datablock::BlockReport& block : report.blocks) {
            applied += block.valuesApplied;
        }
        ASSERT_EQ(report.blocks.size(), source.dataBlocks);
        ASSERT_EQ(applied, source.valuesExpected);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GeneratedSources,
                         testing::Combine(testing::ValuesIn(kShapes), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Shape, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "CrLf" : "Lf");
                         });

} // namespace
