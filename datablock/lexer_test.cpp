#include "lexer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace datablock {
namespace {

// "kind:text" for every token, "|" between lines, so a case reads as one string.
std::string tokens(std::vector<std::string_view> lines) {
    Lexer lexer(lines);
    std::string out;
    std::size_t line = 0;
    for (Token token = lexer.next(); token.kind != TokenKind::End; token = lexer.next()) {
        for (; line < token.line; ++line) {
            out += "|";
        }
        if (!out.empty() && out.back() != '|') {
            out += " ";
        }
        out += tokenKindName(token.kind);
        if (!tokenKindName(token.kind).starts_with('\'')) {
            out += ":" + std::string(lexer.text(token)); // punctuation names itself
        }
    }
    return out;
}

TEST(Lexer, SplitsDeclarationsAndAssignments) {
    EXPECT_EQ(tokens({"   A : STRING [24 ] := 'x';\t// c"}),
              "word:A ':' word:STRING '[' number:24 ']' ':=' string:'x' ';'");
    EXPECT_EQ(
        tokens({"R.B[1]:=W#16#F;"}),
        "word:R '.' word:B '[' number:1 ']' ':=' word:W other:# number:16 other:# word:F ';'");
}

TEST(Lexer, HidesWhatQuotesAndCommentsHold) {
    struct Case {
        std::vector<std::string_view> lines;
        std::string expected;
    };
    const Case cases[] = {
        {{"'a;b' 'it$'s' '$$' x"}, "string:'a;b' string:'it$'s' string:'$$' word:x"},
        {{"\"END_STRUCT;\" ;"}, "quoted name:\"END_STRUCT;\" ';'"},
        {{"{ a := '}' ; \"}\" } ;"}, "attribute block:{ a := '}' ; \"}\" } ';'"},
        {{"a // b ; c", "d"}, "word:a|word:d"},
        {{"a (* b ;", "c *) d (**) e"}, "word:a|word:d word:e"},
        // Unclosed quotes and attribute blocks end at the end of their line.
        {{"'open ;", "x \"open ;", "y { open ;", "z"},
         "string:'open ;|word:x quoted name:\"open ;|word:y attribute block:{ open ;|word:z"},
        {{"'ends in $"}, "string:'ends in $"},
        // An unclosed block comment runs to the end of the text.
        {{"a (* b", "c"}, "word:a"},
        {{"\xc3\xa4x\xff 9a"}, "word:\xc3\xa4x\xff number:9a"},
        {{"a\r", std::string_view("\tb\0c", 4)},
         std::string("word:a|word:b other:") + '\0' + " word:c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tokens(c.lines), c.expected);
    }
}

TEST(Lexer, MarksTheFirstTokenOfALine) {
    std::vector<std::string_view> lines = {"  (* c *) a b", "c"};
    Lexer lexer(lines);
    EXPECT_TRUE(lexer.next().firstOnLine);
    EXPECT_FALSE(lexer.next().firstOnLine);
    EXPECT_TRUE(lexer.next().firstOnLine);
}

TEST(Lexer, SkipsTheRestOfALine) {
    std::vector<std::string_view> lines = {"TITLE = a 'b (* c", "d"};
    Lexer lexer(lines);
    EXPECT_EQ(lexer.text(lexer.next()), "TITLE");
    lexer.skipRestOfLine();
    Token token = lexer.next();
    EXPECT_EQ(lexer.text(token), "d");
    EXPECT_EQ(token.line, 1u);
}

} // namespace
} // namespace datablock
